#include "util/number_text.h"

namespace vamro {

RealParse TextToReal(std::string_view) { return {{}, 1}; }
IntParse TextToInteger(std::string_view) { return {0, 1}; }
std::string RealToText(const Real6&, int, int) { return {}; }
std::string IntegerToText(std::int32_t v, int) { return std::to_string(v); }
bool NextNumber(std::string_view& s, Real6& x) { s = {}; x = {}; return false; }
bool NextNumber(std::string& s, Real6& x) { s.clear(); x = {}; return false; }
std::string CompactReal(const Real6&, int, int) { return {}; }
std::string FormatReal(const Real6&, int, int) { return {}; }
void AppendFormatReal(std::string&, const Real6&, int, int) {}

}  // namespace vamro
