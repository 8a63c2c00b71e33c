// Every Danish text of the command line, in code page 865 (æ \x91, ø \x9b, å \x86, Ø \x9d).
// The UTF-8 form stands beside each literal that holds one of them. The texts that the
// interactive program shows too are in shell/shared_texts.h.
#ifndef VAMRO_SHELL_COMMAND_LINE_TEXTS_H_
#define VAMRO_SHELL_COMMAND_LINE_TEXTS_H_

namespace vamro::cli_text {

inline constexpr char kProgram[] = "vamrokonv";

// Usage errors (exit status 2), each followed by kUsageHint.
inline constexpr char kUsageHint[] = "Brug 'vamrokonv --help' for at se tilvalgene.";
// "ukendt tilvalg"
inline constexpr char kUnknownOption[] = "ukendt tilvalg";
// "mangler en værdi"
inline constexpr char kMissingValue[] = "mangler en v\x91rdi";
// "tager ingen værdi"
inline constexpr char kTakesNoValue[] = "tager ingen v\x91rdi";
// "angiv en af --to-table, --to-ascii, --models, --info, --plot, --help og --version"
inline constexpr char kNoCommand[] =
    "angiv en af --to-table, --to-ascii, --models, --info, --plot, --help og --version";
// "kan ikke bruges sammen med"
inline constexpr char kTwoCommands[] = "kan ikke bruges sammen med";
// "hører ikke til"
inline constexpr char kNotForCommand[] = "h\x9brer ikke til";
// "er givet to gange"
inline constexpr char kGivenTwice[] = "er givet to gange";
// "ingen filer er angivet"
inline constexpr char kNoFiles[] = "ingen filer er angivet";
// "ingen mønstre er angivet"
inline constexpr char kNoPatterns[] = "ingen m\x9bnstre er angivet";
// "mangler" (behind an option that its command needs: "--library mangler")
inline constexpr char kIsMissing[] = "mangler";
// "tvetydigt tilvalg" (a prefix of more than one long option)
inline constexpr char kAmbiguous[] = "tvetydigt tilvalg";
// "er ikke en kendt skal (kun bash)"
inline constexpr char kNotAShell[] = "er ikke en kendt skal (kun bash)";
// The synopsis shown with every usage error: "Brug: vamrokonv --to-table|... [TILVALG]... FIL..."
inline constexpr char kUsageStart[] = "Brug: ";
inline constexpr char kUsageRest[] = " [TILVALG]... FIL...";
// "er ikke et format (bredde:decimaler, f.eks. 12:3)"
inline constexpr char kNotAFormat[] = "er ikke et format (bredde:decimaler, f.eks. 12:3)";
// "er uden for området (bredde 0 til 255, decimaler 0 til 38)"
inline constexpr char kFormatOutOfRange[] =
    "er uden for omr\x86"
    "det (bredde 0 til 255, decimaler 0 til 38)";
// "er ikke et skilletegn (auto, whitespace, blank, tab, comma eller semicolon)"
inline constexpr char kNotADelimiter[] =
    "er ikke et skilletegn (auto, whitespace, blank, tab, comma, semicolon eller pipe)";
// --to-ascii writes only these: "er ikke et skilletegn for --to-ascii (blank, tab, comma
// eller semicolon)"
inline constexpr char kNotAWritingDelimiter[] =
    "er ikke et skilletegn for --to-ascii (blank, tab, comma eller semicolon)";
// "er ikke en af: "
inline constexpr char kNotOneOf[] = "er ikke en af: ";
// "er ikke ét tegn (eller none)"
inline constexpr char kNotACommentChar[] = "er ikke \x82t tegn (eller none)";
// "er ikke en liste af kolonner (navne eller numre, f.eks. tid,3,5-7)"
inline constexpr char kNotAColumnList[] =
    "er ikke en liste af kolonner (navne eller numre, f.eks. tid,3,5-7)";
// "er ikke et udsnit af rækker (FØRSTE:SIDSTE, f.eks. 1:65535)"
inline constexpr char kNotARowRange[] =
    "er ikke et udsnit af r\x91kker (F\x9dRSTE:SIDSTE, f.eks. 1:65535)";
// "den første variabel (X) går frem og tilbage, så kurverne er tegnet mod punktnummeret
// (--x first tegner mod den alligevel, --x NAVN mod en anden)"
inline constexpr char kXNotMonotonic[] = "den f\x9brste variabel (";
inline constexpr char kXNotMonotonicTail[] =
    ") g\x86r frem og tilbage, s\x86 kurverne er tegnet mod punktnummeret (--x first "
    "tegner mod den alligevel, --x NAVN mod en anden)";
// "den første variabel (X) har samme værdi i alle punkter, så kurverne er tegnet mod
// punktnummeret (--x first tegner mod den alligevel, --x NAVN mod en anden)"
inline constexpr char kXConstantTail[] =
    ") har samme v\x91rdi i alle punkter, s\x86 kurverne er tegnet mod punktnummeret (--x "
    "first tegner mod den alligevel, --x NAVN mod en anden)";
// "er ikke en dato"
inline constexpr char kNotADate[] = "er ikke en dato";
// "' er ikke en variabel i tabellen"
inline constexpr char kNoSuchVariable[] = "' er ikke en variabel i tabellen";
// "er ikke en akse (first, index eller en variabel)"
inline constexpr char kNotAnAxis[] = "er ikke en akse (first, index eller en variabel)";
// "er ikke en størrelse (BREDDExHØJDE, bredde 360-4000, højde 40-2000)"
inline constexpr char kNotASize[] =
    "er ikke en st\x9brrelse (BREDDExH\x9dJDE, bredde 360-4000, h\x9bjde 40-2000)";
// "er ikke et antal linjer"
inline constexpr char kNotALineCount[] = "er ikke et antal linjer";
// "auto gælder kun for --to-table"
inline constexpr char kAutoOnlyToTable[] = "auto g\x91lder kun for --to-table";
// "kan ikke bruges sammen med --delimiter comma"
inline constexpr char kCommaAndDecimalComma[] = "kan ikke bruges sammen med --delimiter comma";

// Failures of one file (exit status 1): "vamrokonv: <fil>: <tekst>".
// "er en mappe, ikke en fil"
inline constexpr char kIsDirectory[] = "er en mappe, ikke en fil";
// "uddata findes i forvejen og beholdes; intet er skrevet"
inline constexpr char kOutputExists[] = "uddata findes i forvejen og beholdes; intet er skrevet";
// "første linje er en række og ingen navne er givet (--names LISTE eller --names auto): "
inline constexpr char kNoNames[] =
    "f\x9brste linje er en r\x91kke og ingen navne er givet (--names LISTE eller --names "
    "auto): ";
// "<for få/mange variabler i forhold til tal>: 3 navne, 4 tal i første linje"
// " navne, "
inline constexpr char kNamesCount[] = " navne, ";
// " tal i første linje"
inline constexpr char kValuesInFirstLine[] = " tal i f\x9brste linje";
// "navnene fylder mere end de 255 tegn, navnelinjen kan rumme"
inline constexpr char kNamesTooLong[] =
    "navnene fylder mere end de 255 tegn, navnelinjen kan rumme";
// "rækker har mistet værdier (--strict); intet er skrevet"
inline constexpr char kRejectedStrict[] =
    "r\x91kker har mistet v\x91rdier (--strict); intet er skrevet";
// "giver de samme uddata som "
inline constexpr char kSameOutputsAs[] = "giver de samme uddata som ";
// "er uddata for "
inline constexpr char kIsOutputOf[] = "er uddata for ";
// "; intet er skrevet"
inline constexpr char kNothingWritten[] = "; intet er skrevet";
// "uddatamappen findes ikke"
inline constexpr char kNoOutputDir[] = "uddatamappen findes ikke";
// "er ikke en mappe"
inline constexpr char kNotADirectory[] = "er ikke en mappe";
// "uddata", " og ", " kunne ikke skrives: "
inline constexpr char kOutputs[] = "uddata";
inline constexpr char kAnd[] = " og ";
inline constexpr char kCouldNotBeWritten[] = " kunne ikke skrives: ";
// " (fejl "
inline constexpr char kErrorNumber[] = " (fejl ";

// Notices after a file.
// "række fyldt op med nuller" / "rækker fyldt op med nuller"
inline constexpr char kPaddedOne[] = "r\x91kke fyldt op med nuller";
inline constexpr char kPaddedMany[] = "r\x91kker fyldt op med nuller";
// "række med for mange værdier (de sidste er udeladt)" / "rækker ..."
inline constexpr char kDroppedOne[] = "r\x91kke med for mange v\x91rdier (de sidste er udeladt)";
inline constexpr char kDroppedMany[] = "r\x91kker med for mange v\x91rdier (de sidste er udeladt)";
// "linje uden tal sprunget over" / "linjer uden tal sprunget over"
inline constexpr char kSkippedOne[] = "linje uden tal sprunget over";
inline constexpr char kSkippedMany[] = "linjer uden tal sprunget over";
inline constexpr char kLineOne[] = " (linje ";
inline constexpr char kLineMany[] = " (linjerne ";

// Standard output that cannot be written: "standarduddata: er lukket"
inline constexpr char kStandardOutput[] = "standarduddata";
inline constexpr char kIsClosed[] = "er lukket";
// "- (standarduddata) gælder kun for --to-ascii"
inline constexpr char kStdoutOnlyToAscii[] = "- (standarduddata) g\x91lder kun for --to-ascii";
// "gælder kun én fil"
inline constexpr char kOneFileOnly[] = "g\x91lder kun \x82n fil";
// "standardinddata kræver --output-name NAVN"
inline constexpr char kStdinNeedsName[] = "standardinddata kr\x91ver --output-name NAVN";
// An input that is no regular file (a pipe, a device): nothing is written beside it.
// "er ikke en almindelig fil; dens uddata kræver --output-name NAVN"
inline constexpr char kStreamNeedsName[] =
    "er ikke en almindelig fil; dens uddata kr\x91ver --output-name NAVN";
// One input named twice (overlapping patterns): "er angivet flere gange og tages kun én gang"
inline constexpr char kNamedAgain[] = "er angivet flere gange og tages kun \x82n gang";
// "findes i forvejen og beholdes (--overwrite erstatter den)"
inline constexpr char kOutputKept[] = "findes i forvejen og beholdes (--overwrite erstatter den)";
// --verbose: "<fil>: skrevet, 1234 byte"
inline constexpr char kWritten[] = "skrevet, ";

// A parameter that swallowed the next (Windows): «holder et " med mere tekst efter: et
// backslash lige før et afsluttende " gør anførselstegnet til et tegn, så resten kom med;
// skriv mappen uden det sidste backslash ("ud mappe") eller med to ("ud mappe\\")»
inline constexpr char kSwallowedQuote[] =
    "holder et \" med mere tekst efter: et \\ lige f\x9br et afsluttende \" g\x9br "
    "anf\x9brselstegnet til et tegn, s\x86 resten kom med; skriv mappen uden det sidste \\ "
    "(\"ud mappe\") eller med \\\\ (\"ud mappe\\\\\")";
// An operand whose wildcards match nothing: "ingen filer passer til mønstret"
inline constexpr char kNoFilesMatch[] = "ingen filer passer til m\x9bnstret";
// Windows: a wildcard in a directory part, which no search expands: "* og ? kan kun stå i
// navnets sidste del"
inline constexpr char kWildcardInDirectory[] = "* og ? kan kun st\x86 i navnets sidste del";

// Models.
// "ingen VamroI-modeller passer til mønstret"
inline constexpr char kNoModels[] = "ingen VamroI-modeller passer til m\x9bnstret";
// "biblioteket er kildemappen; modellerne ville overskrive sig selv"
inline constexpr char kLibraryIsSource[] =
    "biblioteket er kildemappen; modellerne ville overskrive sig selv";
// "VamroII-modellen findes i forvejen og beholdes (--overwrite erstatter den)"
inline constexpr char kModelKept[] =
    "VamroII-modellen findes i forvejen og beholdes (--overwrite erstatter den)";
// "en fil af VamroII-modellen er selv en kildefil; modellen er sprunget over"
inline constexpr char kTargetIsSource[] =
    "en fil af VamroII-modellen er selv en kildefil; modellen er sprunget over";

// --info. Labels are padded to one width.
inline constexpr char kInfoDefinition[] = "definitionsfil: ";
inline constexpr char kInfoData[] = "datafil:        ";
inline constexpr char kInfoPoints[] = "punkter:        ";
inline constexpr char kInfoVariables[] = "variabler:      ";
// "variabel", "mindste", "største", "første", "sidste"
inline constexpr char kInfoName[] = "variabel";
inline constexpr char kInfoMin[] = "mindste";
inline constexpr char kInfoMax[] = "st\x9brste";
inline constexpr char kInfoFirst[] = "f\x9brste";
inline constexpr char kInfoLast[] = "sidste";
inline constexpr char kInfoRecords[] = "poster:         ";
// " som ventet (punkter x variabler)"
inline constexpr char kInfoExact[] = " som ventet (punkter x variabler)";
inline constexpr char kInfoExpected[] = ", ventet ";
inline constexpr char kInfoMissing[] = " mangler";
// " til overs"
inline constexpr char kInfoLeftOver[] = " til overs";
// " og en ufuldstændig post på " / " byte"
inline constexpr char kInfoPartial[] = " og en ufuldst\x91ndig post p\x86 ";
inline constexpr char kInfoBytes[] = " byte";

// "datafilen har " R " poster" [" og en ufuldstændig post på B byte"]
// ", men punkter x variabler er " E
inline constexpr char kDataFileHas[] = "datafilen har ";
inline constexpr char kRecordsWord[] = " poster";
inline constexpr char kButExpected[] = ", men punkter x variabler er ";
// "er ikke en VamroII-definitionsfil (linje 1 skal holde \"Points\", linje 2 \"Variables\")"
inline constexpr char kNotADefinition[] =
    "er ikke en VamroII-definitionsfil (linje 1 skal holde \"Points\", linje 2 \"Variables\")";

inline constexpr char kVersionText[] = "vamrokonv ";

// --help: the parts that are not made from the option table.
inline constexpr char kHelpUsage[] = "Brug:\n";
inline constexpr char kHelpInteractive[] =
    "  vamrokonv [NAVN]...  det interaktive program (NAVN.SET er indstillingsfilen)\n";
inline constexpr char kHelpConversions[] = "Konverteringer:\n";
inline constexpr char kHelpOptions[] = "Tilvalg:\n";
// "resten er filer, også hvis de begynder med -", "Det interaktive program ... gør det
// ellers til kommandolinjen.", the reading in short, "Eksempler:" and the exit status, each
// as the system it is built for has them (its names, its wildcards, its breaks).
inline constexpr char kHelpEnd[] =
    "  --                    resten er filer, ogs\x86 hvis de begynder med -\n"
    "\n"
    "Det interaktive program startes uden argumenter, med navne, hvoraf intet\n"
    "begynder med - (det f\x9brste er indstillingsfilens), eller med -NAVN, n\x86r\n"
    "-NAVN.SET findes; et argument, der begynder med -, g\x9br det ellers til\n"
    "kommandolinjen.\n"
    "\n"
    "ASCII-filer l\x91ses kolonne for kolonne: skilletegn, decimaltegn, tegns\x91t og\n"
    "overskrift findes ud fra filen, tekstkolonner udelades, datoer bliver dage, og\n"
    "en manglende eller ugyldig celle er en fejl med sine steder (se man vamrokonv).\n"
    "--delimiter blank l\x91ser efter det interaktive programs regler.\n"
    "\n"
    "Eksempler:\n"
    "  vamrokonv --to-table --skip-invalid-rows eksport.csv   (et dansk regneark)\n"
    "  vamrokonv --to-table --missing interpolate --columns tid,temp log.tsv\n"
    "  vamrokonv --to-table --delimiter semicolon --decimal-comma maaling.csv\n"
#ifdef _WIN32
    "  vamrokonv --to-table --names \"tid,x,y\" -o tabeller data\\*.txt\n"
    "  vamrokonv --to-ascii --format 12:3 T1\n"
    "  vamrokonv --models --library C:\\data\\vamro2 gamle\\*\n"
#else
    "  vamrokonv --to-table --names \"tid,x,y\" -o tabeller data/*.txt\n"
    "  vamrokonv --to-ascii --format 12:3 T1\n"
    "  vamrokonv --models --library /data/vamro2 'gamle/*'\n"
#endif
    "  vamrokonv --info T1.DEF\n"
    "  vamrokonv --info --json T1.DEF\n"
    "  vamrokonv --plot T1 --x index\n"
    "  vamrokonv --to-table --plot maaling.txt\n"
    "\n"
    "Afslutningsstatus: 0 alt er konverteret, 1 mindst \x82n fil fejlede, 2 forkert\n"
#ifdef _WIN32
    "kald. Afbrudt (Ctrl-C, Ctrl-Break) rydder programmet op og slutter med\n"
    "STATUS_CONTROL_C_EXIT.\n";
#else
    "kald. Afbrudt (Ctrl-C, SIGTERM, SIGHUP) rydder programmet op og slutter ved\n"
    "signalet.\n";
#endif

}  // namespace vamro::cli_text

#endif  // VAMRO_SHELL_COMMAND_LINE_TEXTS_H_
