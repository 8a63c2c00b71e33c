#include "tables/table_to_ascii.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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
  if (const std::size_t same = SameFileAsAny(request.ascii, {request.definition, request.data});
      same != kNoSameFile) {
    definition.Close();
    data.Close();
    result.outcome = TableToAsciiOutcome::kInputIsOutput;
    result.same_file = same == 0 ? request.definition : request.data;
    return result;
  }

  const ColumnFormat format = observer.Format();
  const bool temporary = WritesThroughTemporary(request.outputs, request.ascii);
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
  const bool decimal_comma = dialect.decimal_comma && dialect.delimiter != ',';
  // The records of a point are read a block at a time, and its text is written straight
  // into one reused line buffer, which grows only for a line longer than it; one write per
  // point. The text goes out only when the point is whole, as a failed read leaves it.
  constexpr std::size_t kRecordBlock = 1024;
  static_assert(sizeof(Real6) == kRecordSize);
  std::vector<Real6> values(std::min<std::size_t>(result.columns, kRecordBlock));
  const auto room = static_cast<std::size_t>(2 + kFormatRoom);
  // Room for one block of values at first: a small table's line needs no more.
  std::vector<char> line(std::max<std::size_t>(values.size(), 1) * room);
  for (std::uint32_t point = 0; point < result.points; ++point) {
    CheckBreak();
    char* o = line.data();
    for (std::uint32_t column = 0; column < result.columns;) {
      const std::size_t block = std::min<std::size_t>(result.columns - column, kRecordBlock);
      data.ReadMany(values.front().bytes.data(), block);
      if (static_cast<std::size_t>(line.data() + line.size() - o) < block * room) {
        const auto used = static_cast<std::size_t>(o - line.data());
        line.resize(std::max(line.size() * 2, used + block * room));
        o = line.data() + used;
      }
      if (plain && !decimal_comma) {
        o = WriteFormatRow(o, values.data(), block, format.width, format.decimals, 2);
        column += static_cast<std::uint32_t>(block);
        continue;
      }
      for (std::size_t i = 0; i < block; ++i, ++column) {
        if (plain) {
          o[0] = ' ';
          o[1] = ' ';
          o += 2;
        } else if (column > 0) {
          *o++ = dialect.delimiter;
        }
        char* const at = o;
        o = WriteFormatReal(o, values[i], format.width, format.decimals);
        if (!plain) {
          // A delimited field needs no blanks to stand in its column.
          char* digits = at;
          while (digits != o && *digits == ' ') ++digits;
          if (digits != at) {
            std::memmove(at, digits, static_cast<std::size_t>(o - digits));
            o -= digits - at;
          }
        }
        if (decimal_comma) std::replace(at, o, '.', ',');
      }
    }
    ascii.WriteLine(std::string_view(line.data(), static_cast<std::size_t>(o - line.data())));
  }

  if (temporary) {
    if (!ascii.Commit(request.commit)) result.outcome = TableToAsciiOutcome::kOutputExists;
  } else {
    ascii.Close();
  }
  definition.Close();
  data.Close();
  return result;
}

}  // namespace vamro
