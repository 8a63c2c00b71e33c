/*
 * Turns the program's parameters into CommandLineOptions, and makes the help text, usage line and
 * bash completion from the same table, kOptions. ParseCommandLine first splits the parameters with
 * Tokenize, then picks the command, refuses options that do not belong to it, runs the apply
 * function of the given options in the order given, and last checks combinations and operands.
 * Apply functions return an empty string for success or the message for a refusal. The command
 * must be stored before they run, since some of them judge a value by it. A new option normally
 * needs just a new row, but row order matters for queries and for the printed texts.
 */
#include "shell/command_options.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/files.h"
#include "shell/command_line_texts.h"
#include "shell/reading_options.h"
#include "tables/table_plot.h"
#include "util/number_text.h"

namespace vamro {
namespace {

namespace text = cli_text;

// ---------------------------------------------------------------------------------------
// The values of the options

struct DelimiterName {
  const char* option;  // as given to --delimiter
  char delimiter;
};
// The delimiters --to-ascii can write. "blank" and "space" are two names for one character; pipe
// is left out on purpose of the list, so it is refused for writing although reading a table
// accepts it.
constexpr DelimiterName kDelimiters[] = {
    {"blank", ' '}, {"space", ' '}, {"tab", '\t'}, {"comma", ','}, {"semicolon", ';'},
};

// The result ends in a blank, so a message text can be appended directly: 'abc' becomes the start
// of "'abc' er ikke et format ...".
std::string Quoted(const std::string& value) { return "'" + value + "' "; }

// One option with two meanings: for --to-table and --info it tells how to read a file, for
// --to-ascii what to write. It reads o.command, so it must not run before ParseCommandLine has set
// that.
std::string ApplyDelimiter(CommandLineOptions& o, const std::string& value) {
  if (o.command == Command::kToTable || o.command == Command::kInfo) {
    // These values select the blank rule and leave o.reading.delimiter as it was, so whoever reads
    // the table has to look at blank_rule before the delimiter in the request.
    if (value == "blank" || value == "space" || value == " ") {
      o.blank_rule = true;
      return {};
    }
    o.blank_rule = false;
    // A refused value returns before the dialect is touched.
    const std::string refused = ApplyTableDelimiter(o.reading, value);
    if (!refused.empty()) return refused;
    // The dialect keeps the delimiter too, for the checks of combinations.
    o.auto_delimiter = o.reading.delimiter == DelimiterChoice::kAuto;
    // Auto and whitespace have no single character and are kept as a blank. CheckCombinations
    // compares with ',' alone, so "-d auto -c" passes while "-d comma -c" is refused.
    switch (o.reading.delimiter) {
      case DelimiterChoice::kTab: o.dialect.delimiter = '\t'; break;
      case DelimiterChoice::kSemicolon: o.dialect.delimiter = ';'; break;
      case DelimiterChoice::kComma: o.dialect.delimiter = ','; break;
      case DelimiterChoice::kPipe: o.dialect.delimiter = '|'; break;
      case DelimiterChoice::kAuto:
      case DelimiterChoice::kWhitespace: o.dialect.delimiter = ' '; break;
    }
    return {};
  }
  if (value == "auto") {
    if (o.command != Command::kToTable) return text::kAutoOnlyToTable;
    o.auto_delimiter = true;
    return {};
  }
  for (const DelimiterName& n : kDelimiters) {
    // The character itself works as well as its name, so ";" and "semicolon" give the same result.
    // The size test keeps a longer value that merely begins with a delimiter from matching.
    if (value == n.option || (value.size() == 1 && value[0] == n.delimiter)) {
      o.dialect.delimiter = n.delimiter;
      return {};
    }
  }
  return Quoted(value) + text::kNotAWritingDelimiter;
}

// A reading option of --to-table, applied to the request.
template <std::string (*Apply)(RealTableRequest&, const std::string&)>
std::string Reading(CommandLineOptions& o, const std::string& value) {
  // The function is a template argument, not a captured value, so each instance is a plain
  // function that can stand in the apply column beside the captureless lambdas.
  return Apply(o.reading, value);
}

// The widths the column writer honours (a wider one counts as 255) and the decimals it can
// write in fixed form (from 39 on, every value is scientific).
constexpr std::int32_t kMaxFormatWidth = 255;
constexpr std::int32_t kMaxFormatDecimals = 38;

// True when each part given of a --format text (already known to be integer texts) lies in
// the range of the column writer.
bool FormatInRange(std::string_view value) {
  // The text is cut at the first colon and the width trimmed just as in ParseFormatOption; the two
  // must stay in step, or a text accepted there would be judged by other parts here.
  const std::size_t colon = value.find(':');
  std::string_view width_text = value.substr(0, colon);
  while (!width_text.empty() && width_text.back() == ' ') width_text.remove_suffix(1);
  const IntParse width = TextToInteger(width_text);
  // A width that does not parse is not judged: ParseFormatOption has already let through nothing
  // but blanks or an integer, so it was simply left out, as in ":3".
  if (width.error_pos == 0 && (width.value < 0 || width.value > kMaxFormatWidth)) return false;
  if (colon == std::string_view::npos) return true;
  const IntParse decimals = TextToInteger(value.substr(colon + 1));
  // "12:39" fails here, since 39 is above 38, while "12:" passes because its decimals were left
  // out.
  return decimals.error_pos != 0 || (decimals.value >= 0 && decimals.value <= kMaxFormatDecimals);
}

std::string ApplyFormat(CommandLineOptions& o, const std::string& value) {
  // Form comes before range so that each mistake gets its own message: "abc" is no format, "300:3"
  // is a format outside the range. In the second case o.format is already overwritten, which does
  // no harm because the error ends the parse.
  if (!ParseFormatOption(value, o.format)) return Quoted(value) + text::kNotAFormat;
  if (!FormatInRange(value)) return Quoted(value) + text::kFormatOutOfRange;
  // Set only for an accepted value. It tells a given format from none, where numbers are written
  // with the fewest digits that read back the same.
  o.has_format = true;
  return {};
}

// Accepts any text; the names themselves are not judged here. With "auto" the word is stored in
// names too, so auto_names has to be consulted before names is taken as a list.
std::string ApplyNames(CommandLineOptions& o, const std::string& value) {
  o.has_names = true;
  o.auto_names = value == "auto";
  o.names = value;
  return {};
}

// "index" sets the flag and empties plot_x; other texts, "first" among them, are stored as given.
// A variable that does not exist cannot be noticed here, because no table has been read yet.
std::string ApplyAxis(CommandLineOptions& o, const std::string& value) {
  if (value.empty()) return Quoted(value) + text::kNotAnAxis;
  o.plot_by_index = value == "index";
  o.plot_x = value == "index" ? std::string() : value;
  return {};
}

// WIDTHxHEIGHT in pixels, each inside its bounds.
std::string ApplySize(CommandLineOptions& o, const std::string& value) {
  // The cut is at the first x of either case, so "800X200" gives 800 and 200. A second x ends up
  // in the height, which then is no integer.
  const std::size_t x = value.find_first_of("xX");
  if (x != std::string::npos) {
    const IntParse w = TextToInteger(value.substr(0, x));
    const IntParse h = TextToInteger(value.substr(x + 1));
    if (w.error_pos == 0 && h.error_pos == 0 && w.value >= kPlotMinWidth &&
        w.value <= kPlotMaxWidth && h.value >= kPlotMinHeight && h.value <= kPlotMaxHeight) {
      // Both sizes are stored together, after all four bounds have held, so a refused value leaves
      // the defaults in place.
      o.plot_width = w.value;
      o.plot_height = h.value;
      return {};
    }
  }
  return Quoted(value) + text::kNotASize;
}

std::string ApplyCompletion(CommandLineOptions& o, const std::string& value) {
  if (value != "bash") return Quoted(value) + text::kNotAShell;
  o.completion_shell = value;
  return {};
}

// ---------------------------------------------------------------------------------------
// The table

// The options of how a real table is read: --to-table, and --info on a text table.
constexpr unsigned kForReading = kForToTable | kForInfo;

// clang-format off
constexpr OptionRow kOptions[] = {
    {.long_name = "to-table", .short_name = 't', .command = Command::kToTable,
     .commands = kForToTable, .operands = "FIL...",
     .help = "ASCII-tabelfiler til VamroII-tabeller (.DEF og .TAB)"},
    {.long_name = "to-ascii", .short_name = 'a', .command = Command::kToAscii,
     .commands = kForToAscii, .operands = "NAVN...",
     .help = "VamroII-tabeller (datafil, definitionsfil eller f\x91lles\n"
             "navn) til ASCII-tabelfiler (.TXT)"},
    {.long_name = "models", .short_name = 'm', .command = Command::kModels,
     .commands = kForModels, .operands = "M\x9dNSTER...",
     .help = "VamroI-modeller, der passer til M\x9dNSTER, til VamroII"},
    {.long_name = "info", .short_name = 'i', .command = Command::kInfo,
     .commands = kForInfo, .operands = "NAVN...",
     .help = "antal, variabler og v\x91rdier i VamroII-tabeller; for en\n"
             "anden fil, hvad --to-table ville l\x91se (intet skrives)"},
    {.long_name = "plot", .command = Command::kPlot, .commands = kForPlot,
     .operands = "NAVN...", .beside = kForToTable,
     .help = "VamroII-tabeller tegnet som SVG-billeder (NAVN.svg), en\n"
             "kurve pr. variabel; sammen med --to-table tegnes de\n"
             "tabeller, der skrives"},

    {.long_name = "settings", .short_name = 's', .commands = kForConversions,
     .value = ValueKind::kText, .value_name = "NAVN",
     .help = "indstillingsfilen NAVN.SET, eller NAVN, n\x86r det ender\n"
             "p\x86 .SET (ellers VAMROII.SET, hvis den findes)",
     .apply = [](CommandLineOptions& o, const std::string& v) {
       // The name is kept as given. The flag is separate so that a settings file asked for by name
       // can be told from the default one.
       o.settings = v;
       o.has_settings = true;
       return std::string();
     }},
    {.long_name = "names", .short_name = 'n', .commands = kForReading,
     .value = ValueKind::kText, .value_name = "LISTE",
     .help = "variabelnavne (i stedet for overskriftens, eller hvis\n"
             "f\x9brste linje er en r\x91kke); auto giver V1, V2, ...",
     .apply = ApplyNames},
    {.long_name = "delimiter", .short_name = 'd', .commands = kForReading | kForToAscii,
     .value = ValueKind::kChoice, .value_name = "T",
     .choices = "blank tab comma semicolon pipe whitespace auto",
     .help = "skilletegn i ASCII-filen: blank, tab, comma, semicolon,\n"
             "pipe (|), whitespace eller auto (v\x91lges ud fra\n"
             "hvordan filens linjer passer sammen); --to-ascii\n"
             "skriver blank, tab, comma eller semicolon",
     .apply = ApplyDelimiter},
    {.long_name = "decimal-comma", .short_name = 'c', .commands = kForReading | kForToAscii,
     .help = "decimalkomma (som --decimal comma)",
     .apply = [](CommandLineOptions& o, const std::string&) {
       // Both fields are needed: the dialect serves --to-ascii and the combination check, the
       // request serves the reading of a table.
       o.dialect.decimal_comma = true;
       o.reading.decimal = DecimalChoice::kComma;
       return std::string();
     }},
    {.long_name = "decimal", .commands = kForReading,
     .value = ValueKind::kChoice, .value_name = "D",
     .choices = ChoiceNames<kDecimalChoices>::kText.data(),
     .help = "decimaltegnet: auto (findes ud fra tallene), point\neller comma",
     .apply = [](CommandLineOptions& o, const std::string& v) {
       // The dialect follows the request, so when --decimal-comma and --decimal are both given the
       // later one decides: "-c --decimal point" ends with a point, the reverse order with a
       // comma.
       std::string refused = ApplyDecimal(o.reading, v);
       o.dialect.decimal_comma = o.reading.decimal == DecimalChoice::kComma;
       return refused;
     }},
    {.long_name = "thousands", .commands = kForReading,
     .value = ValueKind::kChoice, .value_name = "T",
     .choices = ChoiceNames<kThousandsChoices>::kText.data(),
     .help = "tusindtalsskilletegn: auto, none, ., , eller space",
     .apply = Reading<ApplyThousands>},
    {.long_name = "utf8", .short_name = 'u', .commands = kForReading | kForToAscii,
     .help = "ASCII-filen er i UTF-8 (som --encoding utf8)",
     .apply = [](CommandLineOptions& o, const std::string&) {
       // Stored twice for the same reason as the decimal comma: --to-ascii goes by the dialect,
       // the reading of a table by the request.
       o.dialect.utf8 = true;
       o.reading.encoding = EncodingChoice::kUtf8;
       return std::string();
     }},
    {.long_name = "encoding", .commands = kForReading,
     .value = ValueKind::kChoice, .value_name = "KODE",
     .choices = ChoiceNames<kEncodingChoices>::kText.data(),
     .help = "tegns\x91ttet i ASCII-filen: auto (findes ud fra\n"
             "filen), utf8, cp1252, latin1, cp865 eller utf16",
     .apply = Reading<ApplyEncoding>},
    {.long_name = "comment", .commands = kForReading,
     .value = ValueKind::kText, .value_name = "TEGN",
     .help = "linjer, der begynder med TEGN, er kommentarer\n"
             "(standard #; none: ingen)",
     .apply = Reading<ApplyComment>},
    {.long_name = "columns", .commands = kForReading | kForPlot,
     .value = ValueKind::kText, .value_name = "LISTE",
     .help = "kolonnerne i tabellen (med --plot: variablerne, der\n"
             "tegnes), i denne orden: navne eller numre (1 er den\n"
             "f\x9brste), intervaller som 2-5",
     .apply = Reading<ApplyColumns>},
    {.long_name = "missing", .commands = kForReading,
     .value = ValueKind::kChoice, .value_name = "M",
     .choices = ChoiceNames<kMissingChoices>::kText.data(),
     .help = "manglende celler: error (standard), zero, previous,\n"
             "interpolate eller skip-row",
     .apply = Reading<ApplyMissing>},
    {.long_name = "skip-lines", .commands = kForReading,
     .value = ValueKind::kText, .value_name = "N",
     .help = "spring filens N f\x9brste linjer over (ellers findes\n"
             "linjerne f\x9br tabellen ud fra filen)",
     .apply = Reading<ApplySkipLines>},
    {.long_name = "skip-invalid-rows", .commands = kForReading,
     .help = "udelad r\x91kker med ugyldige celler (ellers en fejl)",
     .apply = [](CommandLineOptions& o, const std::string&) {
       o.reading.skip_invalid_rows = true;
       return std::string();
     }},
    {.long_name = "rows", .commands = kForReading,
     .value = ValueKind::kText, .value_name = "F:S",
     .help = "kun datar\x91kkerne F til S (den f\x9brste er 1)",
     .apply = Reading<ApplyRows>},
    {.long_name = "split", .commands = kForToTable,
     .help = "del en tabel, hvis navne ikke kan st\x86 p\x86 \x82n linje,\n"
             "i NAVN_1, NAVN_2, ... med den f\x9brste kolonne i hver",
     .apply = [](CommandLineOptions& o, const std::string&) {
       o.reading.split = true;
       return std::string();
     }},
    {.long_name = "date-format", .commands = kForReading | kForPlot,
     .value = ValueKind::kText, .value_name = "FORMAT",
     .help = "datoernes form som strftime (f.eks. %d.%m.%Y %H:%M)",
     .apply = [](CommandLineOptions& o, const std::string& v) {
       // Kept as text and not checked here, so the parser accepts any format string.
       o.reading.date_format = v;
       return std::string();
     }},
    {.long_name = "time-unit", .commands = kForReading | kForPlot,
     .value = ValueKind::kChoice, .value_name = "ENHED",
     .choices = ChoiceNames<kTimeUnitChoices>::kText.data(),
     .help = "datoer som days (standard), hours, minutes eller\nseconds",
     .apply = Reading<ApplyTimeUnit>},
    {.long_name = "time-origin", .commands = kForReading | kForPlot,
     .value = ValueKind::kText, .value_name = "DATO",
     .help = "datoer regnes fra DATO (ellers fra kolonnens\nf\x9brste dato); med --plot NAVN "
             "tegnes den vandrette\nakse som datoer fra DATO i enheden fra --time-unit",
     .apply = [](CommandLineOptions& o, const std::string& v) {
       o.reading.time_origin = v;
       return std::string();
     }},
    {.long_name = "strict", .commands = kForToTable,
     .help = "en r\x91kke, der mister v\x91rdier, er en fejl for filen",
     .apply = [](CommandLineOptions& o, const std::string&) {
       o.strict = true;
       return std::string();
     }},
    {.long_name = "output-dir", .short_name = 'o',
     .commands = kForToTable | kForToAscii | kForPlot,
     .value = ValueKind::kDirectory, .value_name = "MAPPE",
     .help = "skriv uddata i MAPPE i stedet for ved siden af inddata\n"
             "(- er standarduddata, som --stdout)",
     .apply = [](CommandLineOptions& o, const std::string& v) {
       // An empty directory would be taken for the option not being given, as an empty output_dir
       // means beside the input.
       if (v.empty()) return std::string(text::kMissingValue);
       if (v == "-") {
         // Relies on o.command being set already. For "-" the directory stays empty, so "-o -"
         // together with --stdout is no conflict in CheckCombinations.
         if (o.command != Command::kToAscii) return std::string(text::kStdoutOnlyToAscii);
         o.to_stdout = true;
         return std::string();
       }
       o.output_dir = v;
       return std::string();
     }},
    {.long_name = "output-name", .commands = kForToTable,
     .value = ValueKind::kText, .value_name = "NAVN",
     .help = "uddata hedder NAVN.DEF og NAVN.TAB (kun \x82n fil; kr\x91ves\n"
             "for -, standardinddata, og for et r\x9br eller en enhed)",
     .apply = [](CommandLineOptions& o, const std::string& v) {
       // CheckCombinations reads an empty output_name as not given, so an empty value has to be
       // refused here.
       if (v.empty()) return std::string(text::kMissingValue);
       o.output_name = v;
       return std::string();
     }},
    {.long_name = "stdout", .commands = kForToAscii,
     .help = "skriv ASCII-tabellerne til standarduddata, den ene\n"
             "efter den anden",
     .apply = [](CommandLineOptions& o, const std::string&) {
       o.to_stdout = true;
       return std::string();
     }},
    {.long_name = "format", .short_name = 'f', .commands = kForToAscii,
     .value = ValueKind::kText, .value_name = "B:D",
     .help = "bredde og decimaler, som svaret p\x86 \"Hvilket format ?\"\n"
             "(bredde 0 til 255, decimaler 0 til 38; uden --format:\n"
             "hvert tal med de f\x91rreste cifre, der l\x91ses tilbage\n"
             "til de samme seks byte)",
     .apply = ApplyFormat},
    {.long_name = "x", .commands = kForPlot,
     .value = ValueKind::kChoice, .value_name = "AKSE", .choices = "first index",
     .help = "den vandrette akse i billederne: first (den f\x9brste\n"
             "variabel), index (punktnummeret) eller en variabel ved\n"
             "navn eller nummer; standard: den f\x9brste variabel, n\x86r\n"
             "den kun g\x86r \x82n vej, ellers punktnummeret",
     .apply = ApplyAxis},
    {.long_name = "log", .commands = kForPlot,
     .help = "de lodrette akser logaritmiske (en kurve med v\x91rdier\n"
             "p\x86 0 eller derunder tegnes line\x91rt og siger det)",
     .apply = [](CommandLineOptions& o, const std::string&) {
       o.plot_log = true;
       return std::string();
     }},
    {.long_name = "size", .commands = kForPlot,
     .value = ValueKind::kText, .value_name = "BxH",
     .help = "hver kurves tegneflade i punkter, f.eks. 800x200\n"
             "(standard 480x100; bredde 360-4000, h\x9bjde 40-2000)",
     .apply = ApplySize},
    {.long_name = "overlay", .commands = kForPlot,
     .help = "alle variabler i \x82n kurve med forklaring, i farver,\n"
             "der kan skelnes ogs\x86 ved farveblindhed",
     .apply = [](CommandLineOptions& o, const std::string&) {
       o.plot_overlay = true;
       return std::string();
     }},
    {.long_name = "library", .short_name = 'l', .commands = kForModels,
     .value = ValueKind::kDirectory, .value_name = "MAPPE", .required = true,
     .help = "VamroII-modelbiblioteket",
     .apply = [](CommandLineOptions& o, const std::string& v) {
       o.library = v;
       return std::string();
     }},
    {.long_name = "json", .commands = kForInfo,
     .help = "skriv --info som \x82t JSON-objekt pr. tabel (til scripts)",
     .apply = [](CommandLineOptions& o, const std::string&) {
       o.json = true;
       return std::string();
     }},
    {.long_name = "overwrite", .commands = kForToTable | kForToAscii | kForModels | kForPlot,
     .help = "erstat uddata, der findes i forvejen (ellers beholdes\n"
             "de, og filen fejler; en VamroII-model springes over)",
     .apply = [](CommandLineOptions& o, const std::string&) {
       o.overwrite = true;
       return std::string();
     }},
    {.long_name = "quiet", .short_name = 'q', .commands = kForConversions,
     .help = "ingen meddelelser, kun fejl",
     .apply = [](CommandLineOptions& o, const std::string&) {
       // --quiet and --verbose write the same field, so the later would silently win;
       // CheckCombinations refuses the pair for that reason.
       o.verbosity = Verbosity::kQuiet;
       return std::string();
     }},
    {.long_name = "verbose", .short_name = 'v', .commands = kForConversions,
     .help = "n\x91vn hver fil, der er skrevet, med dens st\x9brrelse",
     .apply = [](CommandLineOptions& o, const std::string&) {
       o.verbosity = Verbosity::kVerbose;
       return std::string();
     }},

    {.long_name = "help", .short_name = 'h', .command = Command::kHelp,
     .help = "vis denne tekst"},
    {.long_name = "version", .short_name = 'V', .command = Command::kVersion,
     .help = "vis navn og version"},
    {.long_name = "completion", .command = Command::kCompletion,
     .value = ValueKind::kChoice, .value_name = "SKAL", .choices = "bash",
     .help = "skriv skallens fuldf\x9brelse af tilvalg og filnavne\n(bash)",
     .apply = ApplyCompletion},
};
// clang-format on

bool IsConversion(const OptionRow& row) { return row.command != Command::kNone && row.commands; }

// --help, --version and --completion: each stands alone, whatever else is given.
bool IsProgramQuery(const OptionRow& row) {
  // Rows with a command fall into two groups by their commands bits: conversions have some,
  // queries have none. A new query must leave the bits at zero, or it would be parsed and listed
  // as a conversion.
  return row.command != Command::kNone && row.commands == 0;
}

// The option bits that belong to a command, taken from its own row. Queries and kNone give 0,
// which matches no option.
unsigned CommandBits(Command c) {
  for (const OptionRow& row : kOptions) {
    if (row.command == c && IsConversion(row)) return row.commands;
  }
  return 0;
}

std::string LongForm(const OptionRow& row) { return std::string("--") + row.long_name; }

const OptionRow* FindShort(char c) {
  for (const OptionRow& row : kOptions) {
    // A short name of 0 means the row has none; without the first test a NUL character would match
    // such a row. Case matters: -v is --verbose, -V is --version.
    if (row.short_name != 0 && row.short_name == c) return &row;
  }
  return nullptr;
}

// The row of a long name or of an unambiguous prefix of one. `error` is set when no row fits.
const OptionRow* FindLong(std::string_view name, std::string& error) {
  const OptionRow* found = nullptr;
  std::string candidates;
  for (const OptionRow& row : kOptions) {
    const std::string_view long_name = row.long_name;
    // An exact name wins over prefixes. "decimal" is also the beginning of "decimal-comma", which
    // stands earlier in the table, so the search must go on after a prefix match. An error set on
    // the way is of no interest when a row is returned.
    if (long_name == name) return &row;
    // The name is empty for a parameter such as "--=x"; an empty prefix would match the whole
    // table, so it is left to end as unknown.
    if (!name.empty() && long_name.substr(0, name.size()) == name) {
      candidates += (found == nullptr ? "" : ", ") + LongForm(row);
      // Rewritten at each further match, so the message lists them all: "--output" gives
      // "(--output-dir, --output-name)".
      if (found != nullptr) error = std::string(text::kAmbiguous) + " (" + candidates + ")";
      found = found == nullptr ? &row : found;
    }
  }
  // Ambiguity is decided after the loop, when no later row can be an exact match any more.
  if (!error.empty()) return nullptr;
  if (found == nullptr) error = text::kUnknownOption;
  return found;
}

// ---------------------------------------------------------------------------------------
// Parsing

// One option as given: its row, the form shown in messages, and its value.
struct GivenOption {
  // Points into the static table, so two given options are the same option exactly when these
  // pointers are equal, whether written short or long.
  const OptionRow* row;
  // The short form as typed, or the full long name even when a prefix was typed.
  std::string form;
  std::string value;
};

// The parameters after splitting, options and operands each in the order given. The lists may be
// half filled when error is set, so error has to be looked at first.
struct Tokens {
  std::vector<GivenOption> options;
  std::vector<std::string> operands;
  std::string error;  // the first mistake, "" for none
};

// Splits the parameters into options with their values and operands; no option's value is
// judged here.
Tokens Tokenize(const std::vector<std::string>& args) {
  Tokens t;
  const auto fail = [&t](const std::string& form, const char* what) {
    t.error = form + ": " + what;
    return t;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      // Everything behind "--" is copied unread, so names like "--b.txt" and "-c" can be given as
      // files.
      t.operands.insert(t.operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        args.end());
      break;
    }
    // An empty parameter and a lone "-" count as operands; "-" stands for standard input with
    // --to-table.
    if (a.size() < 2 || a[0] != '-') {
      t.operands.push_back(a);
      continue;
    }
    if (a[1] == '-') {
      // The first "=" separates, so a value may hold more of them. For "--delimiter=semicolon" it
      // is at index 11, and the name is the 9 characters from index 2.
      const std::size_t eq = a.find('=');
      const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      std::string error;
      const OptionRow* row = FindLong(name, error);
      if (row == nullptr) {
        // The name is shown as typed, since there is no row whose long name could be shown.
        t.error = "--" + name + ": " + error;
        return t;
      }
      const std::string form = LongForm(*row);
      if (row->value == ValueKind::kNone) {
        if (eq != std::string::npos) return fail(form, text::kTakesNoValue);
        t.options.push_back({row, form, {}});
      } else if (eq != std::string::npos) {
        // "--names=" gives an empty value and is no mistake at this stage; the apply function
        // decides whether empty will do.
        t.options.push_back({row, form, a.substr(eq + 1)});
      } else if (i + 1 < args.size()) {
        // The next parameter is taken whatever it begins with, so negative numbers and a lone "-"
        // can be values. Advancing i keeps it from being read again as an option or operand.
        t.options.push_back({row, form, args[++i]});
      } else {
        return fail(form, text::kMissingValue);
      }
      continue;
    }
    // A bundle of short options; the first that takes a value takes the rest of the bundle,
    // or else the next parameter.
    for (std::size_t k = 1; k < a.size(); ++k) {
      const std::string form = std::string("-") + a[k];
      const OptionRow* row = FindShort(a[k]);
      if (row == nullptr) return fail(form, text::kUnknownOption);
      if (row->value == ValueKind::kNone) {
        t.options.push_back({row, form, {}});
        continue;
      }
      if (k + 1 < a.size()) {
        // An "=" is not dropped in the short form: "-d=x" gives the value "=x".
        t.options.push_back({row, form, a.substr(k + 1)});
      } else if (i + 1 < args.size()) {
        t.options.push_back({row, form, args[++i]});
      } else {
        return fail(form, text::kMissingValue);
      }
      break;
    }
  }
  return t;
}

// The mistakes that only show once every option is known.
std::string CheckCombinations(const CommandLineOptions& o, const std::vector<GivenOption>& given) {
  // Checked after all options are applied, so the order in which the two were given makes no
  // difference.
  if (o.dialect.decimal_comma && o.dialect.delimiter == ',') {
    return "--decimal-comma: " + std::string(text::kCommaAndDecimalComma);
  }
  const GivenOption* quiet = nullptr;
  for (const GivenOption& g : given) {
    const std::string_view name = g.row->long_name;
    if (name != "quiet" && name != "verbose") continue;
    // Holds whichever of the two came last. Repeating the same one is accepted, and the comparison
    // is by row, so "-q --quiet" counts as a repeat.
    if (quiet != nullptr && quiet->row != g.row) {
      return g.form + ": " + text::kTwoCommands + " " + quiet->form;
    }
    quiet = &g;
  }
  for (const OptionRow& row : kOptions) {
    // Required options count only for the command chosen: "--models A*" fails with "--library
    // mangler", while --to-table does not ask for it.
    if (!row.required || (row.commands & CommandBits(o.command)) == 0) continue;
    bool present = false;
    for (const GivenOption& g : given) present |= g.row == &row;
    if (!present) return LongForm(row) + " " + text::kIsMissing;
  }
  if (o.to_stdout && !o.output_dir.empty()) {
    return "--output-dir: " + std::string(text::kTwoCommands) + " --stdout";
  }
  if (o.files.empty()) return o.command == Command::kModels ? text::kNoPatterns : text::kNoFiles;
  // One output name cannot serve several inputs. The count is of operands as they were given.
  if (!o.output_name.empty() && o.files.size() > 1) {
    return "--output-name: " + std::string(text::kOneFileOnly);
  }
  if (o.command == Command::kToTable) {
    for (const std::string& file : o.files) {
      if (file != "-") continue;
      // Standard input has no file name to derive the output names from. Tokenize does not tell
      // how an operand was given, so a "-" behind "--" is treated alike.
      if (o.output_name.empty()) return "-: " + std::string(text::kStdinNeedsName);
    }
  }
  return {};
}

// An error position of 0 means that the whole text was read as an integer.
bool IsIntegerText(std::string_view s) { return TextToInteger(s).error_pos == 0; }

// True for an empty text too. Only blanks count, so a tab makes it false.
bool AllBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// ---------------------------------------------------------------------------------------
// Help

constexpr std::size_t kHelpColumn = 24;  // where the help texts begin
constexpr std::size_t kHelpWidth = 79;   // the widest line of the synopsis

// "-t, --to-table" or "    --strict", with the value's name.
std::string OptionLabel(const OptionRow& row) {
  // Four blanks take the place of "-t, ", so the long names line up whether or not there is a
  // short one.
  std::string label = row.short_name != 0 ? std::string("-") + row.short_name + ", " : "    ";
  label += LongForm(row);
  if (row.value_name != nullptr) label += std::string(" ") + row.value_name;
  return label;
}

void AppendHelpRow(std::string& out, const OptionRow& row) {
  std::string line = "  " + OptionLabel(row);
  // At least two blanks must separate label and help. "  -t, --to-table" is 16 long and fits; "
  // --skip-invalid-rows" is 25 and gets a line of its own, with the help starting below it.
  // Lengths in bytes equal columns because the texts are in a code page with one byte per letter.
  if (line.size() + 2 > kHelpColumn) {
    out += line + "\n";
    line.clear();
  }
  line.resize(kHelpColumn, ' ');
  std::string_view help = row.help;
  for (;;) {
    // Line breaks in a row's help text are its own; each further line is indented to the help
    // column, and nothing is wrapped here, so a long line in the table stays long.
    const std::size_t end = help.find('\n');
    out += line;
    out += help.substr(0, end);
    out += "\n";
    if (end == std::string_view::npos) break;
    help.remove_prefix(end + 1);
    line.assign(kHelpColumn, ' ');
  }
}

// "  vamrokonv [-s NAVN] --to-table [--names LISTE] ... FIL...", wrapped below the command.
std::string Synopsis(const OptionRow& command) {
  // The line is built as whole words first and wrapped afterwards. The order is: options common to
  // the conversions, the command, its own options, a command that may join it, the operands.
  std::vector<std::string> words;
  const auto word = [](const OptionRow& row) {
    std::string w = LongForm(row);
    if (row.value_name != nullptr) w += std::string(" ") + row.value_name;
    // Square brackets mark what may be left out, so --library stands without them.
    return row.required ? w : "[" + w + "]";
  };
  for (const OptionRow& row : kOptions) {
    if (row.command == Command::kNone && (row.commands & command.commands) != 0 &&
        (row.commands & kForConversions) == kForConversions) {
      words.push_back(word(row));
    }
  }
  words.push_back(LongForm(command));
  for (const OptionRow& row : kOptions) {
    if (row.command == Command::kNone && (row.commands & command.commands) != 0 &&
        (row.commands & kForConversions) != kForConversions) {
      words.push_back(word(row));
    }
  }
  // A command that may join this one (--plot beside --to-table).
  for (const OptionRow& row : kOptions) {
    if (IsConversion(row) && (row.beside & command.commands) != 0)
      words.push_back("[" + LongForm(row) + "]");
  }
  words.emplace_back(command.operands);
  const std::string indent(12, ' ');
  std::string out;
  std::string line = std::string("  ") + text::kProgram;
  for (const std::string& w : words) {
    // The extra 1 is the blank before the word. Option and value name form one word, so "[--names
    // LISTE]" is not split across lines.
    if (line.size() + 1 + w.size() > kHelpWidth) {
      out += line + "\n";
      line = indent + w;
    } else {
      line += " " + w;
    }
  }
  return out + line + "\n";
}

// ---------------------------------------------------------------------------------------
// Completion

std::string ShortForm(const OptionRow& row) { return std::string("-") + row.short_name; }

// "--names|-n" for a case pattern.
std::string CasePattern(const OptionRow& row) {
  std::string p = LongForm(row);
  if (row.short_name != 0) p += "|" + ShortForm(row);
  return p;
}

// The long options that stand with the conversion of `bits` (every option for 0).
std::string LongOptionWords(unsigned bits) {
  std::string words;
  for (const OptionRow& row : kOptions) {
    // Queries have no bits and are therefore offered with each command. The beside test adds
    // --plot to the words for --to-table.
    if (bits != 0 && row.commands != 0 && (row.commands & bits) == 0 && (row.beside & bits) == 0)
      continue;
    if (!words.empty()) words += ' ';
    words += LongForm(row);
    // The "=" tells the script that a value follows; it then suppresses the blank that bash would
    // add after the word.
    if (row.value != ValueKind::kNone) words += '=';
  }
  return words;
}

// Writes the script from the table, so new options are completed without further work. The script
// first completes the value of the option before the cursor, then option names that suit the
// command already typed, and otherwise file names.
std::string BashCompletion() {
  std::string s =
      "# bash completion for vamrokonv; made by 'vamrokonv --completion bash'.\n"
      "_vamrokonv() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "  # \"--name=value\" arrives as three words: --name, = and the value.\n"
      "  if [[ $cur == = ]]; then\n"
      "    cur=\n"
      "  elif [[ $prev == = ]]; then\n"
      "    prev=${COMP_WORDS[COMP_CWORD-2]}\n"
      "  fi\n"
      "  case $prev in\n";
  for (const OptionRow& row : kOptions) {
    std::string action;
    switch (row.value) {
      // Continues the loop over the rows, not just the switch: an option without a value gets no
      // branch, and what follows it is completed as usual.
      case ValueKind::kNone: continue;
      // Free text has nothing to offer; the empty reply also keeps file names from being
      // suggested.
      case ValueKind::kText: action = "COMPREPLY=()"; break;
      case ValueKind::kChoice:
        // The choices are put between single quotes and split at blanks by the shell, so they must
        // be separated by blanks and hold no single quote. A kChoice row must have choices, since
        // a null pointer cannot be appended.
        action = std::string("COMPREPLY=($(compgen -W '") + row.choices + "' -- \"$cur\"))";
        break;
      // One offer a line: a name with a blank (or a "*") stays one offer.
      case ValueKind::kFile: action = "mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")"; break;
      case ValueKind::kDirectory:
        action = "mapfile -t COMPREPLY < <(compgen -d -- \"$cur\")";
        break;
    }
    s += "    " + CasePattern(row) + ") " + action + "; return ;;\n";
  }
  // The word list starts with the options of the whole table and is narrowed below. The loop skips
  // the program name and the word at the cursor.
  s +=
      "  esac\n"
      "  local word words='" +
      LongOptionWords(0) +
      "'\n"
      "  for word in \"${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do\n"
      "    case $word in\n";
  for (const OptionRow& row : kOptions) {
    if (!IsConversion(row)) continue;
    // A later command on the line replaces the words of an earlier one, so the last one before the
    // cursor decides what is offered.
    s += "      " + CasePattern(row) + ") words='" + LongOptionWords(row.commands) + "' ;;\n";
  }
  s +=
      "    esac\n"
      "  done\n"
      "  if [[ $cur == -* ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
      "    [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null\n"
      "  else\n"
      "    mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
      "  fi\n"
      "}\n"
      "complete -o filenames -F _vamrokonv vamrokonv\n";
  return s;
}

}  // namespace

