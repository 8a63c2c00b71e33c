// The one splitter of delimited lines into fields, for headers and rows alike, fed a piece of
// a record at a time so that a line of any length takes bounded memory.
//
// A field is the text between two delimiters (the record's start and end count as such);
// blanks around an unquoted field are not part of it. With quoting (RFC 4180), a field whose
// first character after any blanks is a double quote runs to the matching quote: the
// delimiter, and line ends given to it, stand inside as text, and two quotes stand for one
// ("a ""b"", c" is «a "b", c»). A quote inside an unquoted field is an ordinary character. A
// quote that is never closed runs to the end of the record.
//
// Text between the closing quote and the next delimiter ("500"5) makes the field unreadable as
// quoted: it is given unquoted, as the file writes it, so that no cell reads as 5005 and a
// message shows what stands there. Blanks there are dropped, and no-break spaces stay behind
// the quoted text, as the number reader passes over them. Names may ask to have any text there
// joined: behind the quoted text, blanks dropped ("a"b is «ab»).
//
// A field longer than the splitter's limit is given as too long, with no text.
//
// Collapsed (the blank as delimiter), a run of blanks is one delimiter; a second separator
// may be given that counts as a blank there, so that a run of blanks and commas between two
// names is one separator, as the names of a names line are separated.
#ifndef VAMRO_TABLES_FIELD_SPLITTER_H_
#define VAMRO_TABLES_FIELD_SPLITTER_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vamro {

struct SplitField {
  std::string_view text;  // valid during the call that receives it
  bool quoted = false;
  bool too_long = false;
};

class FieldSplitter {
 public:
  static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

  // collapse (with the blank as delimiter and quoting): a run of blanks is one delimiter, and
  // blanks at the start or end of the record make no field. `also` (collapsed only, 0 for
  // none) separates as a blank does.
  // join_glued: text behind a closing quote is joined to the quoted text (for names).
  FieldSplitter(char delimiter, bool quoting, std::size_t max_field = kNoLimit,
                bool collapse = false, char also = 0, bool join_glued = false)
      : delimiter_(delimiter),
        also_(collapse ? also : '\0'),
        quoting_(quoting),
        collapse_(collapse),
        join_glued_(join_glued),
        max_field_(max_field) {}

  // Starts a new record.
  void Reset() {
    state_ = State::kStart;
    ResetField();
  }

  // A piece of the record with more of it behind. Each field that ends in it goes to
  // `on_field` (a callable taking const SplitField& and returning false to stop: the rest of
  // the piece is then not looked at). Returns false when on_field stopped.
  template <typename OnField>
  bool Feed(std::string_view piece, OnField&& on_field) {
    return Scan(piece, false, on_field);
  }
  // The record's last piece (it may be empty): its last field goes out too.
  template <typename OnField>
  bool End(std::string_view piece, OnField&& on_field) {
    const bool more = Scan(piece, true, on_field);
    Reset();
    return more;
  }

  // True after a Feed that ended inside quotes: a line end there belongs to the field.
  bool InQuotes() const { return state_ == State::kQuoted; }

 private:
  enum class State { kStart, kPlain, kQuoted, kQuoteSeen, kAfterQuote };

  bool IsDelimiter(char c) const { return c == delimiter_ || (also_ != 0 && c == also_); }
  // The first delimiter in piece from pos on, or npos.
  std::size_t FindDelimiter(std::string_view piece, std::size_t pos) const {
    if (also_ == 0) return piece.find(delimiter_, pos);
    const char both[] = {delimiter_, also_};
    return piece.find_first_of(std::string_view(both, 2), pos);
  }

  void ResetField() {
    carry_.clear();
    quoted_ = false;
    too_long_ = false;
    quoted_end_ = 0;
  }

  // True when something other than blanks (and no-break spaces, which a number's reading
  // passes over as blanks) stands behind the closing quote.
  bool TextBehindQuote() const {
    for (std::size_t i = quoted_end_; i < carry_.size(); ++i) {
      if (carry_[i] == ' ') continue;
      if (carry_[i] == '\xC2' && i + 1 < carry_.size() && carry_[i + 1] == '\xA0') {
        ++i;
        continue;
      }
      return true;
    }
    return false;
  }

  void Keep(std::string_view text) {
    if (too_long_) return;
    if (carry_.size() + text.size() > max_field_) {
      too_long_ = true;
      carry_.clear();
      return;
    }
    carry_.append(text);
  }

