/*
 * Turns the results of reading a real table into Danish lines for the command line, and into JSON
 * with English keys for --info. The entry points only format: they take a finished RealTableResult
 * or RealTableInfo by const reference, change nothing in it and share no state. Small helpers map
 * enum values to words and build the recurring pieces (counts with their noun, lists of places,
 * quoted cell text), which the notices, the failure text and the info listing then put together.
 * RealTableInfoText and RealTableInfoJson walk the same decision and columns, so a new field
 * usually belongs in both, and the JSON embeds RealTableFailureText when the reading failed.
 */
#include "shell/real_table_text.h"

#include <string_view>

#include "shell/table_info_text.h"
#include "util/charset.h"
#include "util/real_shortest.h"

namespace vamro {
namespace {

// Danish, code page 865 (\u00e6 \x91, \u00f8 \x9b, \u00e5 \x86).
const char* DelimiterText(DelimiterChoice d) {
  // kAuto has no word of its own and gives the empty text. RealTableInfoText relies on this when
  // its delimiter character is none of the four it knows.
  switch (d) {
    case DelimiterChoice::kTab: return "tab";
    case DelimiterChoice::kSemicolon: return "semikolon";
    case DelimiterChoice::kComma: return "komma";
    case DelimiterChoice::kPipe: return "lodret streg";
    case DelimiterChoice::kWhitespace: return "blanke og tab";
    case DelimiterChoice::kAuto: break;
  }
  return "";
}

// kNone gives the empty text, so a caller that puts a label in front must test for it first, as
// RealTableInfoText does.
const char* ThousandsText(Thousands t) {
  switch (t) {
    case Thousands::kPoint: return "punktum";
    case Thousands::kComma: return "komma";
    case Thousands::kSpace: return "mellemrum";
    case Thousands::kNone: break;
  }
  return "";
}

const char* UnitText(TimeUnit unit) {
  switch (unit) {
    case TimeUnit::kDays: return "dage";
    case TimeUnit::kHours: return "timer";
    case TimeUnit::kMinutes: return "minutter";
    case TimeUnit::kSeconds: return "sekunder";
  }
  return "";
}

// The words stay English because they are the values the user types behind --missing; they must
// keep matching the names in kMissingChoices.
const char* RuleText(MissingRule rule) {
  switch (rule) {
    case MissingRule::kZero: return "zero";
    case MissingRule::kPrevious: return "previous";
    case MissingRule::kInterpolate: return "interpolate";
    case MissingRule::kSkipRow: return "skip-row";
    case MissingRule::kError: break;
  }
  return "error";
}

std::string HeaderText(const RealTableNotice& n) {
  switch (n.header) {
    case HeaderSource::kFirstLine:
      return n.names_given ? "f\x9brste linje er overskrift, navnene er givet"
                           : "f\x9brste linje er overskrift";
    case HeaderSource::kCommentLine:
      return n.names_given ? "navnene er givet"
                           : "overskrift i kommentarlinje " + std::to_string(n.line);
    case HeaderSource::kNone: break;
  }
  return n.names_given ? "navnene er givet" : "ingen overskrift (kolonnerne hedder V1, V2, ...)";
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

// A cell's text from the file (UTF-8) as the program shows text.
std::string CellText(std::string_view utf8) { return "'" + Utf8ToCp865(utf8, '?') + "'"; }

// " (linje 3 kolonne B, linje 5 kolonne A: '12abc', ...)": the first places of a tally.
std::string Places(const PlaceTally& tally, bool with_text) {
  std::string out = " (";
  for (std::size_t i = 0; i < tally.first.size(); ++i) {
    const CellPlace& p = tally.first[i];
    if (i > 0) out += ", ";
    out += "linje " + std::to_string(p.line);
    if (!p.column.empty()) out += " kolonne " + p.column;
    if (with_text && p.column.empty()) {
      out += ": " + p.text + " felter, flere end overskriften";
    } else if (with_text) {
      out += ": " + CellText(p.text);
      // The literal below is split after \x86 because the next letter, d, is a hexadecimal digit
      // and would otherwise be read as part of the escape. The same care is needed wherever a to f
      // or a digit follows such an escape.
      if (p.out_of_range)
        out +=
            " uden for omr\x86"
            "det";
    }
  }
  if (tally.count > tally.first.size()) out += ", ...";
  return out + ")";
}

// Only exactly 1 takes the singular; 0 takes the plural, as in "0 linjer".
std::string Count(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The hint behind the cells of a first line read as a row, though it may be the header.
std::string FirstLineRead(const RealTableResult& r) {
  if (r.line == 0) return {};
  const std::string n = std::to_string(r.line);
  return "; linje " + n +
         " er l\x91st som en r\x91kke: er den overskriften, springer --skip-lines " + n +
         " den over, og --names navngiver kolonnerne";
}

}  // namespace

// Goes through the notices twice. The first pass gathers what describes the file's form into one
// line, wherever those notices stand in the list; the second adds a line for each of the other
// notices, in their own order. A new NoticeKind must get its text in one of the two passes: the
// first ignores unknown kinds through its default, and the second lists the kinds already handled
// as empty cases.
std::vector<std::string> RealTableNoticeLines(const RealTableResult& result) {
  // The dialect in one line: what was found, and the header.
  std::vector<std::string> found;
  for (const RealTableNotice& n : result.notices) {
    switch (n.kind) {
      case NoticeKind::kEncoding:
        // The found flag keeps back what an option decided, here and in the cases below that test
        // it. ASCII is left out even when found.
        if (n.found && n.encoding != TextEncoding::kAscii)
          found.push_back("tegns\x91t " + std::string(TextEncodingName(n.encoding)));
        break;
      case NoticeKind::kSeparatorLine: {
        // The separator comes from the file's own sep= line and may be another character than the
        // four with a name; such a one is shown as itself in quotes.
        const std::string shown = n.separator == ';'    ? "semikolon"
                                  : n.separator == ','  ? "komma"
                                  : n.separator == '\t' ? "tab"
                                  : n.separator == '|'  ? "lodret streg"
                                                        : "'" + std::string(1, n.separator) + "'";
        found.push_back("skilletegn " + shown + " (fra linjen sep=)");
        break;
      }
      case NoticeKind::kDelimiter:
        if (n.found) found.push_back(std::string("skilletegn ") + DelimiterText(n.delimiter));
        break;
      case NoticeKind::kDecimalMark:
        if (n.found) found.push_back(n.decimal_mark == ',' ? "decimalkomma" : "decimalpunktum");
        break;
      case NoticeKind::kThousands:
        if (n.found)
          found.push_back(std::string("tusindtalsskilletegn ") + ThousandsText(n.thousands));
        break;
      // The header has no found test, so a header notice is enough to give the opening line, even
      // when options settled the rest.
      case NoticeKind::kHeader: found.push_back(HeaderText(n)); break;
      default: break;
    }
  }
  std::vector<std::string> lines;
  // Without this test a result with nothing to tell would give a bare "l\x91st med ".
  if (!found.empty()) lines.push_back("l\x91st med " + Joined(found));
  for (const RealTableNotice& n : result.notices) {
    switch (n.kind) {
      case NoticeKind::kEncoding:
      case NoticeKind::kSeparatorLine:
      case NoticeKind::kDelimiter:
      case NoticeKind::kDecimalMark:
      case NoticeKind::kThousands:
      case NoticeKind::kHeader: break;
      case NoticeKind::kPreamble:
        lines.push_back(Count(n.count, "linje", "linjer") + " f\x9br tabellen sprunget over");
        break;
      case NoticeKind::kTextColumnsOut:
        lines.push_back("tekstkolonner er udeladt: " + Joined(n.names));
        break;
      case NoticeKind::kEmptyColumnsOut:
        lines.push_back("tomme kolonner er udeladt: " + Joined(n.names));
        break;
      case NoticeKind::kDateColumns: {
        std::string line = std::string("datokolonner i ") + UnitText(n.unit) + ": ";
        for (std::size_t i = 0; i < n.names.size(); ++i) {
          if (i > 0) line += ", ";
          line += n.names[i];
          // details runs parallel to names and must have an entry for each of them; an empty entry
          // means that no starting date is shown for that column.
          if (!n.details[i].empty()) line += " fra " + n.details[i];
        }
        lines.push_back(line);
        break;
      }
      case NoticeKind::kMonthFirst:
        lines.push_back("datoer l\x91ses med m\x86neden f\x9brst: " + Joined(n.names));
        break;
      case NoticeKind::kNamesChanged: lines.push_back("navne \x91ndret: " + Joined(n.names)); break;
      case NoticeKind::kUnderflow:
        lines.push_back(Count(n.tally.count, "v\x91rdi", "v\x91rdier") +
                        " for t\x91t ved 0 til en VamroII-tabel er gemt som 0" +
                        Places(n.tally, true));
        break;
      case NoticeKind::kMissingFilled:
        // The places are given without text here, since a missing cell has none worth quoting; the
        // notices on underflow and invalid rows pass true to show what stood in the file.
        lines.push_back(Count(n.tally.count, "manglende celle", "manglende celler") +
                        " udfyldt (--missing " + RuleText(n.rule) + ")" + Places(n.tally, false));
        break;
      case NoticeKind::kMissingRowsOut:
        lines.push_back(Count(n.tally.count, "r\x91kke", "r\x91kker") +
                        " med manglende celler udeladt (--missing skip-row)" +
                        Places(n.tally, false));
        break;
      case NoticeKind::kInvalidRowsOut:
        lines.push_back(Count(n.tally.count, "r\x91kke", "r\x91kker") +
                        " med ugyldige celler udeladt (--skip-invalid-rows)" +
                        Places(n.tally, true));
        break;
      case NoticeKind::kSplit:
        lines.push_back("navnene kan ikke st\x86 p\x86 \x82n navnelinje: delt i tabellerne " +
                        Joined(n.names));
        break;
    }
  }
  return lines;
}

// The fields line, text, count, total and tally are shared by the failures and change meaning from
// case to case, so whoever sets a failure must fill them as its case here reads them. The switch
// has no default, which lets a compiler that checks enum switches point out a failure without a
// text. kNone gives the empty string.
std::string RealTableFailureText(const RealTableResult& r) {
  // Made before the switch even when line is 0; the cases that can come without a line test r.line
  // themselves before they use it.
  const std::string at = "linje " + std::to_string(r.line) + ": ";
  switch (r.failure) {
    case RealTableFailure::kNone: break;
    case RealTableFailure::kEncoding:
      return at + "tegn, som filens tegns\x91t ikke har (--encoding v\x91lger tegns\x91ttet)";
    case RealTableFailure::kNotCp865:
      return (r.line != 0 ? at : std::string()) + "navnet " + CellText(r.text) +
             " har et tegn, som tegntabel 865 ikke har (definitionsfilen er i tegntabel 865)";
    case RealTableFailure::kNoColumns: return "ingen tal- eller datokolonner";
    case RealTableFailure::kUnknownColumn:
      return "--columns: " + CellText(r.text) + " er ingen kolonne i filen";
    case RealTableFailure::kTextColumn: return "--columns: " + r.text + " er en tekstkolonne";
    case RealTableFailure::kMissingCells:
      return Count(r.tally.count, "manglende celle", "manglende celler") + Places(r.tally, false) +
             "; en VamroII-tabel har ingen tomme v\x91rdier (--missing zero, previous, "
             "interpolate eller skip-row)" +
             FirstLineRead(r);
    case RealTableFailure::kInvalidCells:
      return Count(r.tally.count, "ugyldig celle", "ugyldige celler") + Places(r.tally, true) +
             " (--skip-invalid-rows udelader r\x91kkerne)" + FirstLineRead(r);
    case RealTableFailure::kNoValues:
      return "kolonnen " + r.text + " har ingen v\x91rdier at udfylde de manglende fra";
    case RealTableFailure::kGapTooLong:
      return at + "for mange r\x91kker i tr\x91k med manglende celler til --missing";
    case RealTableFailure::kTooManyRows:
      return std::to_string(r.count) +
             " r\x91kker; en VamroII-tabel rummer h\x9bjst 65535 punkter (--rows F:S v\x91lger "
             "et udsnit)";
    case RealTableFailure::kNamesTooLong:
      // count is how many columns fit and total how many there are: 30 and 42 give "30 af de 42
      // kolonner passer".
      return "navnene fylder mere end de 245 tegn, navnelinjen rummer: " + std::to_string(r.count) +
             " af de " + std::to_string(r.total) +
             " kolonner passer (--columns v\x91lger kolonner, --split deler tabellen)";
    case RealTableFailure::kLineTooLong: return at + "linjen er l\x91ngere end 1 MiB";
    case RealTableFailure::kBadDateFormat:
      return "--date-format: " + CellText(r.text) + " er ikke et datoformat";
    case RealTableFailure::kBadTimeOrigin:
      return "--time-origin: " + CellText(r.text) + " er ikke en dato";
    case RealTableFailure::kEmpty: return "filen har ingen datalinjer";
    case RealTableFailure::kNoDataRows:
      // A count other than 0 is the number of data rows the file does have, and the blame goes to
      // --rows: count 12 gives "filen har kun 12 datar\x91kker". With count 0 there is nothing
      // under the header at all, and --rows is not mentioned.
      if (r.count != 0)
        return "--rows: filen har kun " + Count(r.count, "datar\x91kke", "datar\x91kker") +
               "; tabellen ville v\x91re tom";
      return (r.line != 0 ? at : std::string()) + "ingen datar\x91kker under overskriften";
    case RealTableFailure::kNoRowsLeft: {
      std::string why;
      // Here count is the rows left out for invalid cells and total those left out for missing
      // ones. The phrase is the same in singular and plural, so it is passed to Count twice. With
      // 2 and 1 the reason reads "2 med ugyldige celler, 1 med manglende celler"; a part that is 0
      // is dropped together with its comma.
      if (r.count != 0) why += Count(r.count, "med ugyldige celler", "med ugyldige celler");
      if (r.total != 0) {
        if (!why.empty()) why += ", ";
        why += Count(r.total, "med manglende celler", "med manglende celler");
      }
      return "alle r\x91kker er udeladt (" + why + "); tabellen ville v\x91re tom";
    }
    case RealTableFailure::kNamesCount:
      // count is the number of names given, total the number of columns they should cover.
      return "--names giver " + Count(r.count, "navn", "navne") + ", men tabellen har " +
             Count(r.total, "kolonne", "kolonner");
    case RealTableFailure::kDateOrders: {
      std::string day = r.line != 0 ? "linje " + std::to_string(r.line) : "de f\x9brste linjer";
      return "datoerne i " + r.text + " l\x91ses med dagen f\x9brst (" + day +
             ") og med m\x86neden f\x9brst (linje " + std::to_string(r.count) +
             "); --date-format v\x91lger formen";
    }
    case RealTableFailure::kEmptyColumnFilled:
      return at + "kolonnen " + r.text +
             " var tom i de f\x9brste linjer og er udeladt, men her har den en v\x91rdi "
             "(--columns tager den med)";
    case RealTableFailure::kOutputExists:
      return r.text + " findes i forvejen og beholdes (--overwrite erstatter den)";
  }
  return {};
}

}  // namespace vamro

namespace vamro {
namespace {

const char* KindText(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::kNumber: return "tal";
    case ColumnKind::kDate: return "dato";
    case ColumnKind::kText: return "tekst";
    case ColumnKind::kEmpty: return "tom";
  }
  return "";
}

// Kept apart from KindText so that the Danish wording can change without changing the values that
// programs read from the JSON.
const char* KindJson(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::kNumber: return "number";
    case ColumnKind::kDate: return "date";
    case ColumnKind::kText: return "text";
    case ColumnKind::kEmpty: return "empty";
  }
  return "";
}

// The whitespace flag goes before the delimiter character, which is only looked at when the flag
// is off. A character outside the four gives an empty string, not a missing key.
const char* DelimiterJson(const SampleDecision& d) {
  if (d.whitespace) return "whitespace";
  switch (d.delimiter) {
    case ',': return "comma";
    case ';': return "semicolon";
    case '\t': return "tab";
    case '|': return "pipe";
    default: return "";
  }
}

// The values are those that --thousands accepts, so a reader of the JSON can hand one back as the
// option.
const char* ThousandsJson(Thousands t) {
  switch (t) {
    case Thousands::kPoint: return ".";
    case Thousands::kComma: return ",";
    case Thousands::kSpace: return "space";
    case Thousands::kNone: break;
  }
  return "none";
}

const char* HeaderJson(HeaderSource h) {
  switch (h) {
    case HeaderSource::kFirstLine: return "first_line";
    case HeaderSource::kCommentLine: return "comment_line";
    case HeaderSource::kNone: break;
  }
  return "none";
}

std::string Value(const Real6& x) { return ShortestRealText(x); }

// Takes the first encoding notice whether or not its found flag is set, so an encoding chosen by
// option is shown too. A result without such a notice counts as ASCII.
TextEncoding EncodingOf(const RealTableResult& r) {
  for (const RealTableNotice& n : r.notices) {
    if (n.kind == NoticeKind::kEncoding) return n.encoding;
  }
  return TextEncoding::kAscii;
}

std::string HeaderWhy(const RealTableInfo& info) {
  const SampleDecision& d = info.decision;
  switch (d.header) {
    case HeaderSource::kFirstLine:
      // A lone line has no values under it to compare with, so no column can be named as the
      // reason. In the other case reason_column counts from 0 and is shown from 1: 2 becomes
      // "kolonne 3s".
      if (d.reason == HeaderReason::kOnlyLine)
        return "linje " + std::to_string(d.header_line) + " (den eneste, med tekst)";
      return "linje " + std::to_string(d.header_line) + " (tekst over kolonne " +
             std::to_string(d.reason_column + 1) + "s v\x91rdier)";
    case HeaderSource::kCommentLine: return "kommentarlinje " + std::to_string(d.header_line);
    case HeaderSource::kNone: break;
  }
  return "ingen (f\x9brste linje passer til kolonnerne)";
}

}  // namespace

// Labels are padded to 14 characters so that the values line up; a Danish letter is one byte in
// code page 865 and counts as one. The lines on the preamble and on long rows appear only when
// there is something to report.
std::string RealTableInfoText(std::string_view file, const RealTableInfo& info) {
  const SampleDecision& d = info.decision;
  std::string out =
      "Fil:          " + std::string(file) + " (teksttabel, som --to-table l\x91ser den)\n";
  out += "Tegns\x91t:      " + std::string(TextEncodingName(EncodingOf(info.result))) + "\n";
  // The decision holds a character while DelimiterText takes a DelimiterChoice, so the lambda
  // translates, with whitespace first as in DelimiterJson. An unknown character becomes kAuto and
  // thereby an empty name.
  out += std::string("Skilletegn:   ") + DelimiterText([&] {
           if (d.whitespace) return DelimiterChoice::kWhitespace;
           switch (d.delimiter) {
             case ',': return DelimiterChoice::kComma;
             case ';': return DelimiterChoice::kSemicolon;
             case '\t': return DelimiterChoice::kTab;
             case '|': return DelimiterChoice::kPipe;
             default: return DelimiterChoice::kAuto;
           }
         }()) +
         (d.delimiter_found ? " (fundet)" : "") + (d.quoting ? ", felter i anf\x9brselstegn" : "") +
         "\n";
  // The mark is joined to "decimal" without a blank, as Danish writes it in one word:
  // "decimalkomma" or "decimalpunktum".
  out += std::string("Tal:          decimal") + (d.style.decimal_mark == ',' ? "komma" : "punktum");
  if (d.style.thousands != Thousands::kNone)
    out += std::string(", tusindtalsskilletegn ") + ThousandsText(d.style.thousands);
  out += "\n";
  // preamble decides whether there is anything to tell, but the number shown is preamble_lines;
  // the JSON makes the same distinction and writes 0 otherwise.
  if (d.preamble > 0)
    out += "F\x9br tabellen: " + Count(d.preamble_lines, "linje", "linjer") + " sprunget over\n";
  out += "Overskrift:   " + HeaderWhy(info) + "\n";
  out += "R\x91kker:       " + std::to_string(info.rows) + "\n";
  if (info.long_rows.count != 0)
    out += "For lange:    " + Count(info.long_rows.count, "r\x91kke", "r\x91kker") +
           Places(info.long_rows, false) + "\n";
  // Columns that --to-table leaves out are listed as well, marked "udelades", so the numbers
  // follow the columns of the info and not those of the finished table.
  for (std::size_t i = 0; i < info.columns.size(); ++i) {
    const RealColumnInfo& c = info.columns[i];
    std::string line = "  " + std::to_string(i + 1) + ". " + c.name + ": " + KindText(c.kind);
    if (c.kind == ColumnKind::kDate)
      line += c.order == DateOrder::kMonthFirst ? " (m\x86neden f\x9brst)" : " (dagen f\x9brst)";
    if (!c.kept) line += ", udelades";
    line += "; " + std::to_string(c.filled) + " udfyldt, " + std::to_string(c.missing.count) +
            " mangler";
    if (c.missing.count != 0) line += Places(c.missing, false);
    line += ", " + std::to_string(c.invalid.count) + " ugyldige";
    if (c.invalid.count != 0) line += Places(c.invalid, true);
    // any tells whether the column has a value at all; without it the smallest and largest hold
    // nothing to show. The kind then picks the pair of fields to read, numbers or dates.
    if (c.any && c.kind == ColumnKind::kNumber)
      line += "; fra " + Value(c.min) + " til " + Value(c.max);
    if (c.any && c.kind == ColumnKind::kDate)
      line += "; fra " + FormatDateTime(c.min_date) + " til " + FormatDateTime(c.max_date) +
              " (regnes fra " + FormatDateTime(c.first_date) + ")";
    out += line + "\n";
  }
  return out;
}

// Built by hand in a fixed order. Text from outside, such as file, column names and cells, goes
// through AppendJsonString for its quotes and escapes, while the fixed words of the helpers are
// set directly between quotes. A new field with free text must take the first way.
std::string RealTableInfoJson(std::string_view file, const RealTableInfo& info) {
  const SampleDecision& d = info.decision;
  std::string out = "{\"file\":";
  AppendJsonString(out, file);
  out += ",\"kind\":\"text\",\"encoding\":\"" +
         std::string(TextEncodingName(EncodingOf(info.result))) + "\"";
  out += ",\"delimiter\":\"" + std::string(DelimiterJson(d)) +
         "\",\"delimiter_found\":" + (d.delimiter_found ? "true" : "false") +
         ",\"quoting\":" + (d.quoting ? "true" : "false");
  out += ",\"decimal\":\"" + std::string(1, d.style.decimal_mark) + "\",\"thousands\":\"" +
         ThousandsJson(d.style.thousands) + "\"";
  out += ",\"preamble\":" + std::to_string(d.preamble > 0 ? d.preamble_lines : 0);
  out += ",\"header\":\"" + std::string(HeaderJson(d.header)) +
         "\",\"header_line\":" + std::to_string(d.header_line);
  // This key is present only when text over values was the reason, since reason_column is
  // meaningful only then.
  if (d.reason == HeaderReason::kTextOverValues)
    out += ",\"header_text_over_column\":" + std::to_string(d.reason_column + 1);
  out += ",\"rows\":" + std::to_string(info.rows) +
         ",\"long_rows\":" + std::to_string(info.long_rows.count);
  // Gives an array such as [{"line":3,"text":"12abc"}], or [] for an empty tally. It holds just
  // the first places; the full number is written beside it, so a reader can tell that the list was
  // cut.
  const auto places = [&](const PlaceTally& t, bool with_text) {
    std::string p = "[";
    for (std::size_t i = 0; i < t.first.size(); ++i) {
      if (i > 0) p += ",";
      p += "{\"line\":" + std::to_string(t.first[i].line);
      if (with_text) {
        p += ",\"text\":";
        // Cell text is UTF-8, but the Danish failure text given to the same AppendJsonString is in
        // code page 865, so the cell is converted first and the object keeps one encoding. A
        // character outside that code page becomes a question mark.
        AppendJsonString(p, Utf8ToCp865(t.first[i].text, '?'));
      }
      p += "}";
    }
    return p + "]";
  };
  out += ",\"columns\":[";
  for (std::size_t i = 0; i < info.columns.size(); ++i) {
    const RealColumnInfo& c = info.columns[i];
    if (i > 0) out += ",";
    out += "{\"name\":";
    AppendJsonString(out, c.name);
    out += ",\"type\":\"" + std::string(KindJson(c.kind)) + "\"";
    if (c.kind == ColumnKind::kDate) {
      out += std::string(",\"order\":\"") +
             (c.order == DateOrder::kMonthFirst ? "month_first" : "day_first") + "\"";
      // The origin is the column's first date, so it exists only when the column has a value.
      if (c.any) out += ",\"origin\":\"" + FormatDateTime(c.first_date) + "\"";
    }
    out += std::string(",\"kept\":") + (c.kept ? "true" : "false");
    out += ",\"filled\":" + std::to_string(c.filled) +
           ",\"missing\":" + std::to_string(c.missing.count) +
           ",\"first_missing\":" + places(c.missing, false) +
           ",\"invalid\":" + std::to_string(c.invalid.count) +
           ",\"first_invalid\":" + places(c.invalid, true);
    // min and max are written for every column, so readers can count on the keys: plain numbers
    // for a number column, quoted dates for a date column, and null for text, for empty columns
    // and for those without a valid value.
    if (c.any && c.kind == ColumnKind::kNumber) {
      out += ",\"min\":";
      AppendJsonNumber(out, c.min);
      out += ",\"max\":";
      AppendJsonNumber(out, c.max);
    } else if (c.any && c.kind == ColumnKind::kDate) {
      out += ",\"min\":\"" + FormatDateTime(c.min_date) + "\",\"max\":\"" +
             FormatDateTime(c.max_date) + "\"";
    } else {
      out += ",\"min\":null,\"max\":null";
    }
    out += "}";
  }
  out += "]";
  // The failure comes last and only when there is one; what was decided and counted before it is
  // still written in full.
  if (info.result.failure != RealTableFailure::kNone) {
    out += ",\"failure\":";
    AppendJsonString(out, RealTableFailureText(info.result));
  }
  return out + "}\n";
}

}  // namespace vamro
