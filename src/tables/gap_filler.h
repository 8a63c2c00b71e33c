// Missing cells filled from their neighbours (--missing previous, interpolate): rows wait
// while a gap in one of their columns is open, and go out in order once it closes.
#ifndef VAMRO_TABLES_GAP_FILLER_H_
#define VAMRO_TABLES_GAP_FILLER_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "tables/real_table.h"
#include "util/real6.h"

namespace vamro {

// The memory of the rows held while a gap of missing cells waits for its next value.
inline constexpr std::size_t kMaxPendingBytes = 2 * 1024 * 1024;

class GapFiller {
 public:
  GapFiller(MissingRule rule, std::size_t columns) : rule_(rule), known_(columns) {}

  struct Row {
    std::vector<Real6> values;
    std::vector<char> missing;
    std::size_t open = 0;  // missing cells not yet filled
  };

  // Adds a row in order; false when too many rows wait.
  bool Add(Row row) {
    const std::uint64_t position = next_position_++;
    for (std::size_t c = 0; c < known_.size(); ++c) {
      Known& k = known_[c];
      if (row.missing[c]) {
        if (rule_ == MissingRule::kPrevious && k.any) {
          row.values[c] = k.value;
          row.missing[c] = 0;
          ++filled_;
        } else {
          ++row.open;
        }
        continue;
      }
      // A value closes the gap before it.
      if (k.gap) Close(c, position, row.values[c]);
      k.any = true;
      k.value = row.values[c];
      k.position = position;
    }
    for (std::size_t c = 0; c < known_.size(); ++c) {
      if (row.missing[c] && row.open > 0 && !known_[c].gap) {
        known_[c].gap = true;
        known_[c].gap_from = position;
      }
    }
    rows_.push_back(std::move(row));
    // A row costs its values, its marks and the two vectors that hold them.
    const std::size_t row_bytes =
        known_.size() * (sizeof(Real6) + 1) + 2 * sizeof(std::vector<char>) + 16;
    return rows_.size() * row_bytes <= kMaxPendingBytes;
  }

  // The rows whose cells are all filled, in order, while the first waiting row is complete.
  template <typename Out>
  void Drain(Out&& out) {
    while (!rows_.empty() && rows_.front().open == 0) {
      out(rows_.front().values);
      rows_.pop_front();
      ++drained_;
    }
  }

  // The end of the rows: gaps at the end take the last value. False with `column` set when a
  // column has no value at all.
  bool Finish(std::size_t& column) {
    for (std::size_t c = 0; c < known_.size(); ++c) {
      if (!known_[c].gap) continue;
      if (!known_[c].any) {
        column = c;
        return false;
      }
      Fill(c, known_[c].gap_from, next_position_, [&](std::uint64_t) { return known_[c].value; });
      known_[c].gap = false;
    }
    return true;
  }

  std::uint64_t filled() const { return filled_; }

 private:
  struct Known {
    bool any = false;
    Real6 value;
    std::uint64_t position = 0;
    bool gap = false;
    std::uint64_t gap_from = 0;
  };

  template <typename ValueAt>
  void Fill(std::size_t c, std::uint64_t from, std::uint64_t to, ValueAt&& value_at) {
    for (std::uint64_t p = from; p < to; ++p) {
      Row& row = rows_[static_cast<std::size_t>(p - drained_)];
      if (!row.missing[c]) continue;
      row.values[c] = value_at(p);
      row.missing[c] = 0;
      --row.open;
      ++filled_;
    }
  }

  void Close(std::size_t c, std::uint64_t position, const Real6& value) {
    Known& k = known_[c];
    if (!k.any || rule_ == MissingRule::kPrevious) {
      // Before the first value, the nearest value is the first one.
      const Real6 fill = k.any ? k.value : value;
      Fill(c, k.gap_from, position, [&](std::uint64_t) { return fill; });
    } else {
      const double a = Real6ToDouble(k.value), b = Real6ToDouble(value);
      const double span = static_cast<double>(position - k.position);
      Fill(c, k.gap_from, position, [&](std::uint64_t p) {
        const double t = static_cast<double>(p - k.position) / span;
        Real6 r;
        if (!DoubleToReal6(a + (b - a) * t, r)) r = value;
        return r;
      });
    }
    k.gap = false;
  }

  const MissingRule rule_;
  std::vector<Known> known_;
  std::deque<Row> rows_;
  std::uint64_t next_position_ = 0, drained_ = 0, filled_ = 0;
};

}  // namespace vamro

#endif  // VAMRO_TABLES_GAP_FILLER_H_
