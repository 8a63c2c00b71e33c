#include "tables/ascii_to_table.h"

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/runtime.h"
#include "console/console.h"
#include "tables/table_formats.h"
#include "util/real6.h"

namespace vamro {
namespace {

// Refuses names that would make creating an output destroy the input, or write both
// outputs into one file. Returns true when the user has been told.
bool RefusedAsSameFile(const TableFiles& files) {
  if (SameFile(files.ascii, files.definition) || SameFile(files.ascii, files.data)) {
    ShowRefusal("Filen '" + files.ascii + "' er b\x86" "de inddata og uddata.");
    return true;
  }
  if (SameFile(files.definition, files.data)) {
    ShowRefusal("Filen '" + files.definition + "' er uddata to gange.");
    return true;
  }
  return false;
}

}  // namespace

void ConvertAsciiToTable(const TableFiles& files) {
  TextInFile ascii;
  ascii.Open(files.ascii, IoMode::kPending);
  if (TakeIoResult() != 0) {
    ShowRefusal("Filen '" + files.base + "." + files.ascii_ext + "' findes ikke.");
    return;
  }
  if (RefusedAsSameFile(files)) return;

  TextOutFile definition;
  definition.Create(files.definition);
  RecordOutFile data;
  data.Create(files.data, kRecordSize);
  const auto put = [&data](const Real6& value) { data.Write(value.bytes.data()); };

  // Lines are read whole: a row longer than 255 characters keeps all its values.
  std::string line;
  ascii.ReadLine(line, /*whole=*/true);
  std::uint16_t columns = 0;
  std::uint32_t points = 0;
  std::string names_line;
  if (StoreRow(line, /*learn=*/true, columns, put)) {
    points = 1;
    WriteLn("Her er f\x9brste linje fra filen :");
    WriteLn(line);
    WriteLn();
    Write("Variabel-navne (adskilt af komma) : ");
    names_line = BuildVariablesLine(ReadLine());
    MoveCursor(2, 12);
    if (CountVariables(names_line) != columns) {
      WriteLn("For f\x86/mange variabler i forhold til tal.");
      // The stop leaves the outputs as they are now: an empty definition file and a data
      // file holding the first row.
      data.Close();
      definition.Close();
      ascii.Close();
      Halt(0);
    }
  } else {
    names_line = BuildVariablesLine(line);
    columns = CountVariables(names_line);
  }
  WriteLn("Konverterer ASCII til VamroII-format ...");

  while (!ascii.Eof()) {
    ascii.ReadLine(line, /*whole=*/true);
    if (!StoreRow(line, /*learn=*/false, columns, put)) continue;
    if (++points > kMaxPoints) {
      // The count line cannot hold the table: no half table is left behind.
      ascii.Close();
      definition.Close(IoMode::kPending);
      data.Close(IoMode::kPending);
      TakeIoResult();
      RemoveFile(files.definition);
      RemoveFile(files.data);
      ShowRefusal("Tabellen har mere end 65535 punkter.");
      return;
    }
  }

  // Every row is on disk before the definition file names the count: a write that fails
  // (a full disk) then leaves an empty definition file, never one that promises rows the
  // data file lacks.
  data.Close();
  definition.WriteLine(CountLine(static_cast<std::uint16_t>(points)));
  definition.WriteLine(names_line);
  ascii.Close();
  definition.Close();
}

}  // namespace vamro
