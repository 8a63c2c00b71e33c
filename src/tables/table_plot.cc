#include "tables/table_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "util/axis_numbers.h"
#include "util/charset.h"
#include "util/real_shortest.h"

namespace vamro {
namespace {

// Layout, in pixels. A chart is a header line (name and range) above its plot area; the
// horizontal axis's labels and caption stand under the last chart only, the legend of an
// overlay under them.
constexpr double kPad = 12;  // from the picture's edge
constexpr int kTitleHeight = 34;
constexpr int kHeader = 20;
constexpr int kChartGap = 14;
constexpr int kFooter = 42;
constexpr int kLegendLine = 16;
constexpr double kXMargin = 6;  // between the frame and the first and last point
constexpr double kTickLength = 4;
constexpr double kLabelGap = 7;        // from a value label to the frame
constexpr double kXLabelSpace = 10;    // between two labels of the horizontal axis
constexpr double kYLabelSpacing = 15;  // between two value labels at least
constexpr int kMaxTicks = 8;
constexpr double kValueMargin = 0.05;  // of the range, above and below
constexpr double kFontSize = 11, kTitleSize = 15, kNoteSize = 10;

constexpr const char* kLineColour = "#1f5fa8";
constexpr const char* kGridColour = "#e2e2e2";
constexpr const char* kFrameColour = "#808080";
constexpr const char* kNoteColour = "#a03000";
// Colours of an overlay that stay apart for the common colour-vision deficiencies (the
// Okabe-Ito set without its yellow, which is too light on white); after eight, the same
// colours again with dashes, then dots.
constexpr const char* kPalette[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                    "#e69f00", "#56b4e9", "#000000", "#7f7f7f"};
constexpr std::size_t kPaletteSize = std::size(kPalette);
constexpr const char* kDashes[] = {"", "6 3", "1.5 2.5"};

// Texts of the picture (UTF-8).
constexpr const char* kPoint = " punkt";
constexpr const char* kPoints = " punkter";
constexpr const char* kVariable = " variabel";
constexpr const char* kVariables = " variabler";
constexpr const char* kPointNumber = "Punkt nr.";
constexpr const char* kNoPoints = "ingen punkter";
constexpr const char* kConstant = "konstant ";
constexpr const char* kMin = "min ";
constexpr const char* kMax = " \xC2\xB7 maks ";
constexpr const char* kUnnamed = "(variabel ";
constexpr const char* kLinear = "line\xC3\xA6r: v\xC3\xA6rdier \xE2\x89\xA4 0";
constexpr const char* kEllipsis = "\xE2\x80\xA6";
constexpr const char* kFrom = " fra ";
constexpr const char* kUnitNames[] = {"dage", "timer", "minutter", "sekunder"};
constexpr const char* kMonthNames[] = {"jan", "feb", "mar", "apr", "maj", "jun",
                                   "jul", "aug", "sep", "okt", "nov", "dec"};

// Advance widths of the sans-serif face (DejaVu Sans, the usual one), in 1/2048 em, for the
// characters 0x20 to 0x7E (checked against rsvg-convert's rendering).
constexpr std::uint16_t kAdvance[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1573, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};

double AdvanceOf(std::uint32_t c) {
  if (c >= 0x20 && c <= 0x7E) return kAdvance[c - 0x20];
  switch (c) {
    case 0xE6: return 2010;  // æ
    case 0xC6: return 2011;  // Æ
    case 0xF8: return 1253;  // ø
    case 0xD8: return 1612;  // Ø
    case 0xE5: return 1255;  // å
    case 0xC5: return 1401;  // Å
    case 0xB7: return 651;   // ·
    default: return 2048;    // anything else: a whole em, the widest
  }
}

// The code points of UTF-8 text, with the byte length of each.
template <typename F>
void ForEachCodePoint(std::string_view utf8, F f) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    n = std::min(n, utf8.size() - i);
    const std::uint32_t lead = b;
    std::uint32_t c = n == 1 ? lead : lead & (0x3Fu >> (n - 1));
    for (std::size_t k = 1; k < n; ++k) {
      const std::uint32_t next = static_cast<unsigned char>(utf8[i + k]);
      c = c << 6 | (next & 0x3Fu);
    }
    f(c, i, n);
    i += n;
  }
}

// Code page 865 as UTF-8, control bytes (which XML does not allow) as the replacement
// character.
std::string Utf8Of(std::string_view cp865) {
  std::string out;
  for (const char c : cp865) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += "\xEF\xBF\xBD";
    } else {
      AppendCp865AsUtf8(out, std::string_view(&c, 1));
    }
  }
  return out;
}

// UTF-8 text as character data: the five XML specials escaped.
std::string Markup(std::string_view utf8) {
  std::string out;
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// A coordinate to a tenth of a pixel, without ".0".
void AppendCoordinate(std::string& out, double v) {
  // Rounding to whole tenths first keeps the output independent of float formatting and locale:
  // 12.34 becomes 123 and then "12.3". The sign is written separately because -5 / 10 is 0 and
  // would lose it, and -0.04 rounds to a plain "0".
  long long tenths = std::llround(v * 10);
  if (tenths < 0) {
    out += '-';
    tenths = -tenths;
  }
  out += std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    out += '.';
    out += static_cast<char>('0' + tenths % 10);
  }
}

void AppendPair(std::string& out, double x, double y) {
  AppendCoordinate(out, x);
  out += ',';
  AppendCoordinate(out, y);
}

std::string Coordinate(double v) {
  std::string s;
  AppendCoordinate(s, v);
  return s;
}

void AppendLine(std::string& out, double x1, double y1, double x2, double y2, const char* colour) {
  out += "<line x1=\"" + Coordinate(x1) + "\" y1=\"" + Coordinate(y1) + "\" x2=\"" +
         Coordinate(x2) + "\" y2=\"" + Coordinate(y2) + "\" stroke=\"" + colour + "\"/>\n";
}

