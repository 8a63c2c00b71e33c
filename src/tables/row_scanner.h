// The lines of an ASCII table file as rows, read a piece of a line at a time, so that a line
// of any length takes bounded memory while every value of it is kept.
//
// The plain form (delimiter ' '): the values are the leading numbers of the line, taken one
// after another as NextNumber takes them. A token, the characters between two blanks, is
// carried from one piece into the next when a piece ends inside it.
//
// A delimited form ('\t', ',' or ';'): the line is cut into fields at every delimiter
// (FieldSplitter, without quoting); blanks around a field are ignored. A field that is a number is one value. A field that begins with
// a number and has more behind it gives that number and ends the row there (as «12abc» does
// in the plain form); a field that does not begin with a number ends the row. An empty field
// stands for the value 0 and keeps the fields behind it in their columns ("1;;3" is 1, 0, 3;
// a delimiter at the end of the line is one more, empty, field), but a line needs at least one
// number to be a row: a line of empty fields only (",,," or nothing) is no row. Empty fields
// beyond the column count are no loss. There is no quoting: a delimiter always separates.
//
// Decimal comma: the comma takes the place of the point in a number ("3,14" is 3.14) and the
// point is, like the comma in the plain form, not part of a number. It has no effect with ','
// as delimiter.
//
// A token or field longer than kMaxToken characters is not a number (it ends the row).
#ifndef VAMRO_TABLES_ROW_SCANNER_H_
#define VAMRO_TABLES_ROW_SCANNER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/field_splitter.h"
#include "tables/table_formats.h"
#include "util/real6.h"

namespace vamro {

inline constexpr std::size_t kMaxToken = 64 * 1024;

// Where the values of a row go, in order (the data file, or a test).
class ValueSink {
 public:
  virtual ~ValueSink() = default;
  virtual void Put(const Real6& value) = 0;
  // `count` values in order, as that many calls of Put.
  virtual void PutMany(const Real6* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Put(values[i]);
  }
};

class RowScanner {
 public:
  RowScanner(const TableDialect& dialect, ValueSink& sink);
  RowScanner(const RowScanner&) = delete;
  RowScanner& operator=(const RowScanner&) = delete;

  // Starts a line. learn (the first line of the file): every value goes to the sink and
  // their count becomes the column count. Otherwise at most `columns` values go, further
  // ones are dropped, and a short row is padded with zeros to exactly `columns`.
  void StartLine(bool learn, std::uint16_t columns);
  // A piece of the line with more of the line behind it.
  void Feed(std::string_view piece);
  // The line's last piece (it may be empty). Returns true when the line was a row; every
  // value of it (and the padding) has then gone to the sink. A line without a leading number
  // puts nothing.
  bool EndLine(std::string_view last_piece);

  // True when the row of the current line is complete (the zeros that pad it put): what the
  // line still holds is passed over.
  bool Complete() const { return done_; }

  // After EndLine: the values the line gave (learn: the column count, held at 65535 at most)
  // and what did not go in as it stood.
  std::uint16_t LearnedColumns() const;
  bool Padded() const { return padded_; }     // fewer values than columns
  bool Dropped() const { return dropped_; }   // more values than columns
  bool EmptyField() const { return empty_; }  // an empty field was read as 0

 private:
  void FeedPlain(std::string_view piece, bool line_ends);
  void FeedDelimited(std::string_view piece, bool line_ends);
  bool Carry(std::string_view more);  // false when the token grew too long (the row ended)
  void Numbers(std::string_view text);
  void Field(std::string_view field);
  void Take(const Real6& value);
  void TakeEmpty();
  void EndRow();
  std::string_view Swapped(std::string_view text);
  void Put(const Real6& value);
  void FlushPending();

  const bool plain_;
  const bool decimal_comma_;
  ValueSink& sink_;
  bool learn_ = false;
  std::uint16_t columns_ = 0;
  std::uint32_t count_ = 0;          // values put for this line (without padding)
  std::uint32_t pending_empty_ = 0;  // empty fields before the first number
  bool row_ = false, done_ = false, padded_ = false, dropped_ = false, empty_ = false;
  bool carrying_ = false;  // carry_ holds the beginning of a token (a field) cut by a piece
  std::string carry_;
  std::string swapped_;
  FieldSplitter splitter_;  // the delimited forms
  // The values not yet given to the sink: they go in blocks, and all of them before a public
  // call returns.
  static constexpr std::size_t kPending = 512;
  std::size_t pending_size_ = 0;
  std::array<Real6, kPending> pending_;
};

}  // namespace vamro

#endif  // VAMRO_TABLES_ROW_SCANNER_H_
