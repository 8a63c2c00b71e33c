// Text encodings of table files read from other programs: finding the encoding of a file from
// a sample of its first bytes, decoding it to UTF-8 piece by piece, and bringing names into
// code page 865, the text of every definition file, without ever changing a letter.
#ifndef VAMRO_UTIL_TEXT_ENCODING_H_
#define VAMRO_UTIL_TEXT_ENCODING_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vamro {

// kAscii is what GuessEncoding reports for a sample of ASCII bytes alone (every other
// encoding reads it alike); as a decoder it passes ASCII through and settles on an encoding
// at the first byte that is not ASCII (see TextDecoder).
enum class TextEncoding {
  kAscii,
  kUtf8,
  kWindows1252,
  kLatin1,
  kCp865,
  kUtf16Le,
  kUtf16Be,
  kCp850,
};

// A short lower-case name for notices: "ascii", "utf8", "cp1252", "latin1", "cp865", "cp850",
// "utf16le", "utf16be".
std::string_view TextEncodingName(TextEncoding encoding);

// The encoding of a file judged from its first bytes (a few KiB are plenty):
// 1. a byte-order mark decides: EF BB BF is UTF-8, FF FE UTF-16 LE, FE FF UTF-16 BE;
//    `bom_size` is its length (0 when there is none);
// 2. NUL bytes in every other place of an even run of bytes are UTF-16 without a mark (LE when
//    the NULs are the second byte of each pair);
// 3. any other NUL byte: no text at all (`binary`; the encoding is then what the rest gives);
// 4. bytes that are all ASCII give kAscii;
// 5. well-formed UTF-8 (a character cut off by the end of the sample counts as well-formed)
//    gives kUtf8;
// 6. else the one of Windows-1252, code page 850 and code page 865 under which the bytes above
//    0x7F read best as letters inside words: each such byte that is a letter in the encoding
//    and stands next to a letter counts for it, unless it stands right after a digit or is a
//    capital right after a small letter ("Gen\x8Ave" is Genève, not GenŠve); a degree
//    sign right after a digit counts too (F8 in the code pages 850 and 865, B0 in
//    Windows-1252). A byte that Windows-1252 leaves undefined (81 8D 8F 90 9D) rules it out.
//    The Danish æøåÆØÅ are E6 F8 E5 C6 D8 C5 in Windows-1252 and 91 9B 86 92 9D 8F in both code
//    pages. Ties go to Windows-1252, then code page 865.
struct EncodingGuess {
  TextEncoding encoding;
  std::size_t bom_size;
  bool binary = false;  // NUL bytes that are no UTF-16: not a text file
};
EncodingGuess GuessEncoding(std::string_view sample);

// A streaming decoder to UTF-8. Pieces may be split anywhere, also inside a UTF-8 sequence or
// a UTF-16 surrogate pair. A byte-order mark of the decoder's own encoding at the very start
// is dropped, so it never becomes part of a name; give the input from its first byte.
// UTF-8 input is checked and passed through; Windows-1252 bytes that it leaves undefined, and
// malformed UTF-8 or UTF-16 (a lone surrogate, a cut-off end), are invalid. kAscii decides at
// the first byte above 0x7F: it holds the text from there until it has 256 bytes (or the
// input ends), decides on those 256 bytes with GuessEncoding, whatever the pieces, and
// encoding() then tells what it chose.
class TextDecoder {
 public:
  explicit TextDecoder(TextEncoding encoding) : encoding_(encoding) {}

  // Appends the UTF-8 of `piece` to `out`. Returns false at the first invalid input; the
  // text before it has been appended, error_offset() gives the offset, counted over all the
  // input given, of its first byte, and every later call returns false.
  bool Decode(std::string_view piece, std::string& out);
  // The end of the input: appends what was held back. Returns false when the input ends
  // inside a character (error_offset() at its first byte) or an earlier call failed.
  bool Finish(std::string& out);

  TextEncoding encoding() const { return encoding_; }
  bool failed() const { return failed_; }
  std::uint64_t error_offset() const { return error_offset_; }

 private:
  bool DecodeBytes(std::string_view bytes, std::string& out);
  bool Fail(std::uint64_t offset);
  void Settle();

  static constexpr std::size_t kSettleBytes = 256;

  TextEncoding encoding_;
  bool failed_ = false;
  std::uint64_t offset_ = 0;  // offset of the first byte not yet taken
  std::uint64_t error_offset_ = 0;
  // Bytes of a character cut at the end of a piece (at most 3 for UTF-8; a UTF-16 unit and a
  // high surrogate are 1..3), or, for kAscii, the bytes held until the encoding is decided.
  std::string held_;
};

// Converts UTF-8 text to code page 865, refusing what code page 865 cannot hold instead of
// substituting it. A letter written decomposed ("a" and the combining ring U+030A) and the
// Angstrom sign U+212B are the letters code page 865 holds (å, Å). On success `ok` is true and
// `text` holds the whole conversion. Otherwise `ok` is false, `text` holds the conversion of the
// characters before the fault, `error_pos` is the byte offset of the character in `utf8`, and
// `code_point` is that character (kNoCodePoint of util/charset.h when the bytes there are not
// well-formed UTF-8).
struct Cp865Conversion {
  bool ok;
  std::string text;
  std::size_t error_pos;
  char32_t code_point;
};
Cp865Conversion Utf8ToCp865Strict(std::string_view utf8);

// UTF-8 text as a message shows it in code page 865, so that a refused name is named whole: a
// character code page 865 lacks as "<U+20AC>", a byte that is not well-formed UTF-8 as "<xE6>".
std::string ShownInCp865(std::string_view utf8);

}  // namespace vamro

#endif  // VAMRO_UTIL_TEXT_ENCODING_H_
