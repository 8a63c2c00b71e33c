// Fuzz target: ShortestRealText on any six-byte real. The text is the plain form's, reads back
// with TextToReal to exactly the same six bytes (every zero to six zero bytes), holds no
// blank, and has at most 15 significant digits.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "reference/real_shortest_reference.h"
#include "util/number_text.h"
#include "util/real6.h"
#include "util/real_shortest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  fuzz::InputReader in(data, size);
  Real6 x;
  for (auto& b : x.bytes) b = in.Byte();
  const std::string text = ShortestRealText(x);
  FUZZ_CHECK(!text.empty() && text.find(' ') == std::string::npos);
  FUZZ_CHECK(text == ShortestRealTextReference(x));
  const RealParse back = TextToReal(text);
  FUZZ_CHECK(back.error_pos == 0);
  FUZZ_CHECK(back.value == (x.bytes[0] == 0 ? kReal6Zero : x));
  // Significant digits: from the first non-zero digit to the last (an integer's zeros before
  // the point do not count).
  std::string digits;
  for (const char c : text) {
    if (c == 'E') break;
    if (c >= '0' && c <= '9' && (c != '0' || !digits.empty())) digits += c;
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  FUZZ_CHECK(digits.size() <= 15);
  return 0;
}
