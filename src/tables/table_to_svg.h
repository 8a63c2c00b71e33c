// VamroII to SVG: a table definition file and a table data file become a picture of the
// table (tables/table_plot.h), written under a temporary name and put in place when whole.
#ifndef VAMRO_TABLES_TABLE_TO_SVG_H_
#define VAMRO_TABLES_TABLE_TO_SVG_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tables/table_plot.h"

namespace vamro {

// A date column of a table just written, and where its times count from.
struct PlotDateColumn {
  std::string name;  // code page 865, any case
  DateTime origin;
};

struct TableToSvgRequest {
  std::string definition;  // the inputs
  std::string data;
  std::string svg;    // the output
  std::string title;  // the file name the picture shows (code page 865)
  PlotAxis axis = PlotAxis::kAuto;
  CommitMode commit = CommitMode::kMayReplace;  // whether the picture may replace a file there
  // A data file that does not hold exactly points x variables records is refused
  // (kRecordsMismatch) before anything is drawn.
  bool exact_records = true;
  // The choices of the picture, in code page 865. A variable is named by its name (any case)
  // or its number (1 is the first); `columns` also takes ranges ("2-5").
  std::string x_name{};                // PlotAxis::kVariable: the horizontal variable
  std::vector<std::string> columns{};  // the variables drawn, in order; empty: all
  bool log = false;
  bool overlay = false;
  int width = kPlotColumns, height = kPlotRows;
  // The horizontal variable holds times: from `dates`, or from the one of `date_columns`
  // (with `date_unit`) that it is.
  std::optional<PlotDates> dates{};
  std::vector<PlotDateColumn> date_columns{};
  TimeUnit date_unit = TimeUnit::kDays;
};

enum class TableToSvgOutcome {
  kDrawn,
  kInputMissing,   // definition_error / data_error say which; nothing created
  kInputIsOutput,  // same_file is the input that is also the output; nothing created
  kOutputExists,   // CommitMode::kNeverReplace found a file under the output's name: kept
  kRecordsMismatch,  // records, partial_bytes and expected say how; nothing created
  kUnknownVariable,  // unknown: the x_name or columns entry that names no variable
};

struct TableToSvgResult {
  TableToSvgOutcome outcome = TableToSvgOutcome::kDrawn;
  int definition_error = 0;  // the error numbers of the opens that failed
  int data_error = 0;
  std::string same_file;
  std::uint16_t points = 0;
  std::uint16_t columns = 0;
  std::uint64_t records = 0, partial_bytes = 0, expected = 0;  // kRecordsMismatch
  std::string unknown;                                         // kUnknownVariable
  bool unknown_is_x = false;  // kUnknownVariable: the x_name, else a columns entry
  PlotOutcome plot;                                            // kDrawn
  std::string x_name;  // kDrawn: the name of the first variable (code page 865)
};

// Draws request.definition and request.data into request.svg. Both opens are tried, so that
// one refusal names whichever is missing; the output must be neither input. The data file is
// read once with the point number as the axis and twice with a variable. A data file that
// ends early while it is read (it shrank, or exact_records is off) stops the program with
// run-time error 100, a break
// (CheckBreak, between points) with 255; no output is left then, and no file stays open on
// any path.
TableToSvgResult ConvertTableToSvg(const TableToSvgRequest& request);

}  // namespace vamro

#endif  // VAMRO_TABLES_TABLE_TO_SVG_H_