// `text` cut to `max_width` with "…" at its end; true when it was cut.
bool Shorten(std::string& text, double size, bool bold, double max_width) {
  if (PlotTextWidth(text, size, bold) <= max_width) return false;
  const double room = max_width - PlotTextWidth(kEllipsis, size, bold);
  std::size_t keep = 0;
  double used = 0;
  bool full = false;
  ForEachCodePoint(text, [&](std::uint32_t, std::size_t at, std::size_t n) {
    if (full) return;
    const double w = PlotTextWidth(std::string_view(text).substr(at, n), size, bold);
    if (used + w > room) {
      full = true;
      return;
    }
    used += w;
    keep = at + n;
  });
  text.resize(keep);
  text += kEllipsis;
  return true;
}

enum class Anchor { kStart, kMiddle, kEnd };

struct Label {
  double size = kFontSize;
  bool bold = false;
  const char* fill = nullptr;  // nullptr: the picture's
};

// A text (UTF-8), shortened to `max_width` when that is above 0; a shortened text keeps the
// whole one in its <title>.
void AppendLabel(std::string& out, double x, double y, Anchor anchor, std::string text,
                 double max_width = 0, Label style = {}) {
  const std::string whole = text;
  const bool cut = max_width > 0 && Shorten(text, style.size, style.bold, max_width);
  out += "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\"";
  if (anchor == Anchor::kMiddle) out += " text-anchor=\"middle\"";
  if (anchor == Anchor::kEnd) out += " text-anchor=\"end\"";
  if (style.size != kFontSize) out += " font-size=\"" + Coordinate(style.size) + "\"";
  if (style.bold) out += " font-weight=\"bold\"";
  if (style.fill != nullptr) out += std::string(" fill=\"") + style.fill + "\"";
  out += '>';
  if (cut) out += "<title>" + Markup(whole) + "</title>";
  out += Markup(text);
  out += "</text>\n";
}

struct TickMark {
  double value;
  std::string text;
};

// One axis: where values lie on the screen and the ticks to mark. `low`..`high` maps to
// `from`..`to` (pixels), in log10 of the values on a logarithmic axis; a single value lies at
// the middle, its one tick.
struct Axis {
  double low = 0, high = 0;
  double from = 0, to = 0;
  bool single = false;
  bool log = false;
  std::vector<TickMark> ticks;

  double Position(double v) const {
    if (single) return (from + to) / 2;
    const double at = log ? std::log10(v) : v;
    return from + (to - from) * ((at - low) / (high - low));
  }
};

std::vector<TickMark> LinearTicks(double lo, double hi, TickStep step) {
  std::vector<TickMark> ticks;
  const TickRange range = TicksWithin(lo, hi, step);
  const bool exponent_form = TicksNeedExponent(range, step);
  std::vector<std::string> texts;
  for (std::int64_t i = range.first; i <= range.last; ++i)
    texts.push_back(TickText(i, step, exponent_form));
  if (exponent_form) AlignExponentTexts(texts);
  for (std::int64_t i = range.first; i <= range.last; ++i)
    ticks.push_back(
        {static_cast<double>(i) * step.Value(), texts[static_cast<std::size_t>(i - range.first)]});
  return ticks;
}

// Ticks of a logarithmic axis over [10^lo, 10^hi]: powers of ten, a step of several decades
// for a wide range, 1-2-5 in each decade for a narrow one, and linear ticks inside one decade.
std::vector<TickMark> LogTicks(double lo, double hi, int max_ticks) {
  const auto e0 = static_cast<int>(std::ceil(lo - 1e-9));
  const auto e1 = static_cast<int>(std::floor(hi + 1e-9));
  std::vector<std::pair<int, int>> marks;  // mantissa, exponent
  if (e1 - e0 + 1 >= 3) {
    // Every d-th power of ten, d the smallest of 1, 2, 5, 10, 20, ... that gives few enough.
    const auto count = [&](int d) {
      int n = 0;
      for (int e = e0; e <= e1; ++e) n += e % d == 0 ? 1 : 0;
      return n;
    };
    int d = 1;
    while (count(d) > max_ticks && count(d) > 2) d = d == 1 ? 2 : d == 2 ? 5 : d * 2;
    for (int e = e0; e <= e1; ++e) {
      if (e % d == 0) marks.push_back({1, e});
    }
  } else {
    for (int e = e0 - 1; e <= e1; ++e) {
      for (const int m : {1, 2, 5}) {
        const double at = std::log10(m) + e;
        if (at >= lo - 1e-9 && at <= hi + 1e-9) marks.push_back({m, e});
      }
    }
    if (static_cast<int>(marks.size()) > max_ticks) {
      marks.erase(std::remove_if(marks.begin(), marks.end(), [](auto m) { return m.first != 1; }),
                  marks.end());
    }
    if (marks.size() < 3) {
      // Inside a decade or two: linear ticks, all of them above zero.
      const double a = std::pow(10.0, lo), b = std::pow(10.0, hi);
      std::vector<TickMark> ticks = LinearTicks(a, b, ChooseTickStep(a, b, max_ticks, false));
      ticks.erase(std::remove_if(ticks.begin(), ticks.end(),
                                 [](const TickMark& t) { return !(t.value > 0); }),
                  ticks.end());
      return ticks;
    }
  }
  bool exponent_form = false;
  for (const auto& [m, e] : marks) exponent_form |= e < -4 || e >= 9;
  std::vector<TickMark> ticks;
  for (const auto& [m, e] : marks) {
    const TickStep step{1, e};
    ticks.push_back({m * step.Value(), TickText(m, step, exponent_form)});
  }
  return ticks;
}

// The value axis of a chart over min..max. Log: every value is above zero.
Axis ValueAxis(double min, double max, double from, double to, bool log, int max_ticks,
               const std::string& single_text) {
  Axis a;
  a.from = from;
  a.to = to;
  if (!(max > min)) {
    a.single = true;
    a.low = a.high = min;
    a.ticks.push_back({min, single_text});
    return a;
  }
  if (log) {
    a.log = true;
    const double l0 = std::log10(min), l1 = std::log10(max);
    const double margin = (l1 - l0) * kValueMargin;
    a.low = l0 - margin;
    a.high = l1 + margin;
    a.ticks = LogTicks(a.low, a.high, max_ticks);
    return a;
  }
  const double margin = (max - min) * kValueMargin;
  a.low = min - margin;
  a.high = max + margin;
  a.ticks = LinearTicks(a.low, a.high, ChooseTickStep(a.low, a.high, max_ticks, false));
  return a;
}

