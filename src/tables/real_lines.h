// The lines of a real table: its bytes decoded to UTF-8 (in the encoding given, or the one its
// first bytes show) and cut at CR, LF and CR LF. A Ctrl-Z ends the text, as the program's own
// text files have it. Memory is bounded: a line longer than kMaxRecordBytes fails.
#ifndef VAMRO_TABLES_REAL_LINES_H_
#define VAMRO_TABLES_REAL_LINES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tables/byte_source.h"
#include "tables/real_table.h"
#include "util/line_cutter.h"
#include "util/text_encoding.h"

namespace vamro {

// The longest line (or quoted record) the reader holds.
inline constexpr std::size_t kMaxRecordBytes = 1 << 20;
// The bytes the encoding is guessed from.
inline constexpr std::size_t kGuessBytes = 64 * 1024;

// The encoding of the choice; for kAuto (and the byte order of UTF-16) judged from `start`.
TextEncoding ChosenEncoding(EncodingChoice choice, std::string_view start);

// A line of blanks and tabs only: no data.
bool IsBlankLine(std::string_view line);

class LineReader {
 public:
  LineReader(ByteSource& source, EncodingChoice choice) : source_(source), choice_(choice) {}

  // The next line into `line`; false at the end or on a failure (failed() tells).
  bool Next(std::string& line) {
    for (;;) {
      const LineCut cut = CutLine(std::string_view(text_).substr(pos_));
      if (cut.stop == LineStop::kTextEnd) {
        ended_ = true;
        text_.resize(pos_ + cut.length);
        continue;
      }
      // A CR at the very end of what is decoded may be followed by its LF.
      if (cut.stop == LineStop::kCrLast && !ended_) {
        if (!Fill()) return false;
        continue;
      }
      if (cut.stop != LineStop::kOpen) {
        line.assign(text_, pos_, cut.length);
        pos_ += cut.next;
        ++number_;
        return true;
      }
      if (ended_) {
        if (pos_ >= text_.size()) return false;
        line.assign(text_, pos_);
        pos_ = text_.size();
        ++number_;
        return true;
      }
      if (text_.size() - pos_ > kMaxRecordBytes) {
        failure_ = RealTableFailure::kLineTooLong;
        failure_line_ = number_ + 1;
        return false;
      }
      if (!Fill()) return false;
    }
  }

  std::uint32_t number() const { return number_; }
  RealTableFailure failure() const { return failure_; }
  std::uint32_t failure_line() const { return failure_line_; }
  std::string_view encoding_name() const {
    return decoder_ ? TextEncodingName(decoder_->encoding())
                    : TextEncodingName(TextEncoding::kAscii);
  }
  bool encoding_found() const { return choice_ == EncodingChoice::kAuto; }
  TextEncoding encoding() const { return decoder_ ? decoder_->encoding() : TextEncoding::kAscii; }

 private:
  // Decodes more of the input behind what is left; false on a failure.
  bool Fill() {
    text_.erase(0, pos_);
    pos_ = 0;
    if (!decoder_) {
      // The encoding is judged from the first bytes.
      std::string start;
      while (start.size() < kGuessBytes) {
        const std::string_view piece = source_.ReadPiece();
        if (piece.empty()) break;
        start.append(piece);
      }
      decoder_ = std::make_unique<TextDecoder>(ChosenEncoding(choice_, start));
      // NUL bytes that are no UTF-16: a binary file (a VamroII data file, a zip), no text.
      const TextEncoding chosen = decoder_->encoding();
      if (GuessEncoding(start).binary && chosen != TextEncoding::kUtf16Le &&
          chosen != TextEncoding::kUtf16Be) {
        failure_ = RealTableFailure::kNotText;
        return false;
      }
      if (!Decode(start)) return false;
      if (start.size() < kGuessBytes) return Finish();
      return true;
    }
    const std::string_view piece = source_.ReadPiece();
    if (piece.empty()) return Finish();
    return Decode(piece);
  }

  bool Decode(std::string_view bytes) {
    if (decoder_->Decode(bytes, text_)) return true;
    return Fail();
  }

  bool Finish() {
    ended_ = true;
    if (decoder_->Finish(text_)) return true;
    return Fail();
  }

  bool Fail() {
    // The line of the first byte that is not of the encoding: the lines before it, and the
    // line ends in what was decoded of it.
    failure_ = RealTableFailure::kEncoding;
    std::uint32_t line = number_ + 1;
    for (std::size_t i = pos_; i < text_.size(); ++i) {
      if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n')))
        ++line;
    }
    failure_line_ = line;
    return false;
  }

  ByteSource& source_;
  const EncodingChoice choice_;
  std::unique_ptr<TextDecoder> decoder_;
  std::string text_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  std::uint32_t number_ = 0;
  RealTableFailure failure_ = RealTableFailure::kNone;
  std::uint32_t failure_line_ = 0;
};

}  // namespace vamro

#endif  // VAMRO_TABLES_REAL_LINES_H_