// The view refers to the static table and stays valid for as long as the program runs.
std::span<const OptionRow> OptionTable() { return kOptions; }

// Decides between the two programs before anything is parsed. A dash anywhere among several
// parameters is enough; with a single parameter such as "-NAME" the answer depends on whether
// "-NAME.SET" exists.
bool WantsCommandLine(const std::vector<std::string>& args) {
  bool dashed = false;
  for (const std::string& a : args) dashed |= !a.empty() && a[0] == '-';
  if (!dashed) return false;  // a settings file's name, and parameters it ignores
  if (args.size() > 1) return true;
  // There is exactly one parameter here: an empty list has no dash and has already returned.
  const std::string& only = args.front();
  if (only.rfind("--", 0) == 0) return true;
  FileId id;
  // Only whether the file is found counts; the id itself is not used.
  return !GetFileId(only + ".SET", id);
}

// True when a parameter holds a '"' with more text behind it: under the Windows rules, one
// that swallowed the next parameter.
bool SwallowedByAQuote(std::string_view value) {
  // Looks at the first quote. One at the very end, as in a,b", has swallowed nothing and passes.
  const std::size_t quote = value.find('"');
  return quote != std::string_view::npos && quote + 1 < value.size();
}

// Stops at the first mistake and returns its message, so the order of the stages decides which of
// several is reported. After a failure the options may be partly filled and are not to be used
// unless ok is true.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, bool windows_parameters) {
  ParsedCommandLine parsed;
  CommandLineOptions& o = parsed.options;
  const auto fail = [&parsed](std::string error) {
    parsed.ok = false;
    parsed.error = std::move(error);
    return parsed;
  };
  Tokens t = Tokenize(args);
  // Splitting errors come before queries, so --help beside an unknown option is still a usage
  // error.
  if (!t.error.empty()) return fail(t.error);
  // Done before the command is chosen, because the swallowed text may have held the command or the
  // files, and a complaint about those would hide the real cause.
  if (windows_parameters) {
    for (const GivenOption& g : t.options) {
      if (SwallowedByAQuote(g.value)) {
        return fail(g.form + ": " + Quoted(g.value) + text::kSwallowedQuote);
      }
    }
    for (const std::string& operand : t.operands) {
      if (SwallowedByAQuote(operand)) return fail(Quoted(operand) + text::kSwallowedQuote);
    }
  }

  // The command: a query (--help before --version before --completion) wins over the rest.
  const GivenOption* command = nullptr;
  const GivenOption* joined = nullptr;  // a command beside `command` (--plot beside --to-table)
  const GivenOption* query = nullptr;
  for (const GivenOption& g : t.options) {
    if (IsProgramQuery(*g.row)) {
      // The rows lie in one array, so the lower address is the earlier row: "--version --help"
      // shows the help. Moving these rows in the table changes which query wins.
      if (query == nullptr || g.row < query->row) query = &g;
    } else if (g.row->command != Command::kNone) {
      // The same command given twice is accepted.
      if (command == nullptr || command->row == g.row) {
        command = &g;
      } else if ((g.row->beside & command->row->commands) != 0 &&
                 (joined == nullptr || joined->row == g.row)) {
        joined = &g;
      } else if ((command->row->beside & g.row->commands) != 0 && joined == nullptr) {
        // The joining command came first, as in "--plot --to-table x". The two change places, so
        // the result is the same as for the other order: command is --to-table, joined is --plot.
        joined = command;
        command = &g;
      } else {
        return fail(g.form + ": " + text::kTwoCommands + " " + command->form);
      }
    }
  }
  // A query returns before the checks of command, duplicates and operands, so "--to-table --help"
  // needs no file.
  if (query != nullptr) {
    o.command = query->row->command;
    if (query->row->apply != nullptr) {
      const std::string error = query->row->apply(o, query->value);
      if (!error.empty()) return fail(query->form + ": " + error);
    }
    parsed.ok = true;
    return parsed;
  }
  if (command == nullptr) return fail(text::kNoCommand);
  // Must come before the apply functions below, which read it.
  o.command = command->row->command;
  o.plot =
      o.command == Command::kPlot || (joined != nullptr && joined->row->command == Command::kPlot);

  // The options of a joined command stand with the conversion too.
  const unsigned bits = CommandBits(o.command) | (joined != nullptr ? joined->row->commands : 0);
  for (const GivenOption& g : t.options) {
    if ((g.row->commands & bits) == 0) {
      // Names the main command in its long form, for example "--strict: hører ikke til
      // --to-ascii".
      return fail(g.form + ": " + text::kNotForCommand + " " + LongForm(*command->row));
    }
  }
  for (std::size_t i = 0; i < t.options.size(); ++i) {
    const GivenOption& g = t.options[i];
    // A repeated flag changes nothing and is let through. Options with a value are refused, as one
    // of the two values would be lost; rows are compared, so "-n a --names b" is found.
    if (g.row->value == ValueKind::kNone) continue;
    for (std::size_t k = 0; k < i; ++k) {
      if (t.options[k].row == g.row) return fail(g.form + ": " + text::kGivenTwice);
    }
  }
  for (const GivenOption& g : t.options) {
    // Command rows have no apply function; their effect was handled above.
    if (g.row->apply == nullptr) continue;
    const std::string error = g.row->apply(o, g.value);
    if (!error.empty()) return fail(g.form + ": " + error);
  }
  // Operands are moved in before the combination check, which counts them. The options in t are
  // still needed there and stay.
  o.files = std::move(t.operands);
  if (std::string error = CheckCombinations(o, t.options); !error.empty()) return fail(error);
  parsed.ok = true;
  return parsed;
}