  // The field held in carry_ (and `rest` behind it), blanks at its end dropped outside the
  // quoted text.
  template <typename OnField>
  bool Emit(std::string_view rest, OnField& on_field) {
    SplitField field;
    field.quoted = quoted_;
    if (carry_.empty() && !too_long_) {
      field.text = rest;
    } else {
      Keep(rest);
      field.text = carry_;
    }
    if (quoted_ && !too_long_ && quoted_end_ < carry_.size()) {
      if (join_glued_ || !TextBehindQuote()) {
        std::string joined = carry_.substr(0, quoted_end_);
        for (std::size_t i = quoted_end_; i < carry_.size(); ++i) {
          if (carry_[i] != ' ') joined.push_back(carry_[i]);
        }
        carry_ = std::move(joined);
      } else {
        // The field as written: its quotes (doubled inside) and the text behind them.
        std::string written = "\"";
        for (std::size_t i = 0; i < quoted_end_; ++i) {
          if (carry_[i] == '"') written.push_back('"');
          written.push_back(carry_[i]);
        }
        written.push_back('"');
        written.append(carry_, quoted_end_, std::string::npos);
        carry_ = std::move(written);
        quoted_ = false;
        if (carry_.size() > max_field_) too_long_ = true;
      }
      field.quoted = quoted_;
      field.text = carry_;
    }
    field.too_long = too_long_;
    if (field.too_long) field.text = {};
    const std::size_t keep_from = quoted_ ? quoted_end_ : 0;
    while (field.text.size() > keep_from && field.text.back() == ' ') field.text.remove_suffix(1);
    if (!quoted_) {
      while (!field.text.empty() && field.text.front() == ' ') field.text.remove_prefix(1);
    }
    const bool more = on_field(static_cast<const SplitField&>(field));
    ResetField();
    state_ = State::kStart;
    return more;
  }

  template <typename OnField>
  bool Scan(std::string_view piece, bool ends, OnField& on_field) {
    std::size_t pos = 0;
    const std::size_t n = piece.size();
    for (;;) {
      switch (state_) {
        case State::kStart:
          if (quoting_) {
            std::size_t at = pos;
            while (at < n && (piece[at] == ' ' || (also_ != 0 && piece[at] == also_))) ++at;
            if (at < n && piece[at] == '"') {
              quoted_ = true;
              pos = at + 1;
              state_ = State::kQuoted;
              break;
            }
            if (at == n && (!ends || collapse_)) {
              // Only blanks so far: a quote may still open the field in the next piece.
              return true;
            }
            pos = at;
          }
          state_ = State::kPlain;
          [[fallthrough]];
        case State::kPlain:
        case State::kAfterQuote: {
          const std::size_t end = FindDelimiter(piece, pos);
          std::string_view part =
              piece.substr(pos, end == std::string_view::npos ? n - pos : end - pos);
          if (state_ == State::kAfterQuote) {
            // Text behind a closing quote: held for Emit, which decides what it makes.
            Keep(part);
            part = {};
          }
          if (end == std::string_view::npos) {
            if (ends) return Emit(part, on_field);
            Keep(part);
            return true;
          }
          if (!Emit(part, on_field)) return false;
          // A delimiter at the end of the record is followed by one more, empty, field.
          pos = end + 1;
          break;
        }
        case State::kQuoted: {
          const std::size_t quote = piece.find('"', pos);
          // The commonest quoted field, "text" and the delimiter (or the record's end) right
          // behind: given as it stands in the piece.
          if (quote != std::string_view::npos && carry_.empty() && !too_long_ &&
              ((quote + 1 < n && IsDelimiter(piece[quote + 1])) || (quote + 1 == n && ends))) {
            SplitField field;
            field.text = piece.substr(pos, quote - pos);
            field.quoted = true;
            ResetField();
            state_ = State::kStart;
            if (!on_field(static_cast<const SplitField&>(field))) return false;
            if (quote + 1 == n) return true;
            pos = quote + 2;
            if (pos == n && !ends) return true;
            break;
          }
          if (quote == std::string_view::npos) {
            Keep(piece.substr(pos));
            if (ends) {
              quoted_end_ = carry_.size();
              return Emit({}, on_field);
            }
            return true;
          }
          Keep(piece.substr(pos, quote - pos));
          pos = quote + 1;
          state_ = State::kQuoteSeen;
          break;
        }
        case State::kQuoteSeen:
          if (pos == n) {
            if (!ends) return true;  // the next piece says whether the quote is doubled
            quoted_end_ = carry_.size();
            return Emit({}, on_field);
          }
          if (piece[pos] == '"') {
            Keep("\"");
            ++pos;
            state_ = State::kQuoted;
            break;
          }
          quoted_end_ = carry_.size();
          state_ = State::kAfterQuote;
          break;
      }
      if (pos == n && !ends) return true;
    }
  }

  const char delimiter_;
  const char also_;
  const bool quoting_;
  const bool collapse_;
  const bool join_glued_;
  const std::size_t max_field_;
  State state_ = State::kStart;
  bool quoted_ = false, too_long_ = false;
  std::size_t quoted_end_ = 0;  // carry_'s length at the closing quote
  std::string carry_;
};

// Splits a whole record; `on_field` as for FieldSplitter::Feed.
template <typename OnField>
void SplitFields(std::string_view record, char delimiter, bool quoting, OnField&& on_field) {
  FieldSplitter splitter(delimiter, quoting);
  splitter.End(record, on_field);
}

}  // namespace vamro

#endif  // VAMRO_TABLES_FIELD_SPLITTER_H_
