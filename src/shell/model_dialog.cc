#include "shell/model_dialog.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "models/model_conversion.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "shell/dialog_texts.h"
#include "shell/shared_texts.h"
#include "util/file_names.h"
#include "util/strings.h"

namespace vamro {
namespace {

constexpr int kEntryColumn = 30;  // just behind the library prompt on line 15

std::string WithSeparator(std::string path) {
  if (!path.empty() && !IsNameSeparator(path.back())) path += '/';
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

std::string CurrentDirOrStop() {
  std::string path;
  if (const int code = GetCurrentDir(path)) RunError(code);
  return path;
}

// Asks until an entry can be made the current directory and is not the directory the
// sources are read from (a .MOD target there would be the source itself). Returns with the
// library as current directory.
void AskLibrary(const std::string& start_directory, const ModelSearch& search) {
  for (;;) {
    MoveCursor(4, 15);
    Write(kModelLibraryPrompt);
    const std::string entry = ReadLine();
    if (ChangeDir(entry) != 0) {
      RefuseEntry(entry, kFileNotFound);
      continue;
    }
    if (!IsSourceDirectory(search, ".")) return;
    if (const int code = SetCurrentDir(start_directory)) RunError(code);
    RefuseEntry(entry, kModelLibraryIsSource);
  }
}

// The questions and refusals of the model loop, written from the cursor.
class DialogObserver final : public ModelObserver {
 public:
  void TargetIsASource(std::string_view source_name) override {
    WriteLn(FileSentence(source_name, kIsInputAndOutput));
  }
  bool Overwrite(std::string_view model_name) override {
    WriteLn(kModelExistsBefore + std::string(model_name) + kModelExistsAfter);
    Write(kModelOverwrite);
    const std::string answer = ReadLine();
    WriteLn();
    return !answer.empty() && NatUpCase(answer[0]) == 'J';
  }
};

}  // namespace

void ConvertModels() {
  ClearScreen();
  MoveCursor(5, 5);
  Write(kModelTitle);
  MoveCursor(4, 9);
  Write(kModelPatternPrompt);
  const std::string pattern = ReadLine();

  const ModelSearch search = FindModels(pattern);
  if (search.error != 0) {
    MoveCursor(4, 13);
    WriteLn(kModelNoMatch);
    Halt(0);
  }

  const std::string start_directory = CurrentDirOrStop();
  AskLibrary(start_directory, search);
  const std::string library_path = WithSeparator(CurrentDirOrStop());
  // A failed return stops the program before anything more is written, with that error's
  // number, as the output that follows would find it.
  if (const int code = SetCurrentDir(start_directory)) RunError(code);
  Write("\r\r");
  WriteLn();

  DialogObserver observer;
  ConvertModelList(search, library_path, observer);

  ClearScreen();
  WriteLn(kModelsDone);
}

}  // namespace vamro