// Accepts the same texts as the interactive format question, but refuses bad ones instead of
// taking what can be read. Range is not checked here; ApplyFormat does that afterwards.
bool ParseFormatOption(std::string_view text, ColumnFormat& format) {
  const std::size_t colon = text.find(':');
  std::string_view width = text.substr(0, colon);
  while (!width.empty() && width.back() == ' ') width.remove_suffix(1);
  // A blank or empty width is allowed and leaves the default, so "" and ":3" are both formats.
  if (!AllBlank(width) && !IsIntegerText(width)) return false;
  if (colon != std::string_view::npos) {
    const std::string_view decimals = text.substr(colon + 1);
    // "12:" leaves the decimals open. Nothing is trimmed at the end, so "12:3 " is refused
    // although "12 : 3" passes.
    if (!decimals.empty() && !IsIntegerText(decimals)) return false;
  }
  // Gets the whole text, not the parts cut above. Being the last step, it leaves format unchanged
  // for a refused text.
  format = ParseFormatAnswer(text);
  return true;
}

// Gives "Brug: vamrokonv --to-table|--to-ascii|--models|--info|--plot [TILVALG]... FIL...", the
// commands in table order.
std::string UsageLine() {
  std::string commands;
  for (const OptionRow& row : kOptions) {
    if (!IsConversion(row)) continue;
    if (!commands.empty()) commands += '|';
    commands += LongForm(row);
  }
  return std::string(text::kUsageStart) + text::kProgram + " " + commands + text::kUsageRest;
}

