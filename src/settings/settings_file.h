// The settings file: lines of a key, a colon and a value, applied to Settings in file order.
#ifndef VAMRO_SETTINGS_SETTINGS_FILE_H_
#define VAMRO_SETTINGS_SETTINGS_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vamro {

// Targets of StoreColor; 1..9 are the elements of GraphColor.
inline constexpr std::int16_t kPenColorTarget = 0;
inline constexpr std::int16_t kBackColorTarget = -1;
inline constexpr std::int16_t kEditingColorTarget = -2;

// The 1-based position of the first occurrence of `text` in `list`, 0 when it does not occur.
// An empty text is found at position 1.
std::size_t ListLookup(std::string_view list, std::string_view text);

// Removes every blank (0x20; tabs stay) and upper-cases the rest with NatUpCase.
std::string NormalizeSettingText(std::string_view text);

// The colour number (0..15) of a name found at a name's start in the colour list, else -1.
std::int16_t ColorNumber(std::string_view name);

// Stores the colour of `name` in the field of `target`; an unknown name or target changes
// nothing.
void StoreColor(std::int16_t target, std::string_view name);

// Converts `index_text` as a whole ("+" or "-" allowed in front, decimal digits, or "$" and
// hexadecimal digits) and stores the colour in GraphColor[index] when the index is 1..9.
// Anything else changes nothing.
void StoreGraphColor(std::string_view index_text, std::string_view name);

// Applies one line of the settings file (cut to its first 255 characters) to Settings.
// Unknown keys, empty keys and values that match nothing are ignored without a message.
void ApplySettingsLine(std::string_view line);

// The settings file's name: the first parameter exactly as typed followed by ".SET", else
// "VAMROII.SET".
std::string SettingsFileName(const std::vector<std::string>& args);

// Opens the settings file (found case-insensitively) and applies its lines in file order, by
// the text-file rules (CR, CR LF or a lone LF end a line; Ctrl-Z or the end ends the file; the
// first 255 characters of a line are kept). When a file named by a parameter cannot be opened,
// clears the screen, writes "'<parameter>.SET' doesn't exists !" and a line end, and stops the
// program with exit code 0. A missing "VAMROII.SET" leaves the settings as they are. A read
// error ends the reading quietly (the lines before it stay applied, the line it broke is
// dropped); read and close errors never stop the program.
void ReadSettingsFile(const std::vector<std::string>& args);

// The same reading of the file `name`, without a screen: returns 0, or the error number of
// the open when the file cannot be opened (Settings then unchanged). Never stops the program.
int ApplySettingsFile(std::string_view name);

}  // namespace vamro

#endif  // VAMRO_SETTINGS_SETTINGS_FILE_H_
