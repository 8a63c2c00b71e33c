// VamroI model records built byte by byte for tests. The offsets are written out here, not
// taken from the production constants, so that a wrong constant there shows as a wrong file.
#ifndef VAMRO_TESTS_MODELS_MODEL_FIXTURE_H_
#define VAMRO_TESTS_MODELS_MODEL_FIXTURE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vamro::testing {

// The VamroI record: 15 + 15 lines of a length byte and 80 characters, two names of a length
// byte and 15 characters, four six-byte values.
using VamroIBytes = std::array<std::uint8_t, 2486>;
inline constexpr std::size_t kLineBytes = 81;
inline constexpr std::size_t kModTextAt = 0;
inline constexpr std::size_t kVrdTextAt = 1215;
inline constexpr std::size_t kName0At = 2430;
inline constexpr std::size_t kName1At = 2446;
inline constexpr std::size_t kValue0FirstAt = 2462;
inline constexpr std::size_t kValue0SecondAt = 2468;
inline constexpr std::size_t kValue1FirstAt = 2474;
inline constexpr std::size_t kValue1SecondAt = 2480;

// Every byte that is not a length byte holds this filler, so that output which copies bytes
// behind a length shows it.
inline constexpr std::uint8_t kFiller = 0xEE;

// A record of 30 empty lines, two empty names and four values of filler bytes.
inline VamroIBytes BlankVamroIModel() {
  VamroIBytes b;
  b.fill(kFiller);
  for (std::size_t k = 0; k < 30; ++k) b[kLineBytes * k] = 0;
  b[kName0At] = 0;
  b[kName1At] = 0;
  return b;
}

// Stores `text` at a length-prefixed field; the length byte is the text's length unless
// `length` is given (to build lengths outside the format).
inline void PutLenString(VamroIBytes& b, std::size_t offset, std::string_view text,
                         int length = -1) {
  b[offset] = static_cast<std::uint8_t>(length >= 0 ? length : static_cast<int>(text.size()));
  for (std::size_t i = 0; i < text.size(); ++i)
    b[offset + 1 + i] = static_cast<std::uint8_t>(text[i]);
}

// Line k (1..15) of ModText or VrdText.
inline void PutModLine(VamroIBytes& b, int k, std::string_view text, int length = -1) {
  PutLenString(b, kModTextAt + kLineBytes * static_cast<std::size_t>(k - 1), text, length);
}
inline void PutVrdLine(VamroIBytes& b, int k, std::string_view text, int length = -1) {
  PutLenString(b, kVrdTextAt + kLineBytes * static_cast<std::size_t>(k - 1), text, length);
}

inline void PutReal6(VamroIBytes& b, std::size_t offset, const std::array<std::uint8_t, 6>& v) {
  for (std::size_t i = 0; i < 6; ++i) b[offset + i] = v[i];
}

inline std::string AsText(const VamroIBytes& b) {
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// A model with text in both blocks, two names and four distinct values, and the three
// VamroII files it must give.
inline VamroIBytes SampleVamroIModel() {
  VamroIBytes b = BlankVamroIModel();
  PutModLine(b, 1, "dx/dt = -k*x  ");
  PutModLine(b, 3, "Y = \x91\x9B\x86");
  PutVrdLine(b, 1, "k  rate");
  PutVrdLine(b, 2, "x  state");
  PutLenString(b, kName0At, "tid");
  PutLenString(b, kName1At, "x");
  PutReal6(b, kValue0FirstAt, {0x81, 0, 0, 0, 0, 0x00});   // 1.0
  PutReal6(b, kValue0SecondAt, {0x87, 0, 0, 0, 0, 0x48});  // 100.0
  PutReal6(b, kValue1FirstAt, {0x81, 0, 0, 0, 0, 0x80});   // -1.0
  PutReal6(b, kValue1SecondAt, {0x82, 1, 2, 3, 4, 0x05});
  return b;
}

inline std::string SampleModFile() { return "dx/dt = -k*x  \r\n\r\nY = \x91\x9B\x86\r\n\r\n"; }
inline std::string SampleVrdFile() { return "k  rate\r\nx  state\r\n\r\n"; }

inline std::string SampleParFile() {
  std::string par(112, '\0');
  par.replace(0, 4, "\x03tid");
  par.replace(16, 2, "\x01x");
  par.replace(64, 6, std::string("\x81\0\0\0\0\x00", 6));
  par.replace(70, 6, std::string("\x87\0\0\0\0\x48", 6));
  par.replace(76, 6, std::string("\x81\0\0\0\0\x80", 6));
  par.replace(94, 6, std::string("\x82\x01\x02\x03\x04\x05", 6));
  par.replace(100, 6, std::string("\x84\0\0\0\0\x20", 6));
  par.replace(106, 6, std::string("\x84\0\0\0\0\x20", 6));
  return par;
}

}  // namespace vamro::testing

#endif  // VAMRO_TESTS_MODELS_MODEL_FIXTURE_H_
