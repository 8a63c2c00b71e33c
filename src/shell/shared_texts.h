// The texts that both front ends show, in code page 865, lower case and without a full stop:
// the command line puts them behind "vamrokonv: <fil>: ", the interactive program makes a
// sentence of them.
#ifndef VAMRO_SHELL_SHARED_TEXTS_H_
#define VAMRO_SHELL_SHARED_TEXTS_H_

#include <string>
#include <string_view>

#include "shell/dialog_texts.h"
#include "util/strings.h"

namespace vamro {

// "er både inddata og uddata"
inline constexpr char kIsInputAndOutput[] =
    "er b\x86"
    "de inddata og uddata";
inline constexpr char kIsOutputTwice[] = "er uddata to gange";
inline constexpr char kIsNotRegularFile[] = "er ikke en almindelig fil";
inline constexpr char kMoreThan65535Points[] = "tabellen har mere end 65535 punkter";
// "for få/mange variabler i forhold til tal"
inline constexpr char kNamesDoNotMatchValues[] = "for f\x86/mange variabler i forhold til tal";

// The text as a sentence: its first letter a capital, a full stop behind it.
inline std::string AsSentence(std::string_view text) {
  std::string sentence(text);
  if (!sentence.empty()) sentence[0] = NatUpCase(sentence[0]);
  return sentence + '.';
}

// "Filen '" name "' " text ".": a text about one file as the interactive program shows it.
inline std::string FileSentence(std::string_view name, std::string_view text) {
  return kFileQuote + std::string(name) + "' " + std::string(text) + '.';
}

}  // namespace vamro

#endif  // VAMRO_SHELL_SHARED_TEXTS_H_
