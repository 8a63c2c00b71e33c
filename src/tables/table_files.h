// The three files of one table conversion: how the typed name becomes their names, and the
// test that two of them are one file.
#ifndef VAMRO_TABLES_TABLE_FILES_H_
#define VAMRO_TABLES_TABLE_FILES_H_

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "tables/table_formats.h"

namespace vamro {

enum class TableDirection { kAsciiToTable, kTableToAscii };

// A name split into its base and its extension (empty when there is none).
struct FileNameParts {
  std::string base;
  std::string typed_ext;
  bool operator==(const FileNameParts&) const = default;
};

// The two rules that name a table's files from a name the user gives. They differ on purpose:
// the interactive program keeps the rule of the product family's dialogs, where an extension
// may itself hold dots ("T1.X.Y" reads the file T1.X.Y); the command line takes names of
// existing files of today's systems, which often hold dots of their own ("run.1.csv"), so
// there only the last extension tells what the file is.
//
// Interactive: split at the first dot of the last component (a dot in a directory never
// splits), the typed extension may be empty or hold further dots.
FileNameParts SplitFileName(std::string_view file_name);
// Command line: split at the last dot of the last component; a dot in front (".hidden") is
// part of the name.
FileNameParts SplitLastExtension(std::string_view name);

// The names of one conversion's files, and the pieces that its messages show.
struct TableFiles {
  std::string ascii;       // ASCII table file
  std::string definition;  // table definition file
  std::string data;        // table data file
  std::string base;
  std::string ascii_ext;  // "TXT", or the typed extension for ASCII to VamroII
  std::string data_ext;   // the settings' data extension, or the typed one for VamroII to ASCII
  std::string def_ext;    // the settings' definition extension, never replaced
  bool operator==(const TableFiles&) const = default;
};

// A typed extension replaces the extension of the direction's input only: the ASCII
// extension for ASCII to VamroII, the data extension for VamroII to ASCII.
TableFiles NameTableFiles(TableDirection direction, std::string_view file_name,
                          std::string_view data_ext, std::string_view def_ext);

// The identities of the directories that FileKey::Text has looked up (by directory name), so
// that many files of one directory cost one look-up.
using DirectoryIds = std::map<std::string, std::string>;

// A name as the same-file tests see it. Its identity (device and inode) is looked up on first
// need and kept, so a conversion that compares three names stats each at most once.
class FileKey {
 public:
  explicit FileKey(std::string_view name);
  // True when both are one file: equal under the national upper-casing with "\" and "/"
  // alike, or both existing with the same device and inode. `other` is looked up first:
  // callers give an output there, which is often missing, and then this one needs no look-up.
  bool SameAs(const FileKey& other) const;
  // A text under which two names of one file meet, also before the file exists (outputs of
  // one run): the identity of its directory, when that exists, and the upper-cased last
  // component; else the upper-cased name with "/" for "\".
  std::string Text(DirectoryIds& directories) const;

 private:
  const FileId* Id() const;  // nullptr when the name does not resolve to an existing entry

  std::string_view name_;
  std::string comparable_;
  mutable bool looked_up_ = false;
  mutable bool exists_ = false;
  mutable FileId id_;
};

// True when two names are one file, as FileKey tells it.
bool SameFile(std::string_view a, std::string_view b);

// The index of the first of `inputs` that is one file with `output` as SameFile tells it,
// or kNoSameFile. The output is looked up once for all of them.
inline constexpr std::size_t kNoSameFile = static_cast<std::size_t>(-1);
std::size_t SameFileAsAny(std::string_view output, std::initializer_list<std::string_view> inputs);

// True when `policy` writes the output `name` under a temporary name (table_formats.h).
bool WritesThroughTemporary(OutputPolicy policy, std::string_view name);

}  // namespace vamro

#endif  // VAMRO_TABLES_TABLE_FILES_H_
