#include "util/strings.h"

namespace vamro {

std::uint8_t NatUpCase(std::uint8_t c) { return c; }
std::string NatUpperString(std::string_view s) { return std::string(s); }
std::string CharString(int n, char c) { return n > 0 ? std::string(static_cast<std::size_t>(n), c) : ""; }
std::string Spaces(int n) { return CharString(n, ' '); }
void ChangeDir(std::string_view) {}
void InitUtilities() {}

}  // namespace vamro
