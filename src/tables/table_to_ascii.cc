#include "tables/table_to_ascii.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/runtime.h"
#include "tables/table_files.h"
#include "tables/table_formats.h"
#include "util/charset.h"
#include "util/number_text.h"
#include "util/real6.h"

namespace vamro {
namespace {

// The header line of the ASCII table file in the dialect.
std::string HeaderLine(std::string_view names_text, const TableDialect& dialect) {
  std::string header = dialect.delimiter == ' ' ? std::string(names_text)
                                                : NamesAsFields(names_text, dialect.delimiter);
  return dialect.utf8 ? Cp865ToUtf8(header) : header;
}

}  // namespace

TableToAsciiResult ConvertTableToAscii(const TableToAsciiRequest& request,
                                       TableToAsciiObserver& observer) {
  TableToAsciiResult result;
  TextInFile definition;
  definition.Open(request.definition, IoMode::kPending);
  result.definition_missing = TakeIoResult() != 0;
  RecordInFile data;
  data.Open(request.data, kRecordSize, IoMode::kPending);
  result.data_missing = TakeIoResult() != 0;
  if (result.definition_missing || result.data_missing) {
    if (definition.IsOpen()) definition.Close();
    if (data.IsOpen()) data.Close();
    result.outcome = TableToAsciiOutcome::kInputMissing;
    return result;
  }
  // Creating the output would destroy an input before it is read.
  for (const std::string* input : {&request.definition, &request.data}) {
    if (SameFile(*input, request.ascii)) {
      definition.Close();
      data.Close();
      result.outcome = TableToAsciiOutcome::kInputIsOutput;
      result.same_file = *input;
      return result;
    }
  }

  const ColumnFormat format = observer.Format();
  const bool temporary = request.outputs == OutputPolicy::kWhenComplete;
  TextOutFile ascii;
  if (temporary) {
    ascii.CreateTemporary(request.ascii);
  } else {
    ascii.Create(request.ascii);
  }
  std::string count_line, names_line;
  definition.ReadLine(count_line);
  definition.ReadLine(names_line);
  result.points = PointCountOf(count_line);
  result.columns = CountVariables(names_line);
  ascii.WriteLine(HeaderLine(NamesTextOf(names_line), request.dialect));
  observer.Converting();

  const TableDialect& dialect = request.dialect;
  const bool plain = dialect.delimiter == ' ';
  // One reused line buffer and one write per point.
  std::string row;
  Real6 value;
  for (std::uint32_t point = 0; point < result.points; ++point) {
    CheckBreak();
    row.clear();
    for (std::uint32_t column = 0; column < result.columns; ++column) {
      data.Read(value.bytes.data());
      if (plain) {
        row += "  ";
      } else if (column > 0) {
        row += dialect.delimiter;
      }
      const std::size_t at = row.size();
      AppendFormatReal(row, value, format.width, format.decimals);
      if (!plain) {
        // A delimited field needs no blanks to stand in its column.
        const std::size_t digits = row.find_first_not_of(' ', at);
        row.erase(at, (digits == std::string::npos ? row.size() : digits) - at);
      }
      if (dialect.decimal_comma && dialect.delimiter != ',')
        std::replace(row.begin() + static_cast<std::ptrdiff_t>(at), row.end(), '.', ',');
    }
    ascii.WriteLine(row);
  }

  if (temporary) {
    ascii.Commit();
  } else {
    ascii.Close();
  }
  definition.Close();
  data.Close();
  return result;
}

}  // namespace vamro
