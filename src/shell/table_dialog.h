// The table conversion as the user sees it: the submenu, the file name, and both conversions
// with their questions and refusals, over the conversions of tables/.
#ifndef VAMRO_SHELL_TABLE_DIALOG_H_
#define VAMRO_SHELL_TABLE_DIALOG_H_

#include <string_view>

namespace vamro {

// Main menu choice "1". Never returns: cycles through the submenu until "3 : Stop." or a stop.
[[noreturn]] void RunTableConversion();

// A refusal at the cursor: `text`, then CR, LF, LF and "Tryk en taste." with a line end; then
// one key, not shown, taken whole: an extended key's scan code is consumed with it, so that
// no later wait reads that code as a key of its own (Alt+N's scan code 49 is the code of "1").
void ShowRefusal(std::string_view text);

}  // namespace vamro

#endif  // VAMRO_SHELL_TABLE_DIALOG_H_
