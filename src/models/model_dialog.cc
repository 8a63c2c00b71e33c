#include "models/model_dialog.h"

#include <string>
#include <string_view>

#include "models/model_formats.h"
#include "models/model_translation.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "console/console.h"
#include "util/strings.h"

namespace vamro {
namespace {

constexpr std::size_t kMaxText = 255;
constexpr int kEntryColumn = 30;  // just behind the library prompt on line 15

std::string WithSeparator(std::string path) {
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path;
}

// Shows why an entry was refused, blanks the entry and leaves the cursor for the next one.
void RefuseEntry(std::string_view entry, std::string_view reason) {
  MoveCursor(4, 17);
  Write('\a');
  Write("'" + std::string(entry) + std::string(reason));
  MoveCursor(kEntryColumn, 15);
  Write(Spaces(static_cast<int>(entry.size())));
}

// True when one of the model's targets is the source itself (a link in the library):
// creating that target would empty the VamroI model before it is read.
bool TargetIsTheSource(const std::string& source_name, const std::string& target_base) {
  FileId source, target;
  if (!GetFileId(source_name, source)) return false;
  for (const char* ext : {".MOD", ".VRD", ".PAR"})
    if (GetFileId(target_base + ext, target) && target == source) return true;
  return false;
}

std::string CurrentDirOrStop() {
  std::string path;
  if (const int code = GetCurrentDir(path)) RunError(code);
  return path;
}

// Asks until an entry can be made the current directory and is not the directory the
// sources are read from (a .MOD target there would be the source itself). Returns with the
// library as current directory.
void AskLibrary(const std::string& start_directory, const FileId* source_directory) {
  for (;;) {
    MoveCursor(4, 15);
    Write("VamroII model-bibliotek : ");
    const std::string entry = ReadLine();
    ChangeDir(entry);
    if (TakeIoResult() != 0) {
      RefuseEntry(entry, "' findes ikke.");
      continue;
    }
    FileId library;
    if (source_directory == nullptr || !GetFileId(".", library) || !(library == *source_directory))
      return;
    if (const int code = SetCurrentDir(start_directory)) RunError(code);
    RefuseEntry(entry, "' er VamroI-modellernes bibliotek.");
  }
}

}  // namespace

void ConvertModels() {
  ClearScreen();
  MoveCursor(5, 5);
  Write("Konvertering af modeller - Vamro(I) til VamroII.");
  MoveCursor(4, 9);
  Write("VamroI model(ler) : [uden efternavn] ");
  const std::string pattern = ReadLine();

  std::string search = pattern + ".MOD";
  if (search.size() > kMaxText) search.resize(kMaxText);
  DirSearch matches;
  if (FindFiles(search, matches) != 0 || matches.names.empty()) {
    MoveCursor(4, 13);
    WriteLn("Ingen fil(er).");
    Halt(0);
  }

  const std::string start_directory = CurrentDirOrStop();
  const std::string source_directory = WithSeparator(matches.directory);
  FileId source_id;
  const bool source_known =
      GetFileId(source_directory.empty() ? std::string_view(".") : source_directory, source_id);
  AskLibrary(start_directory, source_known ? &source_id : nullptr);
  const std::string library_path = WithSeparator(CurrentDirOrStop());
  // A failure is left pending and stops the program at the next output.
  SetIoResult(SetCurrentDir(start_directory));
  Write("\r\r");
  WriteLn();

  ModelFiles files;
  VamroIModelRecord record;
  ParRecord par;
  for (const std::string& found : matches.names) {
    const std::string model_name = ModelNameOf(found);
    const std::string source_name = source_directory + found;
    const std::string target_base = library_path + model_name;
    if (TargetIsTheSource(source_name, target_base)) {
      WriteLn("Filen '" + source_name + "' er b\x86" "de inddata og uddata.");
      continue;
    }
    bool proceed = false;
    PrepareModelFiles(files, source_name, target_base, proceed);
    if (!proceed) {
      WriteLn("VamroII modellen '" + model_name + "' eksisterer i forvejen,");
      Write("skal den overskrives ? ");
      const std::string answer = ReadLine();
      WriteLn();
      if (!answer.empty() && NatUpCase(answer[0]) == 'J') {
        proceed = true;
        PrepareModelFiles(files, source_name, target_base, proceed);
      }
    }
    if (proceed) TranslateModel(files, record, par);
  }

  ClearScreen();
  WriteLn("F\x91rdig.");
}

}  // namespace vamro
