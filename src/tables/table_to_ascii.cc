#include "tables/table_to_ascii.h"

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/runtime.h"
#include "console/console.h"
#include "tables/table_formats.h"
#include "util/number_text.h"
#include "util/real6.h"

namespace vamro {

void ConvertTableToAscii(const TableFiles& files) {
  // Both opens are tried, so that one message serves whichever is missing.
  TextInFile definition;
  definition.Open(files.definition, IoMode::kPending);
  const bool definition_missing = TakeIoResult() != 0;
  RecordInFile data;
  data.Open(files.data, kRecordSize, IoMode::kPending);
  const bool data_missing = TakeIoResult() != 0;
  if (definition_missing || data_missing) {
    if (definition.IsOpen()) definition.Close();
    if (data.IsOpen()) data.Close();
    ShowRefusal("Filen (filerne) '" + files.base + "." + files.data_ext + " (." + files.def_ext +
                ")' findes ikke.");
    return;
  }
  // Creating the output would destroy an input before it is read.
  for (const std::string* input : {&files.definition, &files.data}) {
    if (SameFile(*input, files.ascii)) {
      definition.Close();
      data.Close();
      ShowRefusal("Filen '" + *input + "' er b\x86" "de inddata og uddata.");
      return;
    }
  }

  Write("Hvilket format ? (l\x91" "ngde : decimaler) ");
  const ColumnFormat format = ParseFormatAnswer(ReadLine());

  TextOutFile ascii;
  ascii.Create(files.ascii);
  std::string count_line, names_line;
  definition.ReadLine(count_line);
  definition.ReadLine(names_line);
  const std::uint16_t points = PointCountOf(count_line);
  const std::uint16_t columns = CountVariables(names_line);
  ascii.WriteLine(NamesTextOf(names_line));
  WriteLn("Konverterer VamroII-format til ASCII ...");

  // One reused line buffer and one write per point.
  std::string row;
  Real6 value;
  for (std::uint32_t point = 0; point < points; ++point) {
    row.clear();
    for (std::uint32_t column = 0; column < columns; ++column) {
      data.Read(value.bytes.data());
      row += "  ";
      AppendFormatReal(row, value, format.width, format.decimals);
    }
    ascii.WriteLine(row);
  }

  ascii.Close();
  definition.Close();
  data.Close();
}

}  // namespace vamro
