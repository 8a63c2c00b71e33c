// Fuzz target: the text decoder on any bytes in any encoding (the first byte chooses it, the
// second where the input is split in two pieces). Checks that the pieces decode exactly as
// the whole input does, to well-formed UTF-8, with the fault at the same offset; that valid
// UTF-8 comes through unchanged but for a leading byte-order mark; and that the strict code
// page 865 conversion of the result converts what comes before a refusal alike, gives text
// that comes back through UTF-8 unchanged, and stops only at a character code page 865 lacks.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "util/charset.h"
#include "util/text_encoding.h"

namespace vamro {
namespace {

struct Result {
  bool ok;
  std::string text;
  std::uint64_t offset;
  TextEncoding encoding;
  bool operator==(const Result&) const = default;
};

Result DecodeIn(TextEncoding encoding, std::string_view input, std::size_t split) {
  TextDecoder d(encoding);
  Result r{true, {}, 0, encoding};
  r.ok = d.Decode(input.substr(0, split), r.text);
  r.ok = d.Decode(input.substr(split), r.text) && r.ok;
  r.ok = d.Finish(r.text) && r.ok;
  r.offset = r.ok ? 0 : d.error_offset();
  r.encoding = d.encoding();
  FUZZ_CHECK(d.failed() == !r.ok);
  return r;
}

bool WellFormed(std::string_view s) {
  while (!s.empty()) {
    char32_t c;
    const std::size_t n = DecodeUtf8(s, c);
    if (n == 0 || c == kNoCodePoint) return false;
    s.remove_prefix(n);
  }
  return true;
}

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  fuzz::InputReader in(data, size);
  const auto encoding = static_cast<TextEncoding>(in.Byte() % 8);
  const std::size_t split = in.Byte();
  const std::string_view input = in.Rest();

  const EncodingGuess guess = GuessEncoding(input);
  FUZZ_CHECK(guess.bom_size <= input.size() && guess.bom_size <= 3);

  const Result whole = DecodeIn(encoding, input, input.size());
  const Result pieces = DecodeIn(encoding, input, split < input.size() ? split : input.size());
  FUZZ_CHECK(whole == pieces);
  FUZZ_CHECK(WellFormed(whole.text));
  if (!whole.ok) FUZZ_CHECK(whole.offset < input.size());
  if (encoding == TextEncoding::kUtf8 && whole.ok) {
    std::string_view expected = input;
    if (expected.starts_with("\xEF\xBB\xBF")) expected.remove_prefix(3);
    FUZZ_CHECK(whole.text == expected);
  }
  if (encoding == TextEncoding::kCp865 || encoding == TextEncoding::kCp850 ||
      encoding == TextEncoding::kLatin1)
    FUZZ_CHECK(whole.ok);

  const Cp865Conversion c = Utf8ToCp865Strict(whole.text);
  // The text before a refusal converts whole to the same bytes, and what was converted comes
  // back through UTF-8 unchanged (decomposed letters then written composed).
  const Cp865Conversion before =
      Utf8ToCp865Strict(whole.text.substr(0, c.ok ? whole.text.size() : c.error_pos));
  FUZZ_CHECK(before.ok && before.text == c.text);
  const Cp865Conversion again = Utf8ToCp865Strict(Cp865ToUtf8(c.text));
  FUZZ_CHECK(again.ok && again.text == c.text);
  if (!c.ok) {
    FUZZ_CHECK(c.error_pos < whole.text.size());
    FUZZ_CHECK(c.code_point != kNoCodePoint && UnicodeToCp865(c.code_point) < 0);
  }
  if (encoding == TextEncoding::kCp865 && whole.ok) {
    // Every code page 865 text decodes to UTF-8 that comes back byte for byte.
    FUZZ_CHECK(c.ok && c.text == input);
  }
  return 0;
}