// Joins fixed texts with parts made from the table, in code page 865 like the rest of the texts; a
// caller showing it elsewhere has to convert it.
std::string HelpText() {
  std::string out = text::kHelpUsage;
  out += text::kHelpInteractive;
  for (const OptionRow& row : kOptions) {
    if (IsConversion(row)) out += Synopsis(row);
  }
  std::string queries;
  for (const OptionRow& row : kOptions) {
    if (!IsProgramQuery(row)) continue;
    // The first query follows the program name after a blank, the others after a bar: " --help |
    // --version | --completion SKAL".
    queries += queries.empty() ? " " : " | ";
    queries += LongForm(row);
    if (row.value_name != nullptr) queries += std::string(" ") + row.value_name;
  }
  out += std::string("  ") + text::kProgram + queries + "\n\n";
  out += text::kHelpConversions;
  for (const OptionRow& row : kOptions) {
    if (IsConversion(row)) AppendHelpRow(out, row);
  }
  out += "\n";
  out += text::kHelpOptions;
  for (const OptionRow& row : kOptions) {
    // The opposite test of the loop above, so each row is described once; the queries end up among
    // the options.
    if (!IsConversion(row)) AppendHelpRow(out, row);
  }
  out += text::kHelpEnd;
  return out;
}

std::string CompletionScript(std::string_view shell) {
  // An unknown shell gives an empty script, not an error; ApplyCompletion has refused such names
  // earlier when the value came from the command line.
  return shell == "bash" ? BashCompletion() : std::string();
}

}  // namespace vamro
