#include "shell/table_dialog.h"

#include <cstdint>
#include <optional>
#include <string>

#include "console/console.h"
#include "platform/runtime.h"
#include "settings/settings.h"
#include "shell/dialog_texts.h"
#include "shell/shared_texts.h"
#include "tables/ascii_to_table.h"
#include "tables/table_files.h"
#include "tables/table_to_ascii.h"

namespace vamro {
namespace {

constexpr ScreenText kTableMenu[] = {
    {5, 5, kTableMenuHeading}, {8, 10, kTableMenuToTable}, {8, 12, kTableMenuToAscii},
    {8, 14, kMenuStop},        {6, 17, kTableMenuPrompt},
};

// One key, not shown; an extended key gives 0 and its scan code is consumed with it.
std::uint8_t GetWholeKey() {
  const std::uint8_t key = GetKey();
  if (key == 0 && Console.PendingScanCode != 0) GetKey();
  return key;
}

struct TableChoice {
  TableDirection direction;
  std::string file_name;
};

// The submenu: a direction and a file name, or the stop on "3".
TableChoice AskTableChoice() {
  ClearScreen();
  WriteScreenTexts(kTableMenu);
  // An extended key is one key: its scan code (Alt+N gives 49, the code of "1") is not a
  // choice.
  std::uint8_t key;
  do {
    key = GetWholeKey();
  } while (key != '1' && key != '2' && key != '3');
  Write(static_cast<char>(key));
  if (key == '3') {
    ClearScreen();
    Halt(0);
  }
  MoveCursor(4, 21);
  Write(kFileNamePrompt);
  const TableDirection direction =
      key == '1' ? TableDirection::kAsciiToTable : TableDirection::kTableToAscii;
  return {direction, ReadLine()};
}

// The first line of a file without a header is shown and the names for it are typed.
class AsciiToTableDialog final : public AsciiToTableObserver {
 public:
  std::optional<std::string> NamesForRow(std::string_view first_line,
                                         std::uint16_t columns) override {
    WriteLn(kFirstLineHeading);
    WriteLn(first_line);
    // A line that the screen may not show whole: how many names it takes.
    if (first_line.size() >= kMaxLine) {
      WriteLn(kRowCountBefore + std::to_string(columns) + kRowCountAfter);
    } else {
      WriteLn();
    }
    Write(kNamesPrompt);
    std::string names = ReadLine();
    MoveCursor(2, 12);
    return names;
  }
  void Converting() override { WriteLn(kConvertingToTable); }
};

void AsciiToTable(const TableFiles& files) {
  const AsciiToTableRequest request{files.ascii, files.definition, files.data, TableDialect{},
                                    OutputPolicy::kWhenCompleteToFiles};
  AsciiToTableDialog dialog;
  const AsciiToTableResult result = ConvertAsciiToTable(request, dialog);
  const std::string shown_name = files.base + "." + files.ascii_ext;
  switch (result.outcome) {
    case AsciiToTableOutcome::kConverted:
    case AsciiToTableOutcome::kNoNames:       // the dialog always gives names
    case AsciiToTableOutcome::kRejected:      // and accepts every table
    case AsciiToTableOutcome::kOutputExists:  // and may replace the outputs
      return;
    case AsciiToTableOutcome::kInputMissing:
      ShowRefusal(kFileQuote + shown_name + kFileNotFound);
      return;
    case AsciiToTableOutcome::kNotRegularFile:
      ShowRefusal(FileSentence(shown_name, kIsNotRegularFile));
      return;
    case AsciiToTableOutcome::kInputIsOutput:
      ShowRefusal(FileSentence(result.same_file, kIsInputAndOutput));
      return;
    case AsciiToTableOutcome::kOutputsAreOne:
      ShowRefusal(FileSentence(result.same_file, kIsOutputTwice));
      return;
    case AsciiToTableOutcome::kTooManyPoints: ShowRefusal(AsSentence(kMoreThan65535Points)); return;
    case AsciiToTableOutcome::kNamesTooLong: ShowRefusal(kNamesTooLongMessage); return;
    case AsciiToTableOutcome::kNamesMismatch:
      // The whole program stops, without waiting for a key.
      WriteLn(AsSentence(kNamesDoNotMatchValues));
      Halt(0);
  }
}

class TableToAsciiDialog final : public TableToAsciiObserver {
 public:
  ColumnFormat Format() override {
    Write(kFormatQuestion);
    return ParseFormatAnswer(ReadLine());
  }
  void Converting() override { WriteLn(kConvertingToAscii); }
};

void TableToAscii(const TableFiles& files) {
  const TableToAsciiRequest request{files.definition, files.data, files.ascii, TableDialect{},
                                    OutputPolicy::kWhenCompleteToFiles};
  TableToAsciiDialog dialog;
  const TableToAsciiResult result = ConvertTableToAscii(request, dialog);
  switch (result.outcome) {
    case TableToAsciiOutcome::kConverted:
    case TableToAsciiOutcome::kOutputExists:  // the dialog may replace the output
      return;
    case TableToAsciiOutcome::kInputMissing:
      // One message, whichever file is missing.
      ShowRefusal(kTableFilesQuote + files.base + "." + files.data_ext + kTableFilesDefExt +
                  files.def_ext + kTableFilesNotFound);
      return;
    case TableToAsciiOutcome::kInputIsOutput:
      ShowRefusal(FileSentence(result.same_file, kIsInputAndOutput));
      return;
    case TableToAsciiOutcome::kRecordsMismatch: return;  // not asked for here
  }
}

void ConvertTable(const TableChoice& choice) {
  // The extensions are taken afresh on every pass: a typed one lasts for this pass only.
  const TableFiles files =
      NameTableFiles(choice.direction, choice.file_name, Settings.ArrFileExt, Settings.ArrDefExt);
  ClearScreen();
  MoveCursor(1, 3);
  if (choice.direction == TableDirection::kAsciiToTable) {
    AsciiToTable(files);
  } else {
    TableToAscii(files);
  }
}

}  // namespace

void ShowRefusal(std::string_view text) {
  Write(text);
  Write("\r\n\n");
  WriteLn(kPressAKey);
  GetWholeKey();
}

void RunTableConversion() {
  for (;;) ConvertTable(AskTableChoice());
}

}  // namespace vamro
