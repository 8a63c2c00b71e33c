// Every text that the interactive program shows, in code page 865, each with its UTF-8
// spelling beside it. Texts that hold a file name are the pieces in front of and behind it.
// The texts that the command line shows too are in shell/shared_texts.h.
#ifndef VAMRO_SHELL_DIALOG_TEXTS_H_
#define VAMRO_SHELL_DIALOG_TEXTS_H_

namespace vamro {

// Main menu
inline constexpr char kMainMenuHeading[] = "Konvertering af tabeller og modeller.";
inline constexpr char kMainMenuTables[] = "1 : Tabeller :  ASCII  <->  VamroII.";
inline constexpr char kMainMenuModels[] = "2 : Modeller :  VamroI -> VamroII.";
// The last choice of both menus.
inline constexpr char kMenuStop[] = "3 : Stop.";
inline constexpr char kMainMenuPrompt[] = "Tast nr : ";

// Table conversion
inline constexpr char kTableMenuHeading[] = "Konvertering mellem ASCII og VamroII tabel-filer.";
inline constexpr char kTableMenuToTable[] = "1 : ASCII til VamroII.";
inline constexpr char kTableMenuToAscii[] = "2 : VamroII til ASCII.";
inline constexpr char kTableMenuPrompt[] = "Tast valg : ";
inline constexpr char kFileNamePrompt[] = "Indtast filnavn : ";
inline constexpr char kPressAKey[] = "Tryk en taste.";
// "Filen '" name "' findes ikke."
inline constexpr char kFileQuote[] = "Filen '";
inline constexpr char kFileNotFound[] = "' findes ikke.";
// "Filen (filerne) '" base "." data extension " (." definition extension ")' findes ikke."
inline constexpr char kTableFilesQuote[] = "Filen (filerne) '";
inline constexpr char kTableFilesDefExt[] = " (.";
inline constexpr char kTableFilesNotFound[] = ")' findes ikke.";
inline constexpr char kNamesTooLongMessage[] = "Variabel-navnene fylder mere end 245 tegn.";
inline constexpr char kFirstLineHeading[] =
    "Her er f\x9brste linje fra filen :";  // Her er første linje fra filen :
// Below a first line of 255 characters or more, of which only the first 255 are shown:
// "(Linjen har N tal.)"
inline constexpr char kRowCountBefore[] = "(Linjen har ";
inline constexpr char kRowCountAfter[] = " tal.)";
inline constexpr char kNamesPrompt[] = "Variabel-navne (adskilt af komma) : ";
inline constexpr char kConvertingToTable[] = "Konverterer ASCII til VamroII-format ...";
inline constexpr char kFormatQuestion[] =
    "Hvilket format ? (l\x91"
    "ngde : decimaler) ";  // Hvilket format ? (længde : decimaler)
inline constexpr char kConvertingToAscii[] = "Konverterer VamroII-format til ASCII ...";

// Model conversion
inline constexpr char kModelTitle[] = "Konvertering af modeller - Vamro(I) til VamroII.";
inline constexpr char kModelPatternPrompt[] = "VamroI model(ler) : [uden efternavn] ";
inline constexpr char kModelNoMatch[] = "Ingen fil(er).";
inline constexpr char kModelLibraryPrompt[] = "VamroII model-bibliotek : ";
// "'" entry "' findes ikke." (kFileNotFound) or "' er VamroI-modellernes bibliotek."
inline constexpr char kModelLibraryIsSource[] = "' er VamroI-modellernes bibliotek.";
// "VamroII modellen '" model "' eksisterer i forvejen," and the question on the next line
inline constexpr char kModelExistsBefore[] = "VamroII modellen '";
inline constexpr char kModelExistsAfter[] = "' eksisterer i forvejen,";
inline constexpr char kModelOverwrite[] = "skal den overskrives ? ";
inline constexpr char kModelsDone[] = "F\x91rdig.";  // Færdig.

}  // namespace vamro

#endif  // VAMRO_SHELL_DIALOG_TEXTS_H_
