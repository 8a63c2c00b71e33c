/*
 * Carries file names between the system's bytes and the program's code page 865 form, and renders
 * them for messages. A name is split at its first mark: the text before it is code page 865,
 * everything after it is raw system bytes. The shown form is for reading only, since its escapes
 * are not turned back into bytes.
 */
#include "util/system_names.h"

#include "util/charset.h"

namespace vamro {

std::string NameFromSystem(std::string_view bytes) {
  std::string cp865 = Utf8ToCp865(bytes);
  // The round trip is the test: any substitution made for "€" gives back other bytes, so the name
  // is kept exact.
  if (Cp865ToUtf8(cp865) == bytes) return cp865;
  std::string name(kSystemNameMark);
  name += bytes;
  return name;
}

bool NulsAreAMark(std::string_view name) {
  const std::size_t nul = name.find('\0');
  if (nul == std::string_view::npos) return true;
  // compare stops at the end of the name, so a lone final NUL is shorter than the mark and gives
  // false.
  return name.compare(nul, kSystemNameMark.size(), kSystemNameMark) == 0 &&
         name.find('\0', nul + 1) == std::string_view::npos;
}

bool HasExactPart(std::string_view name) {
  return name.find(kSystemNameMark) != std::string_view::npos;
}

std::string SystemBytesOf(std::string_view name) {
  const std::size_t mark = name.find(kSystemNameMark);
  if (mark == std::string_view::npos) return Cp865ToUtf8(name);
  std::string bytes = Cp865ToUtf8(name.substr(0, mark));
  bytes += name.substr(mark + kSystemNameMark.size());
  return bytes;
}

namespace {

void AppendHexByte(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

}  // namespace

std::string ShownName(std::string_view name, OutputEncoding locale) {
  if (locale != OutputEncoding::kLatin1 && locale != OutputEncoding::kLatin9)
    return ShownName(name);
  const std::size_t mark = name.find(kSystemNameMark);
  if (mark == std::string_view::npos) return std::string(name);
  std::string shown(name.substr(0, mark));
  for (const char c : name.substr(mark + kSystemNameMark.size())) {
    const auto byte = static_cast<unsigned char>(c);
    const int cp865 = UnicodeToCp865(SingleByteCharacter(byte, locale));
    // A character without a code page 865 byte gives a negative value and fails this test too.
    if (cp865 >= 0x20 && cp865 != 0x7F) {
      shown += static_cast<char>(cp865);
    } else {
      AppendHexByte(shown, byte);
    }
  }
  return shown;
}

std::string ShownName(std::string_view name) {
  const std::size_t mark = name.find(kSystemNameMark);
  if (mark == std::string_view::npos) return std::string(name);
  std::string shown(name.substr(0, mark));
  std::string_view rest = name.substr(mark + kSystemNameMark.size());
  while (!rest.empty()) {
    int cp865 = -1;
    std::size_t taken = DecodeUtf8ToCp865(rest, cp865);
    // Taking the whole rest also ends the loop, which zero bytes would never do: "cut\xC3" shows
    // as "cut\xC3" spelled out.
    if (taken == 0) taken = rest.size();  // a character cut short by the end
    if (cp865 >= 0x20 && cp865 != 0x7F) {
      shown += static_cast<char>(cp865);
    } else {
      for (std::size_t i = 0; i < taken; ++i)
        AppendHexByte(shown, static_cast<unsigned char>(rest[i]));
    }
    rest.remove_prefix(taken);
  }
  return shown;
}

}  // namespace vamro
