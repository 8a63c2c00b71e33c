// The texts of the model conversion dialog, in code page 865 (the UTF-8 spelling beside
// each). Texts that name a file or model are the parts before and after the name.
#ifndef VAMRO_SHELL_MODEL_DIALOG_TEXTS_H_
#define VAMRO_SHELL_MODEL_DIALOG_TEXTS_H_

namespace vamro {

inline constexpr char kModelTitle[] = "Konvertering af modeller - Vamro(I) til VamroII.";
inline constexpr char kModelPatternPrompt[] = "VamroI model(ler) : [uden efternavn] ";
inline constexpr char kModelNoMatch[] = "Ingen fil(er).";
inline constexpr char kModelLibraryPrompt[] = "VamroII model-bibliotek : ";
// "'" + entry + one of these two:
inline constexpr char kModelLibraryMissing[] = "' findes ikke.";
inline constexpr char kModelLibraryIsSource[] = "' er VamroI-modellernes bibliotek.";
// "Filen '" + source + "' er både inddata og uddata."
inline constexpr char kModelFileBefore[] = "Filen '";
inline constexpr char kModelBothInAndOut[] =
    "' er b\x86" "de inddata og uddata.";  // ' er både inddata og uddata.
// "VamroII modellen '" + model + "' eksisterer i forvejen," and the question on the next line.
inline constexpr char kModelExistsBefore[] = "VamroII modellen '";
inline constexpr char kModelExistsAfter[] = "' eksisterer i forvejen,";
inline constexpr char kModelOverwrite[] = "skal den overskrives ? ";
inline constexpr char kModelsDone[] = "F\x91rdig.";  // Færdig.

}  // namespace vamro

#endif  // VAMRO_SHELL_MODEL_DIALOG_TEXTS_H_
