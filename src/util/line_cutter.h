// The line rules of every text the program reads: a line ends at CR, LF or CR LF, and a
// Ctrl-Z ends the text. CutLine cuts one line from a view; LineCutter gives the lines of a
// buffer its owner refills in pieces that view that buffer, in bounded memory, keeping a
// CR LF whole where the buffer ends between the two.
#ifndef VAMRO_UTIL_LINE_CUTTER_H_
#define VAMRO_UTIL_LINE_CUTTER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/line_end.h"

namespace vamro {

// How the line at the start of a view ends.
enum class LineStop : std::uint8_t {
  kOpen,     // no line end in the view: the line may go on behind it
  kEnd,      // a LF, a CR LF, or a CR with another byte behind it
  kCrLast,   // a CR that is the view's last byte: a LF behind the view belongs to it
  kTextEnd,  // a Ctrl-Z: it ends the line and the text
};

struct LineCut {
  std::size_t length = 0;  // the line's bytes at the view's start
  std::size_t next = 0;    // where the rest of the view starts (past the line end, not a Ctrl-Z)
  LineStop stop = LineStop::kOpen;
};

inline LineCut CutLine(std::string_view view) {
  const char* const begin = view.data();
  const char* const stop = begin + view.size();
  const char* const p = FindLineEnd(begin, stop);
  LineCut cut;
  cut.length = cut.next = static_cast<std::size_t>(p - begin);
  if (p == stop) return cut;
  if (*p == kCtrlZ) {
    cut.stop = LineStop::kTextEnd;
    return cut;
  }
  ++cut.next;
  cut.stop = LineStop::kEnd;
  if (*p == '\r') {
    if (p + 1 == stop) {
      cut.stop = LineStop::kCrLast;
    } else if (p[1] == '\n') {
      ++cut.next;
    }
  }
  return cut;
}

// The lines of a buffer in pieces. `Source` has
//   std::string_view Unread();    the unread bytes, refilled when none are left; empty at the end
//   void Consume(std::size_t n);  n of them are read
class LineCutter {
 public:
  // The next piece of the current line into `piece` (a view of the source's buffer, valid
  // until the next call on the source). True when the piece ends its line; false when more
  // of the same line follows. At the end of the text the piece is empty and true is returned.
  template <typename Source>
  bool NextPiece(Source& source, std::string_view& piece) {
    piece = {};
    SkipPendingLf(source);
    if (ended_) return true;
    const std::string_view view = Unread(source);
    if (ended_) return true;
    const LineCut cut = CutLine(view);
    piece = view.substr(0, cut.length);
    source.Consume(cut.next);
    switch (cut.stop) {
      case LineStop::kOpen: return false;
      case LineStop::kTextEnd: ended_ = true; break;
      // The LF may be in the next fill, which must not come while `piece` views this one.
      case LineStop::kCrLast: cr_pending_ = true; break;
      case LineStop::kEnd: break;
    }
    return true;
  }

  // Reads the LF of a CR LF that a piece's line end left behind the buffer's end, if one is
  // there; for a reader that has done with the piece and wants its position final.
  template <typename Source>
  void SkipPendingLf(Source& source) {
    if (!cr_pending_) return;
    cr_pending_ = false;
    if (ended_) return;
    const std::string_view view = Unread(source);
    if (!view.empty() && view.front() == '\n') source.Consume(1);
  }

  // True when the next byte is Ctrl-Z or there is none.
  template <typename Source>
  bool AtEnd(Source& source) {
    SkipPendingLf(source);
    if (ended_) return true;
    const std::string_view view = Unread(source);
    if (!ended_ && view.front() == kCtrlZ) ended_ = true;
    return ended_;
  }

  bool ended() const { return ended_; }
  void Reset() { ended_ = cr_pending_ = false; }

 private:
  template <typename Source>
  std::string_view Unread(Source& source) {
    const std::string_view view = source.Unread();
    if (view.empty()) ended_ = true;
    return view;
  }

  bool ended_ = false;       // Ctrl-Z or the end of the bytes was reached
  bool cr_pending_ = false;  // a piece ended at a CR that was the buffer's last byte
};

}  // namespace vamro

#endif  // VAMRO_UTIL_LINE_CUTTER_H_
