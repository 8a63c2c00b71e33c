// Where the bytes of a table file come from: a named file, or standard input. The command
// line's readers take any readable input through it (a pipe, a FIFO, "-").
#ifndef VAMRO_TABLES_BYTE_SOURCE_H_
#define VAMRO_TABLES_BYTE_SOURCE_H_

#include <string_view>

#include "platform/files.h"

namespace vamro {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next bytes (a view valid until the next call); empty at the end. A failure stops the
  // program with the run-time error report, as every checked read does.
  virtual std::string_view ReadPiece() = 0;
};

// A named file as a ByteSource.
class FileByteSource final : public ByteSource {
 public:
  // Opens the file; returns 0 or the error number of the open.
  int Open(std::string_view name);
  std::string_view ReadPiece() override { return file_.ReadPiece(); }

 private:
  ByteInFile file_;
};

// Standard input as a ByteSource (a pipe, a redirected file, a terminal).
class StdinByteSource final : public ByteSource {
 public:
  // Returns 0 or the error number of taking standard input.
  int Open();
  std::string_view ReadPiece() override { return file_.ReadPiece(); }

 private:
  ByteInFile file_;
};

}  // namespace vamro

#endif  // VAMRO_TABLES_BYTE_SOURCE_H_
