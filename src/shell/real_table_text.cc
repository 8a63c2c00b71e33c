#include "shell/real_table_text.h"

#include <string_view>

#include "util/charset.h"

namespace vamro {
namespace {

// Danish, code page 865 (\u00e6 \x91, \u00f8 \x9b, \u00e5 \x86).
const char* DelimiterText(DelimiterChoice d) {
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
  return n.names_given ? "ingen overskrift, navnene er givet"
                       : "ingen overskrift (kolonnerne hedder V1, V2, ...)";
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
      if (p.out_of_range)
        out +=
            " uden for omr\x86"
            "det";
    }
  }
  if (tally.count > tally.first.size()) out += ", ...";
  return out + ")";
}

std::string Count(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::vector<std::string> RealTableNoticeLines(const RealTableResult& result) {
  // The dialect in one line: what was found, and the header.
  std::vector<std::string> found;
  for (const RealTableNotice& n : result.notices) {
    switch (n.kind) {
      case NoticeKind::kEncoding:
        if (n.found && n.encoding != TextEncoding::kAscii)
          found.push_back("tegns\x91t " + std::string(TextEncodingName(n.encoding)));
        break;
      case NoticeKind::kSeparatorLine: {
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
        if (n.found) found.push_back(std::string("tusindtalsskilletegn ") + ThousandsText(n.thousands));
        break;
      case NoticeKind::kHeader: found.push_back(HeaderText(n)); break;
      default: break;
    }
  }
  std::vector<std::string> lines;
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

std::string RealTableFailureText(const RealTableResult& r) {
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
             "interpolate eller skip-row)";
    case RealTableFailure::kInvalidCells:
      return Count(r.tally.count, "ugyldig celle", "ugyldige celler") + Places(r.tally, true) +
             " (--skip-invalid-rows udelader r\x91kkerne)";
    case RealTableFailure::kNoValues:
      return "kolonnen " + r.text + " har ingen v\x91rdier at udfylde de manglende fra";
    case RealTableFailure::kGapTooLong:
      return at + "for mange r\x91kker i tr\x91k med manglende celler til --missing";
    case RealTableFailure::kTooManyRows:
      return std::to_string(r.count) +
             " r\x91kker; en VamroII-tabel rummer h\x9bjst 65535 punkter (--rows F:S v\x91lger "
             "et udsnit)";
    case RealTableFailure::kNamesTooLong:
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
      return (r.line != 0 ? at : std::string()) + "ingen datar\x91kker under overskriften";
    case RealTableFailure::kNoRowsLeft: {
      std::string why;
      if (r.count != 0) why += Count(r.count, "med ugyldige celler", "med ugyldige celler");
      if (r.total != 0) {
        if (!why.empty()) why += ", ";
        why += Count(r.total, "med manglende celler", "med manglende celler");
      }
      return "alle r\x91kker er udeladt (" + why + "); tabellen ville v\x91re tom";
    }
    case RealTableFailure::kNamesCount:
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