// True when the labels of the horizontal ticks, centred on their places in a plot of `width`
// pixels over low..high, keep apart.
bool LabelsKeepApart(const std::vector<TickMark>& ticks, double low, double high, double width) {
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    const double gap = (ticks[i].value - ticks[i - 1].value) / (high - low) * width;
    const double need = (PlotTextWidth(ticks[i].text, kFontSize, false) +
                         PlotTextWidth(ticks[i - 1].text, kFontSize, false)) /
                            2 +
                        kXLabelSpace;
    if (std::fabs(gap) < need) return false;
  }
  return true;
}

// The horizontal ticks: the smallest 1-2-2,5-5 step of at most kMaxTicks whose labels keep
// apart (steps of 1 at least for the point number).
std::vector<TickMark> HorizontalTicks(double low, double high, double width, bool whole) {
  TickStep step = ChooseTickStep(low, high, kMaxTicks, whole);
  std::vector<TickMark> ticks;
  for (int guard = 0; guard < 80; ++guard, step = NextTickStep(step)) {
    if (whole && step.exponent < 0) continue;
    ticks = LinearTicks(low, high, step);
    if (LabelsKeepApart(ticks, low, high, width)) return ticks;
  }
  return ticks;
}

// ---------------------------------------------------------------------------------------
// Dates

constexpr double kSecondsOfUnit[] = {86400, 3600, 60, 1};  // TimeUnit's order
// Moments from 1970 up to this many seconds away are drawn as dates.
constexpr double kCalendarSeconds = 1e15;

Real6 Real6Of(double v) {
  Real6 r;
  DoubleToReal6(v, r);
  return r;
}

double SecondsOf(const DateTime& t) {
  return static_cast<double>(t.days) * 86400 + static_cast<double>(t.nanoseconds) / 1e9;
}

enum class DateStepKind { kSeconds, kMonths, kYears };
struct DateStep {
  DateStepKind kind;
  std::int64_t count;  // seconds, months or years
};
constexpr DateStep kDateSteps[] = {
    {DateStepKind::kSeconds, 1},      {DateStepKind::kSeconds, 2},
    {DateStepKind::kSeconds, 5},      {DateStepKind::kSeconds, 10},
    {DateStepKind::kSeconds, 15},     {DateStepKind::kSeconds, 30},
    {DateStepKind::kSeconds, 60},     {DateStepKind::kSeconds, 120},
    {DateStepKind::kSeconds, 300},    {DateStepKind::kSeconds, 600},
    {DateStepKind::kSeconds, 900},    {DateStepKind::kSeconds, 1800},
    {DateStepKind::kSeconds, 3600},   {DateStepKind::kSeconds, 7200},
    {DateStepKind::kSeconds, 10800},  {DateStepKind::kSeconds, 21600},
    {DateStepKind::kSeconds, 43200},  {DateStepKind::kSeconds, 86400},
    {DateStepKind::kSeconds, 172800}, {DateStepKind::kSeconds, 604800},
    {DateStepKind::kSeconds, 1209600},
    {DateStepKind::kMonths, 1},       {DateStepKind::kMonths, 2},
    {DateStepKind::kMonths, 3},       {DateStepKind::kMonths, 6},
    {DateStepKind::kYears, 1},        {DateStepKind::kYears, 2},
    {DateStepKind::kYears, 5},        {DateStepKind::kYears, 10},
    {DateStepKind::kYears, 20},       {DateStepKind::kYears, 50},
    {DateStepKind::kYears, 100},      {DateStepKind::kYears, 200},
    {DateStepKind::kYears, 500},      {DateStepKind::kYears, 1000},
    {DateStepKind::kYears, 2000},     {DateStepKind::kYears, 5000},
    {DateStepKind::kYears, 10000},    {DateStepKind::kYears, 20000},
    {DateStepKind::kYears, 50000},    {DateStepKind::kYears, 100000},
};

