// Table conversion: the submenu, the file naming and the hand-over to either direction.
#ifndef VAMRO_TABLES_TABLE_MENU_H_
#define VAMRO_TABLES_TABLE_MENU_H_

namespace vamro {

// Main menu choice "1". Never returns: cycles through the submenu until "3 : Stop." or a stop.
[[noreturn]] void RunTableConversion();

}  // namespace vamro

#endif  // VAMRO_TABLES_TABLE_MENU_H_
