/*
 * Takes the first byte as one whole key; empty input returns the default DecodedKey.
 */
#include "shell/keys.h"

namespace vamro {

DecodedKey DecodeKey(std::string_view bytes, bool, bool) {
  DecodedKey k;
  if (bytes.empty()) return k;
  k.status = KeyStatus::kKey;
  k.code = static_cast<std::uint8_t>(bytes[0]);
  k.consumed = 1;
  return k;
}

}  // namespace vamro
