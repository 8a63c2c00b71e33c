// Placeholder until the POSIX file layer lands.
#include "platform/files.h"

namespace vamro {

int DosError(int, bool) { return 162; }
TextInFile::~TextInFile() = default;
void TextInFile::Open(std::string_view, IoMode, std::source_location) {}
void TextInFile::ReadLine(std::string& line, bool, std::source_location) { line.clear(); }
bool TextInFile::Eof(std::source_location) { return true; }
void TextInFile::Close(IoMode, std::source_location) {}
bool TextInFile::Fill(std::source_location) { return false; }
TextOutFile::~TextOutFile() = default;
void TextOutFile::Create(std::string_view, IoMode, std::source_location) {}
void TextOutFile::Write(std::string_view, std::source_location) {}
void TextOutFile::WriteLine(std::string_view, std::source_location) {}
void TextOutFile::Close(IoMode, std::source_location) {}
void TextOutFile::Flush(std::source_location) {}
RecordInFile::~RecordInFile() = default;
void RecordInFile::Open(std::string_view, std::size_t, IoMode, std::source_location) {}
void RecordInFile::Read(std::uint8_t*, std::source_location) {}
void RecordInFile::Close(IoMode, std::source_location) {}
RecordOutFile::~RecordOutFile() = default;
void RecordOutFile::Create(std::string_view, std::size_t, IoMode, std::source_location) {}
void RecordOutFile::Write(const std::uint8_t*, std::source_location) {}
void RecordOutFile::Close(IoMode, std::source_location) {}
void RecordOutFile::Flush(std::source_location) {}
int RemoveFile(std::string_view) { return 0; }
int GetCurrentDir(std::string& path) { path = "/"; return 0; }
int SetCurrentDir(std::string_view) { return 0; }
int FindFiles(std::string_view, DirSearch&) { return 18; }
bool WildcardMatch(std::string_view, std::string_view) { return false; }
bool GetFileId(std::string_view, FileId&) { return false; }
std::string ResolveName(std::string_view name) { return std::string(name); }

}  // namespace vamro