double ApproxSeconds(const DateStep& s) {
  switch (s.kind) {
    case DateStepKind::kSeconds: return static_cast<double>(s.count);
    case DateStepKind::kMonths: return static_cast<double>(s.count) * 30.44 * 86400;
    case DateStepKind::kYears: return static_cast<double>(s.count) * 365.25 * 86400;
  }
  return 1;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::string TwoDigits(std::int64_t v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

// The tick label of a moment at a step of this size.
std::string DateLabel(double seconds, const DateStep& step) {
  const auto whole = static_cast<std::int64_t>(std::floor(seconds + 0.5));
  const std::int64_t day = FloorDiv(whole, 86400);
  const std::int64_t into = whole - day * 86400;
  const CivilDate d = CivilFromDays(day);
  if (step.kind == DateStepKind::kYears) return std::to_string(d.year);
  if (step.kind == DateStepKind::kMonths)
    return std::string(kMonthNames[d.month - 1]) + " " + std::to_string(d.year);
  // A day, and at midnight the day of a step of hours or minutes too ("27. mar 00:00" would
  // not fit): the times between say where in that day they are.
  if (step.count >= 86400 || into == 0) return std::to_string(d.day) + ". " + kMonthNames[d.month - 1];
  std::string t = TwoDigits(into / 3600) + ":" + TwoDigits(into / 60 % 60);
  if (step.count < 60) t += ":" + TwoDigits(into % 60);
  return t;
}

// The moments of a step inside [t0, t1] (seconds since 1970), at most `most` + 1.
std::vector<double> DateMoments(double t0, double t1, const DateStep& step, std::size_t most) {
  std::vector<double> out;
  if (step.kind == DateStepKind::kSeconds) {
    // Weeks begin on Monday (1970-01-05 is day 4).
    const double offset = step.count % 604800 == 0 ? 4 * 86400.0 : 0;
    const auto s = static_cast<double>(step.count);
    for (double k = std::ceil((t0 - offset) / s - 1e-9); out.size() <= most; ++k) {
      const double t = k * s + offset;
      if (t > t1 + 1e-6) break;
      out.push_back(t);
    }
    return out;
  }
  const CivilDate start = CivilFromDays(static_cast<std::int64_t>(std::floor(t0 / 86400)));
  if (step.kind == DateStepKind::kMonths) {
    std::int64_t m = start.year * 12 + (start.month - 1);
    m = FloorDiv(m + step.count - 1, step.count) * step.count;
    for (; out.size() <= most; m += step.count) {
      const std::int64_t year = FloorDiv(m, 12);
      const double t = static_cast<double>(DaysFromCivil(year, static_cast<int>(m - year * 12) + 1, 1)) * 86400;
      if (t > t1 + 1e-6) break;
      if (t >= t0 - 1e-6) out.push_back(t);
    }
    return out;
  }
  for (std::int64_t y = FloorDiv(start.year + step.count - 1, step.count) * step.count;
       out.size() <= most; y += step.count) {
    const double t = static_cast<double>(DaysFromCivil(y, 1, 1)) * 86400;
    if (t > t1 + 1e-6) break;
    if (t >= t0 - 1e-6) out.push_back(t);
  }
  return out;
}

// The label of one moment on its own ("5. mar 2021", "5. mar 2021 14:30"), `at` in
// `dates.unit` since its origin; the number itself when it lies beyond the calendar's years.
std::string MomentLabel(double at, const PlotDates& dates) {
  const double t = SecondsOf(dates.origin) + at * kSecondsOfUnit[static_cast<int>(dates.unit)];
  if (!(std::fabs(t) < kCalendarSeconds)) return ExactValueText(Real6Of(at));
  const auto whole = static_cast<std::int64_t>(std::floor(t + 0.5));
  const std::int64_t day = FloorDiv(whole, 86400);
  const std::int64_t into = whole - day * 86400;
  const CivilDate d = CivilFromDays(day);
  std::string text =
      std::to_string(d.day) + ". " + kMonthNames[d.month - 1] + " " + std::to_string(d.year);
  if (into != 0) text += " " + TwoDigits(into / 3600) + ":" + TwoDigits(into / 60 % 60);
  if (into % 60 != 0) text += ":" + TwoDigits(into % 60);
  return text;
}

// Calendar ticks over low..high (in `dates.unit` since its origin): the smallest step whose
// ticks are at most kMaxTicks and whose labels keep apart. Empty when no step has two ticks.
std::vector<TickMark> DateTicks(double low, double high, double width, const PlotDates& dates) {
  const double unit = kSecondsOfUnit[static_cast<int>(dates.unit)];
  const double origin = SecondsOf(dates.origin);
  const double t0 = origin + low * unit, t1 = origin + high * unit;
  // Beyond some thirty million years the moments would not fit the whole seconds of a label.
  if (!(std::fabs(t0) < kCalendarSeconds && std::fabs(t1) < kCalendarSeconds)) return {};
  for (const DateStep& step : kDateSteps) {
    if ((t1 - t0) / ApproxSeconds(step) > 2.0 * kMaxTicks + 2) continue;
    const std::vector<double> moments = DateMoments(t0, t1, step, kMaxTicks);
    if (moments.size() > static_cast<std::size_t>(kMaxTicks)) continue;
    if (moments.size() < 2) break;
    std::vector<TickMark> ticks;
    for (const double t : moments) ticks.push_back({(t - origin) / unit, DateLabel(t, step)});
    if (LabelsKeepApart(ticks, low, high, width)) return ticks;
  }
  return {};
}

// ---------------------------------------------------------------------------------------
// The points kept

struct DrawnPoint {
  std::uint32_t row;
  float x;  // from the left end of the points' span
  double value;
  float y = 0;  // row order only: the value's place, for the cells
};

// What every chart keeps of one pixel column: the rows of its first and last point.
struct ColumnPoints {
  // Zero marks a pixel column that no point fell into; Reduce skips it.
  std::uint32_t count = 0;
  std::uint32_t first_row = 0, last_row = 0;
  float first_x = 0, last_x = 0;
};
// What one chart keeps of one pixel column besides: its smallest and largest value.
struct ChartColumn {
  double first = 0, last = 0, min = 0, max = 0;
  std::uint32_t min_row = 0, max_row = 0;
  float min_x = 0, max_x = 0;
};

// Up to four points in the order of their rows, each row once.
void PutInRowOrder(std::array<DrawnPoint, 4> four, std::vector<DrawnPoint>& out) {
  std::sort(four.begin(), four.end(),
            [](const DrawnPoint& a, const DrawnPoint& b) { return a.row < b.row; });
  for (std::size_t i = 0; i < four.size(); ++i) {
    if (i > 0 && four[i].row == four[i - 1].row) continue;
    out.push_back(four[i]);
  }
}

// The path of one variable in row order: consecutive points within `reach_` pixels of the
// first of them (across and up) are merged into the first, smallest, largest and last of
// them, so that a curve keeps its turns and a jitter across a pixel's border merges too; while
// the path is longer than its bound, the reach is doubled and the path merged again. The reach
// stops growing at kMaxReach pixels, where a curve would lose its shape (random x leaves
// hardly two points in reach of each other, and a reach of the chart's size leaves four points
// of any table): from there on, runs of consecutive points are merged as well, so that every
// point drawn is a point of the table and the extremes of every run stay. Each time the path
// is merged again by runs, they are of kRun points of it, which halves it evenly, and the runs
// of the rows still to come are doubled, so that those are merged as much as the rows before.
class RowPath {
 public:
  explicit RowPath(std::size_t bound) : bound_(bound) {}

  void Add(const DrawnPoint& p) {
    Merge(p, group_);
    if (out_.size() > 2 * bound_) Coarsen();
  }

  std::vector<DrawnPoint> Finish() {
    Close();
    while (out_.size() > bound_) Coarsen();
    return std::move(out_);
  }

 private:
  static constexpr double kMaxReach = 16;
  // A run of this many points leaves at most four: half of them.
  static constexpr std::size_t kRun = 8;

  struct Run {
    bool open = false;
    std::size_t count = 0;
    DrawnPoint first{}, min{}, max{}, last{};
  };

  // Adds a point to the open run when it lies in reach of the run's first point or the run
  // has fewer than `group` points; else closes the run and opens one with the point.
  void Merge(const DrawnPoint& p, std::size_t group) {
    const bool near =
        std::fabs(p.x - run_.first.x) < reach_ && std::fabs(p.y - run_.first.y) < reach_;
    if (run_.open && (near || run_.count < group)) {
      if (p.value < run_.min.value) run_.min = p;
      if (p.value > run_.max.value) run_.max = p;
      run_.last = p;
      ++run_.count;
      return;
    }
    Close();
    run_ = {true, 1, p, p, p, p};
  }

  void Close() {
    if (!run_.open) return;
    PutInRowOrder({run_.first, run_.min, run_.max, run_.last}, out_);
    run_.open = false;
  }

  void Coarsen() {
    Close();
    std::vector<DrawnPoint> path = std::move(out_);
    out_.clear();
    std::size_t path_group = 1;
    if (reach_ < kMaxReach) {
      reach_ *= 2;
    } else {
      group_ = group_ < kRun ? kRun : group_ * 2;
      path_group = kRun;
    }
    for (const DrawnPoint& p : path) Merge(p, path_group);
    Close();
  }

  std::size_t bound_;
  double reach_ = 1;
  std::size_t group_ = 1;  // a run of the rows still to come takes this many whatever their places
  Run run_;
  std::vector<DrawnPoint> out_;
};

// One variable drawn.
struct Series {
  std::size_t variable = 0;
  bool any = false;
  double min = 0, max = 0;
  std::vector<DrawnPoint> points;  // in drawing order
};

// One chart: its series (one, or all of an overlay) on one value axis.
struct Panel {
  std::vector<std::size_t> series;
  bool any = false;
  double min = 0, max = 0;
  bool log = false;
  bool log_refused = false;  // --log asked, but a value is zero or below
  Axis y;
};

std::string CountText(std::uint32_t n, const char* one, const char* many) {
  return DanishInteger(n) + (n == 1 ? one : many);
}

class Plotter {
 public:
  Plotter(const PlotTable& table, PlotRows& rows, PlotSink& sink)
      : table_(table), rows_(rows), sink_(sink) {
    columns_ = std::max<std::size_t>(table.names.size(), 1);
    width_ = std::clamp(table.width, kPlotMinWidth, kPlotMaxWidth);
    height_ = std::clamp(table.height, kPlotMinHeight, kPlotMaxHeight);
    switch (table.axis) {
      case PlotAxis::kAuto:
      case PlotAxis::kFirstVariable: x_ = columns_ >= 2 ? 0 : kNone; break;
      case PlotAxis::kIndex: x_ = kNone; break;
      case PlotAxis::kVariable: x_ = table.x_variable < columns_ ? table.x_variable : kNone; break;
    }
    row_.resize(columns_);
  }

  PlotOutcome Draw() {
    FirstPass();
    ChooseSeries();
    MakeXAxis();
    if (outcome_.row_order) MakeValueAxes();
    Collect();
    if (!outcome_.row_order) MakeValueAxes();
    Layout();
    WriteHead();
    for (std::size_t p = 0; p < panels_.size(); ++p) WritePanel(p);
    WriteFoot();
    return outcome_;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::string NameOf(std::size_t v) const {
    if (v < table_.names.size() && !table_.names[v].empty()) return Utf8Of(table_.names[v]);
    return kUnnamed + std::to_string(v + 1) + ")";
  }

  double XOf(std::uint32_t row) const {
    return x_ != kNone ? Real6ToDouble(row_[x_]) : static_cast<double>(row) + 1;
  }

  // The range and the direction of the horizontal variable, and the range of every variable.
  void FirstPass() {
    if (x_ == kNone || table_.points == 0) return;
    first_pass_ = true;
    low_.assign(columns_, std::numeric_limits<double>::infinity());
    high_.assign(columns_, -std::numeric_limits<double>::infinity());
    bool rising = true, falling = true;
    double previous = 0;
    rows_.Rewind();
    for (std::uint32_t p = 0; p < table_.points; ++p) {
      rows_.Read(row_.data());
      for (std::size_t v = 0; v < columns_; ++v) {
        const double value = Real6ToDouble(row_[v]);
        low_[v] = std::min(low_[v], value);
        high_[v] = std::max(high_[v], value);
      }
      const double x = Real6ToDouble(row_[x_]);
      if (p > 0) {
        rising &= x >= previous;
        falling &= x <= previous;
      }
      previous = x;
    }
    falling_ = falling && !rising;
    if (rising && falling && table_.points >= 2 && table_.axis == PlotAxis::kAuto) {
      // Every point at one place: the charts would be vertical strokes.
      outcome_.x_constant = true;
      x_ = kNone;
    } else if (!rising && !falling) {
      if (table_.axis == PlotAxis::kAuto) {
        outcome_.x_not_monotonic = true;
        x_ = kNone;
        falling_ = false;
      } else {
        outcome_.row_order = true;
      }
    }
  }

  void ChooseSeries() {
    std::vector<std::size_t> drawn;
    for (const std::size_t v : table_.drawn) {
      if (v < columns_) drawn.push_back(v);
    }
    if (drawn.empty()) {
      for (std::size_t v = 0; v < columns_; ++v) {
        if (v != x_) drawn.push_back(v);
      }
    }
    if (drawn.empty()) drawn.push_back(0);
    for (const std::size_t v : drawn) {
      Series s;
      s.variable = v;
      series_.push_back(s);
    }
    if (table_.overlay) {
      panels_.resize(1);
      for (std::size_t i = 0; i < series_.size(); ++i) panels_[0].series.push_back(i);
    } else {
      panels_.resize(series_.size());
      for (std::size_t i = 0; i < series_.size(); ++i) panels_[i].series.push_back(i);
    }
    if (first_pass_) {
      for (Series& s : series_) {
        s.any = true;
        s.min = low_[s.variable];
        s.max = high_[s.variable];
      }
      FindPanelRanges();
    }
  }

  void FindPanelRanges() {
    for (Panel& panel : panels_) {
      panel.any = false;
      for (const std::size_t i : panel.series) {
        const Series& s = series_[i];
        if (!s.any) continue;
        panel.min = panel.any ? std::min(panel.min, s.min) : s.min;
        panel.max = panel.any ? std::max(panel.max, s.max) : s.max;
        panel.any = true;
      }
      panel.log_refused = table_.log && panel.any && !(panel.min > 0);
      panel.log = table_.log && panel.any && panel.min > 0;
    }
  }

  void MakeXAxis() {
    const std::uint32_t points = table_.points;
    x_axis_.from = 0;
    x_axis_.to = width_;
    if (points == 0) return;
    double low = 1, high = points;
    if (x_ != kNone) {
      low = low_[x_];
      high = high_[x_];
    }
    x_axis_.low = low;
    x_axis_.high = high;
    dates_ = x_ != kNone && table_.dates.has_value();
    if (!(high > low)) {
      x_axis_.single = true;
      std::string text = x_ == kNone ? DanishInteger(static_cast<std::int64_t>(low))
                         : dates_    ? MomentLabel(low, *table_.dates)
                                     : ExactValueText(Real6Of(low));
      x_axis_.ticks.push_back({low, text});
      return;
    }
    if (dates_) x_axis_.ticks = DateTicks(low, high, width_, *table_.dates);
    if (x_axis_.ticks.empty()) {
      dates_ = false;
      x_axis_.ticks = HorizontalTicks(low, high, width_, x_ == kNone);
    }
  }

  int MaxValueTicks() const {
    return std::clamp(static_cast<int>(height_ / kYLabelSpacing) + 1, 2, kMaxTicks);
  }

  void MakeValueAxes() {
    if (!first_pass_) {
      for (Series& s : series_) {
        s.any = !s.points.empty();
        for (const DrawnPoint& d : s.points) {
          if (&d == &s.points.front() || d.value < s.min) s.min = d.value;
          if (&d == &s.points.front() || d.value > s.max) s.max = d.value;
        }
      }
      FindPanelRanges();
    }
    for (Panel& panel : panels_) {
      if (!panel.any) continue;
      panel.y = ValueAxis(panel.min, panel.max, height_, 0, panel.log, MaxValueTicks(),
                          ExactValueText(Real6Of(panel.min)));
    }
  }

  // The pixel column of a place on the horizontal axis.
  std::size_t ColumnOf(double x) const {
    const double at = std::floor(x);
    if (!(at > 0)) return 0;
    return std::min(static_cast<std::size_t>(at), static_cast<std::size_t>(width_ - 1));
  }

  void Collect() {
    const std::uint32_t points = table_.points;
    if (points == 0) return;
    const std::size_t n = series_.size();
    const bool dots = points <= kPlotDotPoints;
    const bool columns = !dots && !outcome_.row_order;
    std::vector<ColumnPoints> shared;
    std::vector<ChartColumn> kept;
    if (columns) {
      shared.resize(static_cast<std::size_t>(width_));
      kept.resize(static_cast<std::size_t>(width_) * n);
    }
    std::vector<RowPath> paths;
    if (!dots && outcome_.row_order) paths.assign(n, RowPath(4 * static_cast<std::size_t>(width_)));
    std::vector<const Axis*> axis_of(n);
    for (const Panel& panel : panels_) {
      for (const std::size_t i : panel.series) axis_of[i] = &panel.y;
    }

    rows_.Rewind();
    for (std::uint32_t p = 0; p < points; ++p) {
      rows_.Read(row_.data());
      const auto x = static_cast<float>(x_axis_.Position(XOf(p)));
      if (dots) {
        for (Series& s : series_) s.points.push_back({p, x, Real6ToDouble(row_[s.variable])});
        continue;
      }
      if (!columns) {
        for (std::size_t i = 0; i < n; ++i) {
          const double v = Real6ToDouble(row_[series_[i].variable]);
          paths[i].Add({p, x, v, static_cast<float>(axis_of[i]->Position(v))});
        }
        continue;
      }
      const std::size_t column = ColumnOf(x);
      ColumnPoints& s = shared[column];
      const bool fresh = s.count++ == 0;
      if (fresh) {
        s.first_row = p;
        s.first_x = x;
      }
      s.last_row = p;
      s.last_x = x;
      ChartColumn* k = &kept[column * n];
      for (std::size_t i = 0; i < n; ++i, ++k) {
        const double v = Real6ToDouble(row_[series_[i].variable]);
        if (fresh) {
          *k = {v, v, v, v, p, p, x, x};
          continue;
        }
        k->last = v;
        if (v < k->min) {
          k->min = v;
          k->min_row = p;
          k->min_x = x;
        }
        if (v > k->max) {
          k->max = v;
          k->max_row = p;
          k->max_x = x;
        }
      }
    }
    if (columns) Reduce(shared, kept);
    for (std::size_t i = 0; i < paths.size(); ++i) series_[i].points = paths[i].Finish();
  }

  // Each column's kept points, in the order of their rows, each row once; the columns in the
  // order of the rows too (from the right when the horizontal values fall).
  void Reduce(const std::vector<ColumnPoints>& shared, const std::vector<ChartColumn>& kept) {
    const std::size_t n = series_.size();
    for (std::size_t i = 0; i < n; ++i) {
      std::vector<DrawnPoint>& out = series_[i].points;
      for (std::size_t c = 0; c < shared.size(); ++c) {
        const std::size_t column = falling_ ? shared.size() - 1 - c : c;
        const ColumnPoints& s = shared[column];
        if (s.count == 0) continue;
        const ChartColumn& k = kept[column * n + i];
        PutInRowOrder({{{s.first_row, s.first_x, k.first},
                        {k.min_row, k.min_x, k.min},
                        {k.max_row, k.max_x, k.max},
                        {s.last_row, s.last_x, k.last}}},
                      out);
      }
    }
  }

  std::string RangeText(const Series& s) const {
    if (!s.any) return kNoPoints;
    if (s.min == s.max) return kConstant + ExactValueText(Real6Of(s.min));
    return kMin + ExactValueText(Real6Of(s.min)) + kMax + ExactValueText(Real6Of(s.max));
  }

  std::string Caption() const {
    if (x_ == kNone) return kPointNumber;
    std::string caption = NameOf(x_);
    // The origin and the unit also when the ticks are numbers (times beyond the calendar).
    if (table_.dates.has_value() && table_.points > 0) {
      // "2020-03-26", or with a time of day "2020-03-26 14:30:05".
      std::string origin = FormatDateTime(table_.dates->origin);
      if (origin.size() > 10 && origin.substr(10) == "T00:00:00") origin.resize(10);
      if (origin.size() > 10) origin[10] = ' ';
      caption += std::string(" (") + kUnitNames[static_cast<int>(table_.dates->unit)] + kFrom +
                 origin + ")";
    }
    return caption;
  }

  // Margins from the widest labels; the plot widens when a chart's range text needs it.
  void Layout() {
    double widest = 0;
    for (const Panel& panel : panels_) {
      if (!panel.any) continue;
      for (const TickMark& t : panel.y.ticks)
        widest = std::max(widest, PlotTextWidth(t.text, kFontSize, false));
    }
    left_ = std::max(kPad + 8, kPad + widest + kLabelGap);
    if (!x_axis_.ticks.empty() && table_.points > 0) {
      const TickMark& first = x_axis_.ticks.front();
      const double at = x_axis_.Position(first.value);
      left_ = std::max(left_, 4 + PlotTextWidth(first.text, kFontSize, false) / 2 - at - kXMargin);
    }
    left_ = std::ceil(left_);
    frame_width_ = width_ + 2 * kXMargin;
    double right = left_ + frame_width_ + kPad;
    if (!x_axis_.ticks.empty() && table_.points > 0) {
      const TickMark& last = x_axis_.ticks.back();
      right = std::max(right, left_ + kXMargin + x_axis_.Position(last.value) +
                                  PlotTextWidth(last.text, kFontSize, false) / 2 + 4);
    }
    picture_width_ = static_cast<int>(std::ceil(right));
    const int charts = static_cast<int>(panels_.size());
    bottom_ = kTitleHeight + charts * (kHeader + height_ + kChartGap) - kChartGap;
    legend_ = table_.overlay ? static_cast<int>(series_.size()) : 0;
    picture_height_ = bottom_ + kChartGap + kFooter + legend_ * kLegendLine;
  }

  void WriteHead() {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string w = std::to_string(picture_width_), h = std::to_string(picture_height_);
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h +
           "\" font-family=\"sans-serif\" font-size=\"11\" fill=\"#000\">\n";
    const std::string title = Utf8Of(table_.title);
    out += "<title>" + Markup(title) + "</title>\n";
    out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#fff\"/>\n";
    const std::string counts =
        ": " + CountText(table_.points, kPoint, kPoints) + ", " +
        CountText(static_cast<std::uint32_t>(table_.names.size()), kVariable, kVariables);
    std::string shown = title;
    const double room = picture_width_ - 2 * kPad - PlotTextWidth(counts, kTitleSize, true);
    const bool cut = Shorten(shown, kTitleSize, true, std::max(room, 0.0));
    out += "<text x=\"12\" y=\"22\" font-size=\"15\" font-weight=\"bold\">";
    if (cut) out += "<title>" + Markup(title) + "</title>";
    out += Markup(shown + counts) + "</text>\n";
    sink_.Write(out);
  }

  const char* ColourOf(std::size_t i) const {
    return table_.overlay ? kPalette[i % kPaletteSize] : kLineColour;
  }
  const char* DashOf(std::size_t i) const {
    return table_.overlay ? kDashes[(i / kPaletteSize) % std::size(kDashes)] : "";
  }

  void WritePanel(std::size_t index) {
    const Panel& panel = panels_[index];
    const double top = kTitleHeight + static_cast<double>(index) * (kHeader + height_ + kChartGap) +
                       kHeader;
    const double bottom = top + height_;
    const double x0 = left_, x1 = left_ + frame_width_, data_x = left_ + kXMargin;
    std::string out = "<g>\n";
    // The header line: the name at the left, the range at the right, and between them the
    // note of a chart drawn linear (inside the frame it would lie under the curve).
    const std::string range = !table_.overlay ? RangeText(series_[panel.series[0]])
                              : !panel.any    ? std::string(kNoPoints)
                                              : std::string();
    double right = x1;
    if (!range.empty()) right -= PlotTextWidth(range, kFontSize, false) + 12;
    const std::string name =
        table_.overlay ? std::string() : NameOf(series_[panel.series[0]].variable);
    double note_room = 0;
    if (panel.log_refused) {
      // The name keeps room for a few characters; the note is shortened before it is.
      const double name_room = std::min(kFontSize * 4, PlotTextWidth(name, kFontSize, true));
      note_room = std::max(right - x0 - name_room - (name.empty() ? 0 : 12),
                           PlotTextWidth(kEllipsis, kNoteSize, false));
      std::string note = kLinear;
      Shorten(note, kNoteSize, false, note_room);
      right -= PlotTextWidth(note, kNoteSize, false) + 12;
    }
    if (!table_.overlay)
      AppendLabel(out, x0, top - 6, Anchor::kStart, name, std::max(right - x0, 1.0),
                  {kFontSize, true});
    if (!range.empty()) AppendLabel(out, x1, top - 6, Anchor::kEnd, range);
    if (panel.log_refused) {
      const double at = range.empty() ? x1 : x1 - PlotTextWidth(range, kFontSize, false) - 12;
      AppendLabel(out, at, top - 6, Anchor::kEnd, kLinear, note_room,
                  {kNoteSize, false, kNoteColour});
    }

    // Grid, ticks and labels, then the frame and the points above them.
    if (table_.points > 0) {
      for (const TickMark& t : x_axis_.ticks) {
        const double at = data_x + x_axis_.Position(t.value);
        AppendLine(out, at, top, at, bottom, kGridColour);
        AppendLine(out, at, bottom, at, bottom + kTickLength, kFrameColour);
      }
    }
    Axis y = panel.y;
    y.from += top;
    y.to += top;
    if (panel.any) {
      for (const TickMark& t : y.ticks) {
        const double at = y.Position(t.value);
        AppendLine(out, x0, at, x1, at, kGridColour);
        AppendLine(out, x0 - kTickLength, at, x0, at, kFrameColour);
        AppendLabel(out, x0 - kLabelGap, at + 4, Anchor::kEnd, t.text);
      }
    }
    out += "<rect x=\"" + Coordinate(x0) + "\" y=\"" + Coordinate(top) + "\" width=\"" +
           Coordinate(frame_width_) + "\" height=\"" + std::to_string(height_) +
           "\" fill=\"none\" stroke=\"" + kFrameColour + "\"/>\n";
    if (panel.any) {
      for (const std::size_t i : panel.series) WriteSeries(out, i, data_x, y);
    }
    out += "</g>\n";
    sink_.Write(out);
  }

  // A dot of series i: filled in the palette's first round; in the rounds after it, where
  // the colours come again, a ring and then a wide ring (dashes do not show on dots).
  void AppendDot(std::string& out, double cx, double cy, std::size_t i) const {
    const char* colour = ColourOf(i);
    out += "<circle cx=\"" + Coordinate(cx) + "\" cy=\"" + Coordinate(cy) + "\"";
    switch (table_.overlay ? (i / kPaletteSize) % std::size(kDashes) : 0) {
      case 0: out += std::string(" r=\"2.5\" fill=\"") + colour + "\""; break;
      case 1: out += std::string(" r=\"2.5\" fill=\"#fff\" stroke=\"") + colour + "\""; break;
      default:
        out += std::string(" r=\"3.5\" fill=\"#fff\" stroke=\"") + colour + "\" stroke-width=\"2\"";
    }
    out += "/>\n";
  }

  void WriteSeries(std::string& out, std::size_t i, double data_x, const Axis& y) const {
    const Series& s = series_[i];
    if (s.points.empty()) return;
    const char* colour = ColourOf(i);
    if (table_.points <= kPlotDotPoints) {
      for (const DrawnPoint& d : s.points) AppendDot(out, data_x + d.x, y.Position(d.value), i);
      return;
    }
    out += "<polyline fill=\"none\" stroke=\"";
    out += colour;
    out += "\" stroke-width=\"1.2\" stroke-linejoin=\"round\"";
    if (*DashOf(i) != 0) out += std::string(" stroke-dasharray=\"") + DashOf(i) + "\"";
    out += " points=\"";
    // A point on the place of the one before it (to a tenth of a pixel) adds nothing.
    std::string pair, previous;
    for (const DrawnPoint& d : s.points) {
      pair.clear();
      AppendPair(pair, data_x + d.x, y.Position(d.value));
      if (pair == previous) continue;
      if (!previous.empty()) out += ' ';
      out += pair;
      previous.swap(pair);
    }
    out += "\"/>\n";
  }

  void WriteFoot() {
    std::string out;
    const double data_x = left_ + kXMargin;
    if (table_.points > 0) {
      for (const TickMark& t : x_axis_.ticks)
        AppendLabel(out, data_x + x_axis_.Position(t.value), bottom_ + 16, Anchor::kMiddle, t.text);
    }
    AppendLabel(out, left_ + frame_width_ / 2, bottom_ + 32, Anchor::kMiddle, Caption(),
                frame_width_);
    for (int i = 0; i < legend_; ++i) {
      const Series& s = series_[static_cast<std::size_t>(i)];
      const double y = bottom_ + kChartGap + kFooter + i * kLegendLine - 4;
      if (table_.points <= kPlotDotPoints) {
        // The charts show dots: so does the legend.
        AppendDot(out, left_ + 12, y - 4, static_cast<std::size_t>(i));
      } else {
        out += "<line x1=\"" + Coordinate(left_) + "\" y1=\"" + Coordinate(y - 4) + "\" x2=\"" +
               Coordinate(left_ + 24) + "\" y2=\"" + Coordinate(y - 4) + "\" stroke=\"" +
               ColourOf(static_cast<std::size_t>(i)) + "\" stroke-width=\"2\"";
        if (*DashOf(static_cast<std::size_t>(i)) != 0)
          out += std::string(" stroke-dasharray=\"") + DashOf(static_cast<std::size_t>(i)) + "\"";
        out += "/>\n";
      }
      const std::string range = RangeText(s);
      const double range_width = PlotTextWidth(range, kFontSize, false);
      AppendLabel(out, left_ + 30, y, Anchor::kStart, NameOf(s.variable),
                  std::max(frame_width_ - 30 - range_width - 12, 1.0));
      AppendLabel(out, left_ + frame_width_, y, Anchor::kEnd, range);
    }
    out += "</svg>\n";
    sink_.Write(out);
  }

  const PlotTable& table_;
  PlotRows& rows_;
  PlotSink& sink_;
  std::size_t columns_ = 1;
  std::size_t x_ = kNone;  // the horizontal variable, kNone for the point number
  int width_ = kPlotColumns, height_ = kPlotRows;
  std::vector<Real6> row_;
  bool first_pass_ = false;
  bool falling_ = false;  // the horizontal values never rise (and do fall)
  bool dates_ = false;
  std::vector<double> low_, high_;  // each variable's range, from the first pass
  PlotOutcome outcome_;
  Axis x_axis_;
  std::vector<Series> series_;
  std::vector<Panel> panels_;
  double left_ = 0, frame_width_ = 0;
  int picture_width_ = 0, picture_height_ = 0, bottom_ = 0, legend_ = 0;
};

}  // namespace

double PlotTextWidth(std::string_view utf8, double size, bool bold) {
  double units = 0;
  ForEachCodePoint(utf8, [&](std::uint32_t c, std::size_t, std::size_t) {
    const double a = AdvanceOf(c);
    // The bold face is wider by 5 to 25 percent: a bound for it.
    units += bold ? a * 1.1 + 130 : a;
  });
  return std::ceil(units / 2048 * size * 10) / 10;
}

std::string ExactValueText(const Real6& value) {
  // "1.5", "-1.25E-4", "1500", "0.00123": the digits and where the point stands.
  const std::string text = ShortestRealText(value);
  const bool negative = !text.empty() && text[0] == '-';
  std::string digits;
  int exponent = 0;
  bool after_point = false;
  std::size_t i = negative ? 1 : 0;
  for (; i < text.size() && text[i] != 'E' && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      after_point = true;
      continue;
    }
    digits += text[i];
    if (after_point) --exponent;
  }
  if (i < text.size()) exponent += std::stoi(text.substr(i + 1));
  return DanishDecimalText(negative, digits, exponent);
}

PlotOutcome DrawPlot(const PlotTable& table, PlotRows& rows, PlotSink& sink) {
  return Plotter(table, rows, sink).Draw();
}

}  // namespace vamro
