// Fuzz target: DecodeKey on any bytes, from a terminal (UTF-8) or as code page 865. Checks
// that a decided key takes at least one byte and no more than it was given; that only an
// undecided read waits for more, and never once no more will come; that a key decided from
// the first bytes stays the same when more bytes follow; and that decoding a whole stream
// key by key always ends.
#include <cstdint>
#include <string_view>

#include "console/keys.h"
#include "fuzz_check.h"

namespace vamro {
namespace {

bool Same(const DecodedKey& a, const DecodedKey& b) {
  return a.status == b.status && a.code == b.code && a.scan == b.scan && a.consumed == b.consumed;
}

void CheckOne(std::string_view bytes, bool utf8, bool final) {
  const DecodedKey key = DecodeKey(bytes, utf8, final);
  if (key.status == KeyStatus::kNeedMore) {
    FUZZ_CHECK(key.consumed == 0);
    FUZZ_CHECK(!final || bytes.empty());
    FUZZ_CHECK(bytes.size() <= kMaxKeySequence);  // Escape in front of a sequence: one more
    return;
  }
  FUZZ_CHECK(key.consumed >= 1 && key.consumed <= bytes.size());
  if (key.status == KeyStatus::kKey && key.code != 0) FUZZ_CHECK(key.scan == 0);
}

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  fuzz::InputReader in(data, size);
  const bool utf8 = (in.Byte() & 1) != 0;
  const std::string_view bytes = in.Rest();

  // Every prefix of a read as the reader gathers it: a sequence of at most kMaxKeySequence
  // bytes, and an Escape in front of one.
  const std::string_view window = bytes.substr(0, kMaxKeySequence + 1);
  for (std::size_t n = 0; n <= window.size(); ++n) {
    CheckOne(window.substr(0, n), utf8, false);
    CheckOne(window.substr(0, n), utf8, true);
  }
  // A key decided without `final` does not change when more bytes come behind it.
  for (std::size_t n = 1; n <= window.size(); ++n) {
    const DecodedKey early = DecodeKey(window.substr(0, n), utf8, false);
    if (early.status == KeyStatus::kNeedMore) continue;
    if (n >= kMaxKeySequence) break;  // cut off at the longest sequence: the reader reads over it
    FUZZ_CHECK(Same(early, DecodeKey(window, utf8, false)));
    FUZZ_CHECK(Same(early, DecodeKey(window, utf8, true)));
    break;
  }
  // The whole input, key by key, as the reader takes it with nothing more to come.
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::string_view read = rest.substr(0, kMaxKeySequence + 1);
    const DecodedKey key = DecodeKey(read, utf8, true);
    FUZZ_CHECK(key.status != KeyStatus::kNeedMore);
    FUZZ_CHECK(key.consumed >= 1 && key.consumed <= read.size());
    rest.remove_prefix(key.consumed);
  }
  return 0;
}
