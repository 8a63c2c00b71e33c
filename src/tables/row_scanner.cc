#include "tables/row_scanner.h"

#include <algorithm>

#include "util/number_text.h"

namespace vamro {

RowScanner::RowScanner(const TableDialect& dialect, ValueSink& sink)
    : plain_(dialect.Plain()),
      decimal_comma_(dialect.ReadsDecimalComma()),
      sink_(sink),
      splitter_(dialect.delimiter, /*quoting=*/false, kMaxToken) {}

void RowScanner::StartLine(bool learn, std::uint16_t columns) {
  learn_ = learn;
  columns_ = columns;
  count_ = 0;
  pending_empty_ = 0;
  row_ = done_ = padded_ = dropped_ = empty_ = false;
  carrying_ = false;
  carry_.clear();
  splitter_.Reset();
}

void RowScanner::Feed(std::string_view piece) {
  if (plain_) {
    FeedPlain(piece, false);
  } else {
    FeedDelimited(piece, false);
  }
  FlushPending();
}

bool RowScanner::EndLine(std::string_view last_piece) {
  if (plain_) {
    FeedPlain(last_piece, true);
  } else {
    FeedDelimited(last_piece, true);
  }
  EndRow();
  FlushPending();
  return row_;
}

void RowScanner::Put(const Real6& value) {
  if (pending_size_ == kPending) FlushPending();
  pending_[pending_size_++] = value;
}

void RowScanner::FlushPending() {
  if (pending_size_ == 0) return;
  const std::size_t n = pending_size_;
  pending_size_ = 0;
  sink_.PutMany(pending_.data(), n);
}

std::uint16_t RowScanner::LearnedColumns() const {
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(count_, kMaxPoints));
}

bool RowScanner::Carry(std::string_view more) {
  if (carry_.size() + more.size() > kMaxToken) {
    // Too long to be a number: the row ends at it, wherever the token ends.
    carrying_ = false;
    carry_.clear();
    EndRow();
    return false;
  }
  carry_.append(more);
  return true;
}

void RowScanner::FeedPlain(std::string_view piece, bool line_ends) {
  if (done_) return;
  if (carrying_) {
    // The piece goes on with the token that the last one ended in.
    const std::size_t end = piece.find(' ');
    if (!Carry(piece.substr(0, end))) return;
    if (end == std::string_view::npos && !line_ends) return;
    carrying_ = false;
    Numbers(carry_);
    if (done_ || end == std::string_view::npos) return;
    piece.remove_prefix(end);
  }
  if (line_ends) {
    Numbers(piece);
    return;
  }
  // Only the tokens in front of the piece's last blank are whole.
  const std::size_t last = piece.rfind(' ');
  const std::size_t whole = last == std::string_view::npos ? 0 : last + 1;
  Numbers(piece.substr(0, whole));
  if (done_ || whole == piece.size()) return;
  carry_.clear();
  carrying_ = true;
  Carry(piece.substr(whole));
}

void RowScanner::FeedDelimited(std::string_view piece, bool line_ends) {
  if (done_) return;
  const auto on_field = [this](const SplitField& field) {
    if (field.too_long) {
      EndRow();  // too long to be a number: the row ends at it
      return false;
    }
    Field(field.text);
    return !done_;
  };
  if (line_ends) {
    splitter_.End(piece, on_field);
  } else {
    splitter_.Feed(piece, on_field);
  }
}

std::string_view RowScanner::Swapped(std::string_view text) {
  swapped_.assign(text);
  for (char& c : swapped_) {
    if (c == ',') {
      c = '.';
    } else if (c == '.') {
      c = ',';
    }
  }
  return swapped_;
}

void RowScanner::Numbers(std::string_view text) {
  std::string_view s = decimal_comma_ ? Swapped(text) : text;
  while (!done_) {
    if (!learn_ && count_ >= columns_) {
      // The row is full: a number behind it is dropped, anything else ends the row.
      while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
      if (s.empty()) return;
      Real6 value;
      if (NextNumber(s, value)) Take(value);
      EndRow();
      return;
    }
    if (pending_size_ == kPending) FlushPending();
    // The numbers go straight into the pending block, as many as the row and the block take.
    std::size_t room = kPending - pending_size_;
    if (!learn_) room = std::min<std::size_t>(room, columns_ - count_);
    const NumbersTaken taken = NextNumbers(s, pending_.data() + pending_size_, room);
    if (taken.count > 0) {
      row_ = true;  // the plain form has no empty fields waiting in front
      pending_size_ += taken.count;
      count_ += static_cast<std::uint32_t>(taken.count);
    }
    if (taken.failed) {
      EndRow();
      return;
    }
    if (s.empty()) return;
  }
}

void RowScanner::Field(std::string_view field) {
  if (field.empty()) {
    TakeEmpty();
    return;
  }
  std::string_view s = decimal_comma_ ? Swapped(field) : field;
  Real6 value;
  if (!NextNumber(s, value)) {
    EndRow();
    return;
  }
  Take(value);
  if (!s.empty()) EndRow();  // more behind the number in its field
}

void RowScanner::Take(const Real6& value) {
  if (!row_) {
    row_ = true;
    // The empty fields in front of the row's first number stand in their columns.
    for (; pending_empty_ > 0; --pending_empty_) TakeEmpty();
  }
  if (learn_ || count_ < columns_) {
    Put(value);
    ++count_;
    return;
  }
  dropped_ = true;
  EndRow();
}

void RowScanner::TakeEmpty() {
  if (!row_) {
    ++pending_empty_;
    return;
  }
  if (learn_ || count_ < columns_) {
    Put(kReal6Zero);
    ++count_;
    empty_ = true;
  }
}

void RowScanner::EndRow() {
  if (done_) return;
  done_ = true;
  if (!row_ || learn_ || count_ >= columns_) return;
  padded_ = true;
  for (; count_ < columns_; ++count_) Put(kReal6Zero);
}

}  // namespace vamro
