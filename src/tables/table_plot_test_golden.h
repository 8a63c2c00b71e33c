// Golden pictures of the tables in table_plot_test.cc, byte for byte.
#ifndef VAMRO_TABLES_TABLE_PLOT_TEST_GOLDEN_H_
#define VAMRO_TABLES_TABLE_PLOT_TEST_GOLDEN_H_

namespace vamro::golden {

// Holds the expected SVG documents as compile-time strings, one constant for each case. A drawn
// picture has to match in content, so a comparison must look at the characters, since comparing
// the pointers would only compare addresses. The pictures share one layout: a heading, then framed
// panels with grid lines and data, then x labels and the axis name at the bottom. Coordinates use
// a decimal point and are written without a trailing zero, while numbers shown to the reader use a
// decimal comma. A change to a margin, tick rule or number format in the drawing code therefore
// shows up in many constants at once.
inline constexpr const char* kSinking = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="545" height="344" viewBox="0 0 545 344" font-family="sans-serif" font-size="11" fill="#000">
<title>SYNKæ.TAB</title>
<rect width="545" height="344" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">SYNKæ.TAB: 25 punkter, 3 variabler</text>
<g>
<text x="41" y="48" font-weight="bold">KONST</text>
<text x="533" y="48" text-anchor="end">konstant 5</text>
<line x1="47" y1="54" x2="47" y2="154" stroke="#e2e2e2"/>
<line x1="47" y1="154" x2="47" y2="158" stroke="#808080"/>
<line x1="127" y1="54" x2="127" y2="154" stroke="#e2e2e2"/>
<line x1="127" y1="154" x2="127" y2="158" stroke="#808080"/>
<line x1="207" y1="54" x2="207" y2="154" stroke="#e2e2e2"/>
<line x1="207" y1="154" x2="207" y2="158" stroke="#808080"/>
<line x1="287" y1="54" x2="287" y2="154" stroke="#e2e2e2"/>
<line x1="287" y1="154" x2="287" y2="158" stroke="#808080"/>
<line x1="367" y1="54" x2="367" y2="154" stroke="#e2e2e2"/>
<line x1="367" y1="154" x2="367" y2="158" stroke="#808080"/>
<line x1="447" y1="54" x2="447" y2="154" stroke="#e2e2e2"/>
<line x1="447" y1="154" x2="447" y2="158" stroke="#808080"/>
<line x1="527" y1="54" x2="527" y2="154" stroke="#e2e2e2"/>
<line x1="527" y1="154" x2="527" y2="158" stroke="#808080"/>
<line x1="41" y1="104" x2="533" y2="104" stroke="#e2e2e2"/>
<line x1="37" y1="104" x2="41" y2="104" stroke="#808080"/>
<text x="34" y="108" text-anchor="end">5</text>
<rect x="41" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="47,104 67,104 87,104 107,104 127,104 147,104 167,104 187,104 207,104 227,104 247,104 267,104 287,104 307,104 327,104 347,104 367,104 387,104 407,104 427,104 447,104 467,104 487,104 507,104 527,104"/>
</g>
<g>
<text x="41" y="182" font-weight="bold">NEG</text>
<text x="533" y="182" text-anchor="end">min -3,5 · maks -0,5</text>
<line x1="47" y1="188" x2="47" y2="288" stroke="#e2e2e2"/>
<line x1="47" y1="288" x2="47" y2="292" stroke="#808080"/>
<line x1="127" y1="188" x2="127" y2="288" stroke="#e2e2e2"/>
<line x1="127" y1="288" x2="127" y2="292" stroke="#808080"/>
<line x1="207" y1="188" x2="207" y2="288" stroke="#e2e2e2"/>
<line x1="207" y1="288" x2="207" y2="292" stroke="#808080"/>
<line x1="287" y1="188" x2="287" y2="288" stroke="#e2e2e2"/>
<line x1="287" y1="288" x2="287" y2="292" stroke="#808080"/>
<line x1="367" y1="188" x2="367" y2="288" stroke="#e2e2e2"/>
<line x1="367" y1="288" x2="367" y2="292" stroke="#808080"/>
<line x1="447" y1="188" x2="447" y2="288" stroke="#e2e2e2"/>
<line x1="447" y1="288" x2="447" y2="292" stroke="#808080"/>
<line x1="527" y1="188" x2="527" y2="288" stroke="#e2e2e2"/>
<line x1="527" y1="288" x2="527" y2="292" stroke="#808080"/>
<line x1="41" y1="283.5" x2="533" y2="283.5" stroke="#e2e2e2"/>
<line x1="37" y1="283.5" x2="41" y2="283.5" stroke="#808080"/>
<text x="34" y="287.5" text-anchor="end">-3,5</text>
<line x1="41" y1="268.3" x2="533" y2="268.3" stroke="#e2e2e2"/>
<line x1="37" y1="268.3" x2="41" y2="268.3" stroke="#808080"/>
<text x="34" y="272.3" text-anchor="end">-3,0</text>
<line x1="41" y1="253.2" x2="533" y2="253.2" stroke="#e2e2e2"/>
<line x1="37" y1="253.2" x2="41" y2="253.2" stroke="#808080"/>
<text x="34" y="257.2" text-anchor="end">-2,5</text>
<line x1="41" y1="238" x2="533" y2="238" stroke="#e2e2e2"/>
<line x1="37" y1="238" x2="41" y2="238" stroke="#808080"/>
<text x="34" y="242" text-anchor="end">-2,0</text>
<line x1="41" y1="222.8" x2="533" y2="222.8" stroke="#e2e2e2"/>
<line x1="37" y1="222.8" x2="41" y2="222.8" stroke="#808080"/>
<text x="34" y="226.8" text-anchor="end">-1,5</text>
<line x1="41" y1="207.7" x2="533" y2="207.7" stroke="#e2e2e2"/>
<line x1="37" y1="207.7" x2="41" y2="207.7" stroke="#808080"/>
<text x="34" y="211.7" text-anchor="end">-1,0</text>
<line x1="41" y1="192.5" x2="533" y2="192.5" stroke="#e2e2e2"/>
<line x1="37" y1="192.5" x2="41" y2="192.5" stroke="#808080"/>
<text x="34" y="196.5" text-anchor="end">-0,5</text>
<rect x="41" y="188" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="47,192.5 67,196.3 87,200.1 107,203.9 127,207.7 147,211.5 167,215.3 187,219.1 207,222.8 227,226.6 247,230.4 267,234.2 287,238 307,241.8 327,245.6 347,249.4 367,253.2 387,256.9 407,260.7 427,264.5 447,268.3 467,272.1 487,275.9 507,279.7 527,283.5"/>
</g>
<text x="47" y="304" text-anchor="middle">0</text>
<text x="127" y="304" text-anchor="middle">1</text>
<text x="207" y="304" text-anchor="middle">2</text>
<text x="287" y="304" text-anchor="middle">3</text>
<text x="367" y="304" text-anchor="middle">4</text>
<text x="447" y="304" text-anchor="middle">5</text>
<text x="527" y="304" text-anchor="middle">6</text>
<text x="287" y="320" text-anchor="middle">TID</text>
</svg>
)svg";

// A table with a single row, where neither axis has any range to divide by. The point goes to the
// middle of the frame both ways: 30 + 492 / 2 = 276 across and 54 + 100 / 2 = 104 down. Each axis
// carries one tick, labelled with the value itself, 3 and -4. A polyline with one point would draw
// nothing visible, so the value is shown as a circle. The heading uses the singular "1 punkt",
// unlike the other pictures, which say "punkter".
inline constexpr const char* kOnePoint = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="534" height="210" viewBox="0 0 534 210" font-family="sans-serif" font-size="11" fill="#000">
<title>EN.TAB</title>
<rect width="534" height="210" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">EN.TAB: 1 punkt, 2 variabler</text>
<g>
<text x="30" y="48" font-weight="bold">Y</text>
<text x="522" y="48" text-anchor="end">konstant -4</text>
<line x1="276" y1="54" x2="276" y2="154" stroke="#e2e2e2"/>
<line x1="276" y1="154" x2="276" y2="158" stroke="#808080"/>
<line x1="30" y1="104" x2="522" y2="104" stroke="#e2e2e2"/>
<line x1="26" y1="104" x2="30" y2="104" stroke="#808080"/>
<text x="23" y="108" text-anchor="end">-4</text>
<rect x="30" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<circle cx="276" cy="104" r="2.5" fill="#1f5fa8"/>
</g>
<text x="276" y="170" text-anchor="middle">3</text>
<text x="276" y="186" text-anchor="middle">X</text>
</svg>
)svg";

// Covers very large and very small magnitudes. STOR spans 3,4e38 and its ticks stop at ±1,5e38,
// the last multiples of 5e37 within reach: 1,5e38 lands at 104 - 1.5 / 3.4 * 91 = 63.9. LILLE lies
// below the smallest normal 32-bit float, about 1.18e-38, so values flushed to zero on the way
// would change this picture. Decimals follow the exponent, which is why -5e37 stands beside
// -1,0e38. The widest label, -5,0e-39, sets the left margin of both panels, keeping their x axes
// aligned. Three rows are drawn as circles, with no line between them.
inline constexpr const char* kExtremes = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="570" height="344" viewBox="0 0 570 344" font-family="sans-serif" font-size="11" fill="#000">
<title>YDRE.TAB</title>
<rect width="570" height="344" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">YDRE.TAB: 3 punkter, 3 variabler</text>
<g>
<text x="66" y="48" font-weight="bold">STOR</text>
<text x="558" y="48" text-anchor="end">min -1,7e38 · maks 1,7e38</text>
<line x1="72" y1="54" x2="72" y2="154" stroke="#e2e2e2"/>
<line x1="72" y1="154" x2="72" y2="158" stroke="#808080"/>
<line x1="192" y1="54" x2="192" y2="154" stroke="#e2e2e2"/>
<line x1="192" y1="154" x2="192" y2="158" stroke="#808080"/>
<line x1="312" y1="54" x2="312" y2="154" stroke="#e2e2e2"/>
<line x1="312" y1="154" x2="312" y2="158" stroke="#808080"/>
<line x1="432" y1="54" x2="432" y2="154" stroke="#e2e2e2"/>
<line x1="432" y1="154" x2="432" y2="158" stroke="#808080"/>
<line x1="552" y1="54" x2="552" y2="154" stroke="#e2e2e2"/>
<line x1="552" y1="154" x2="552" y2="158" stroke="#808080"/>
<line x1="66" y1="144.1" x2="558" y2="144.1" stroke="#e2e2e2"/>
<line x1="62" y1="144.1" x2="66" y2="144.1" stroke="#808080"/>
<text x="59" y="148.1" text-anchor="end">-1,5e38</text>
<line x1="66" y1="130.7" x2="558" y2="130.7" stroke="#e2e2e2"/>
<line x1="62" y1="130.7" x2="66" y2="130.7" stroke="#808080"/>
<text x="59" y="134.7" text-anchor="end">-1,0e38</text>
<line x1="66" y1="117.4" x2="558" y2="117.4" stroke="#e2e2e2"/>
<line x1="62" y1="117.4" x2="66" y2="117.4" stroke="#808080"/>
<text x="59" y="121.4" text-anchor="end">-5e37</text>
<line x1="66" y1="104" x2="558" y2="104" stroke="#e2e2e2"/>
<line x1="62" y1="104" x2="66" y2="104" stroke="#808080"/>
<text x="59" y="108" text-anchor="end">0</text>
<line x1="66" y1="90.6" x2="558" y2="90.6" stroke="#e2e2e2"/>
<line x1="62" y1="90.6" x2="66" y2="90.6" stroke="#808080"/>
<text x="59" y="94.6" text-anchor="end">5e37</text>
<line x1="66" y1="77.3" x2="558" y2="77.3" stroke="#e2e2e2"/>
<line x1="62" y1="77.3" x2="66" y2="77.3" stroke="#808080"/>
<text x="59" y="81.3" text-anchor="end">1,0e38</text>
<line x1="66" y1="63.9" x2="558" y2="63.9" stroke="#e2e2e2"/>
<line x1="62" y1="63.9" x2="66" y2="63.9" stroke="#808080"/>
<text x="59" y="67.9" text-anchor="end">1,5e38</text>
<rect x="66" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<circle cx="72" cy="58.5" r="2.5" fill="#1f5fa8"/>
<circle cx="312" cy="149.5" r="2.5" fill="#1f5fa8"/>
<circle cx="552" cy="104" r="2.5" fill="#1f5fa8"/>
</g>
<g>
<text x="66" y="182" font-weight="bold">LILLE</text>
<text x="558" y="182" text-anchor="end">min -5e-39 · maks 1e-38</text>
<line x1="72" y1="188" x2="72" y2="288" stroke="#e2e2e2"/>
<line x1="72" y1="288" x2="72" y2="292" stroke="#808080"/>
<line x1="192" y1="188" x2="192" y2="288" stroke="#e2e2e2"/>
<line x1="192" y1="288" x2="192" y2="292" stroke="#808080"/>
<line x1="312" y1="188" x2="312" y2="288" stroke="#e2e2e2"/>
<line x1="312" y1="288" x2="312" y2="292" stroke="#808080"/>
<line x1="432" y1="188" x2="432" y2="288" stroke="#e2e2e2"/>
<line x1="432" y1="288" x2="432" y2="292" stroke="#808080"/>
<line x1="552" y1="188" x2="552" y2="288" stroke="#e2e2e2"/>
<line x1="552" y1="288" x2="552" y2="292" stroke="#808080"/>
<line x1="66" y1="283.5" x2="558" y2="283.5" stroke="#e2e2e2"/>
<line x1="62" y1="283.5" x2="66" y2="283.5" stroke="#808080"/>
<text x="59" y="287.5" text-anchor="end">-5,0e-39</text>
<line x1="66" y1="268.3" x2="558" y2="268.3" stroke="#e2e2e2"/>
<line x1="62" y1="268.3" x2="66" y2="268.3" stroke="#808080"/>
<text x="59" y="272.3" text-anchor="end">-2,5e-39</text>
<line x1="66" y1="253.2" x2="558" y2="253.2" stroke="#e2e2e2"/>
<line x1="62" y1="253.2" x2="66" y2="253.2" stroke="#808080"/>
<text x="59" y="257.2" text-anchor="end">0</text>
<line x1="66" y1="238" x2="558" y2="238" stroke="#e2e2e2"/>
<line x1="62" y1="238" x2="66" y2="238" stroke="#808080"/>
<text x="59" y="242" text-anchor="end">2,5e-39</text>
<line x1="66" y1="222.8" x2="558" y2="222.8" stroke="#e2e2e2"/>
<line x1="62" y1="222.8" x2="66" y2="222.8" stroke="#808080"/>
<text x="59" y="226.8" text-anchor="end">5,0e-39</text>
<line x1="66" y1="207.7" x2="558" y2="207.7" stroke="#e2e2e2"/>
<line x1="62" y1="207.7" x2="66" y2="207.7" stroke="#808080"/>
<text x="59" y="211.7" text-anchor="end">7,5e-39</text>
<line x1="66" y1="192.5" x2="558" y2="192.5" stroke="#e2e2e2"/>
<line x1="62" y1="192.5" x2="66" y2="192.5" stroke="#808080"/>
<text x="59" y="196.5" text-anchor="end">1e-38</text>
<rect x="66" y="188" width="492" height="100" fill="none" stroke="#808080"/>
<circle cx="72" cy="235.3" r="2.5" fill="#1f5fa8"/>
<circle cx="312" cy="192.5" r="2.5" fill="#1f5fa8"/>
<circle cx="552" cy="283.5" r="2.5" fill="#1f5fa8"/>
</g>
<text x="72" y="304" text-anchor="middle">0,0</text>
<text x="192" y="304" text-anchor="middle">0,5</text>
<text x="312" y="304" text-anchor="middle">1,0</text>
<text x="432" y="304" text-anchor="middle">1,5</text>
<text x="552" y="304" text-anchor="middle">2,0</text>
<text x="312" y="320" text-anchor="middle">T</text>
</svg>
)svg";

// Here no column serves as the x axis: A, B and C each get a panel and the rows are placed by
// their number, under the name "Punkt nr.". Numbering starts at 1, so point 1 is at 47 and point 5
// at 47 + 4 * 20 = 127, and the left edge has no tick because 1 is not a multiple of 5. B and C
// hold the same values as KONST and NEG in kSinking, moved 134 down by the extra panel. Each panel
// adds that much to the height: 210 + 2 * 134 = 478.
inline constexpr const char* kByNumber = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="545" height="478" viewBox="0 0 545 478" font-family="sans-serif" font-size="11" fill="#000">
<title>NR.TAB</title>
<rect width="545" height="478" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">NR.TAB: 25 punkter, 3 variabler</text>
<g>
<text x="41" y="48" font-weight="bold">A</text>
<text x="533" y="48" text-anchor="end">min 0 · maks 6</text>
<line x1="127" y1="54" x2="127" y2="154" stroke="#e2e2e2"/>
<line x1="127" y1="154" x2="127" y2="158" stroke="#808080"/>
<line x1="227" y1="54" x2="227" y2="154" stroke="#e2e2e2"/>
<line x1="227" y1="154" x2="227" y2="158" stroke="#808080"/>
<line x1="327" y1="54" x2="327" y2="154" stroke="#e2e2e2"/>
<line x1="327" y1="154" x2="327" y2="158" stroke="#808080"/>
<line x1="427" y1="54" x2="427" y2="154" stroke="#e2e2e2"/>
<line x1="427" y1="154" x2="427" y2="158" stroke="#808080"/>
<line x1="527" y1="54" x2="527" y2="154" stroke="#e2e2e2"/>
<line x1="527" y1="154" x2="527" y2="158" stroke="#808080"/>
<line x1="41" y1="149.5" x2="533" y2="149.5" stroke="#e2e2e2"/>
<line x1="37" y1="149.5" x2="41" y2="149.5" stroke="#808080"/>
<text x="34" y="153.5" text-anchor="end">0</text>
<line x1="41" y1="134.3" x2="533" y2="134.3" stroke="#e2e2e2"/>
<line x1="37" y1="134.3" x2="41" y2="134.3" stroke="#808080"/>
<text x="34" y="138.3" text-anchor="end">1</text>
<line x1="41" y1="119.2" x2="533" y2="119.2" stroke="#e2e2e2"/>
<line x1="37" y1="119.2" x2="41" y2="119.2" stroke="#808080"/>
<text x="34" y="123.2" text-anchor="end">2</text>
<line x1="41" y1="104" x2="533" y2="104" stroke="#e2e2e2"/>
<line x1="37" y1="104" x2="41" y2="104" stroke="#808080"/>
<text x="34" y="108" text-anchor="end">3</text>
<line x1="41" y1="88.8" x2="533" y2="88.8" stroke="#e2e2e2"/>
<line x1="37" y1="88.8" x2="41" y2="88.8" stroke="#808080"/>
<text x="34" y="92.8" text-anchor="end">4</text>
<line x1="41" y1="73.7" x2="533" y2="73.7" stroke="#e2e2e2"/>
<line x1="37" y1="73.7" x2="41" y2="73.7" stroke="#808080"/>
<text x="34" y="77.7" text-anchor="end">5</text>
<line x1="41" y1="58.5" x2="533" y2="58.5" stroke="#e2e2e2"/>
<line x1="37" y1="58.5" x2="41" y2="58.5" stroke="#808080"/>
<text x="34" y="62.5" text-anchor="end">6</text>
<rect x="41" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="47,149.5 67,145.7 87,141.9 107,138.1 127,134.3 147,130.5 167,126.7 187,122.9 207,119.2 227,115.4 247,111.6 267,107.8 287,104 307,100.2 327,96.4 347,92.6 367,88.8 387,85.1 407,81.3 427,77.5 447,73.7 467,69.9 487,66.1 507,62.3 527,58.5"/>
</g>
<g>
<text x="41" y="182" font-weight="bold">B</text>
<text x="533" y="182" text-anchor="end">konstant 5</text>
<line x1="127" y1="188" x2="127" y2="288" stroke="#e2e2e2"/>
<line x1="127" y1="288" x2="127" y2="292" stroke="#808080"/>
<line x1="227" y1="188" x2="227" y2="288" stroke="#e2e2e2"/>
<line x1="227" y1="288" x2="227" y2="292" stroke="#808080"/>
<line x1="327" y1="188" x2="327" y2="288" stroke="#e2e2e2"/>
<line x1="327" y1="288" x2="327" y2="292" stroke="#808080"/>
<line x1="427" y1="188" x2="427" y2="288" stroke="#e2e2e2"/>
<line x1="427" y1="288" x2="427" y2="292" stroke="#808080"/>
<line x1="527" y1="188" x2="527" y2="288" stroke="#e2e2e2"/>
<line x1="527" y1="288" x2="527" y2="292" stroke="#808080"/>
<line x1="41" y1="238" x2="533" y2="238" stroke="#e2e2e2"/>
<line x1="37" y1="238" x2="41" y2="238" stroke="#808080"/>
<text x="34" y="242" text-anchor="end">5</text>
<rect x="41" y="188" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="47,238 67,238 87,238 107,238 127,238 147,238 167,238 187,238 207,238 227,238 247,238 267,238 287,238 307,238 327,238 347,238 367,238 387,238 407,238 427,238 447,238 467,238 487,238 507,238 527,238"/>
</g>
<g>
<text x="41" y="316" font-weight="bold">C</text>
<text x="533" y="316" text-anchor="end">min -3,5 · maks -0,5</text>
<line x1="127" y1="322" x2="127" y2="422" stroke="#e2e2e2"/>
<line x1="127" y1="422" x2="127" y2="426" stroke="#808080"/>
<line x1="227" y1="322" x2="227" y2="422" stroke="#e2e2e2"/>
<line x1="227" y1="422" x2="227" y2="426" stroke="#808080"/>
<line x1="327" y1="322" x2="327" y2="422" stroke="#e2e2e2"/>
<line x1="327" y1="422" x2="327" y2="426" stroke="#808080"/>
<line x1="427" y1="322" x2="427" y2="422" stroke="#e2e2e2"/>
<line x1="427" y1="422" x2="427" y2="426" stroke="#808080"/>
<line x1="527" y1="322" x2="527" y2="422" stroke="#e2e2e2"/>
<line x1="527" y1="422" x2="527" y2="426" stroke="#808080"/>
<line x1="41" y1="417.5" x2="533" y2="417.5" stroke="#e2e2e2"/>
<line x1="37" y1="417.5" x2="41" y2="417.5" stroke="#808080"/>
<text x="34" y="421.5" text-anchor="end">-3,5</text>
<line x1="41" y1="402.3" x2="533" y2="402.3" stroke="#e2e2e2"/>
<line x1="37" y1="402.3" x2="41" y2="402.3" stroke="#808080"/>
<text x="34" y="406.3" text-anchor="end">-3,0</text>
<line x1="41" y1="387.2" x2="533" y2="387.2" stroke="#e2e2e2"/>
<line x1="37" y1="387.2" x2="41" y2="387.2" stroke="#808080"/>
<text x="34" y="391.2" text-anchor="end">-2,5</text>
<line x1="41" y1="372" x2="533" y2="372" stroke="#e2e2e2"/>
<line x1="37" y1="372" x2="41" y2="372" stroke="#808080"/>
<text x="34" y="376" text-anchor="end">-2,0</text>
<line x1="41" y1="356.8" x2="533" y2="356.8" stroke="#e2e2e2"/>
<line x1="37" y1="356.8" x2="41" y2="356.8" stroke="#808080"/>
<text x="34" y="360.8" text-anchor="end">-1,5</text>
<line x1="41" y1="341.7" x2="533" y2="341.7" stroke="#e2e2e2"/>
<line x1="37" y1="341.7" x2="41" y2="341.7" stroke="#808080"/>
<text x="34" y="345.7" text-anchor="end">-1,0</text>
<line x1="41" y1="326.5" x2="533" y2="326.5" stroke="#e2e2e2"/>
<line x1="37" y1="326.5" x2="41" y2="326.5" stroke="#808080"/>
<text x="34" y="330.5" text-anchor="end">-0,5</text>
<rect x="41" y="322" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="47,326.5 67,330.3 87,334.1 107,337.9 127,341.7 147,345.5 167,349.3 187,353.1 207,356.8 227,360.6 247,364.4 267,368.2 287,372 307,375.8 327,379.6 347,383.4 367,387.2 387,390.9 407,394.7 427,398.5 447,402.3 467,406.1 487,409.9 507,413.7 527,417.5"/>
</g>
<text x="127" y="438" text-anchor="middle">5</text>
<text x="227" y="438" text-anchor="middle">10</text>
<text x="327" y="438" text-anchor="middle">15</text>
<text x="427" y="438" text-anchor="middle">20</text>
<text x="527" y="438" text-anchor="middle">25</text>
<text x="287" y="454" text-anchor="middle">Punkt nr.</text>
</svg>
)svg";

// A curve whose x runs back and forth, so it comes out right only if the points are joined in row
// order. Ticks may fall in the padding between data and frame: with 91 / 7.343 = 12.39 units to 1,
// the label -4 lands at 151.6, below the lowest point at 149.5 but inside the frame's 154. The
// tick for 4 would land at 52.5, above the frame's top at 54, and is left out. Across, the labels
// stop at ±0,75, although the outermost points, 36 and 516, round to where ±1 would fall.
inline constexpr const char* kSpiral = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="534" height="210" viewBox="0 0 534 210" font-family="sans-serif" font-size="11" fill="#000">
<title>SPIRAL.TAB</title>
<rect width="534" height="210" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">SPIRAL.TAB: 600 punkter, 2 variabler</text>
<g>
<text x="30" y="48" font-weight="bold">Y</text>
<text x="522" y="48" text-anchor="end">min -3,82873856377 · maks 3,51447651493</text>
<line x1="96" y1="54" x2="96" y2="154" stroke="#e2e2e2"/>
<line x1="96" y1="154" x2="96" y2="158" stroke="#808080"/>
<line x1="156" y1="54" x2="156" y2="154" stroke="#e2e2e2"/>
<line x1="156" y1="154" x2="156" y2="158" stroke="#808080"/>
<line x1="216" y1="54" x2="216" y2="154" stroke="#e2e2e2"/>
<line x1="216" y1="154" x2="216" y2="158" stroke="#808080"/>
<line x1="276" y1="54" x2="276" y2="154" stroke="#e2e2e2"/>
<line x1="276" y1="154" x2="276" y2="158" stroke="#808080"/>
<line x1="336" y1="54" x2="336" y2="154" stroke="#e2e2e2"/>
<line x1="336" y1="154" x2="336" y2="158" stroke="#808080"/>
<line x1="396" y1="54" x2="396" y2="154" stroke="#e2e2e2"/>
<line x1="396" y1="154" x2="396" y2="158" stroke="#808080"/>
<line x1="456" y1="54" x2="456" y2="154" stroke="#e2e2e2"/>
<line x1="456" y1="154" x2="456" y2="158" stroke="#808080"/>
<line x1="30" y1="151.6" x2="522" y2="151.6" stroke="#e2e2e2"/>
<line x1="26" y1="151.6" x2="30" y2="151.6" stroke="#808080"/>
<text x="23" y="155.6" text-anchor="end">-4</text>
<line x1="30" y1="126.8" x2="522" y2="126.8" stroke="#e2e2e2"/>
<line x1="26" y1="126.8" x2="30" y2="126.8" stroke="#808080"/>
<text x="23" y="130.8" text-anchor="end">-2</text>
<line x1="30" y1="102.1" x2="522" y2="102.1" stroke="#e2e2e2"/>
<line x1="26" y1="102.1" x2="30" y2="102.1" stroke="#808080"/>
<text x="23" y="106.1" text-anchor="end">0</text>
<line x1="30" y1="77.3" x2="522" y2="77.3" stroke="#e2e2e2"/>
<line x1="26" y1="77.3" x2="30" y2="77.3" stroke="#808080"/>
<text x="23" y="81.3" text-anchor="end">2</text>
<rect x="30" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="276,89.7 288,89.6 300,89.6 311.9,89.6 323.7,89.7 335.4,89.8 346.9,89.9 358.3,90 369.5,90.2 380.4,90.4 391.1,90.6 401.4,90.9 411.5,91.2 421.2,91.6 430.6,91.9 439.6,92.3 448.2,92.7 456.3,93.2 464,93.7 471.2,94.2 478,94.7 484.2,95.2 489.9,95.8 495.1,96.4 499.7,97 503.8,97.7 507.3,98.3 510.2,99 512.5,99.7 514.3,100.3 515.4,101 515.9,101.8 515.9,102.5 515.2,103.2 514,103.9 512.2,104.6 509.7,105.4 506.7,106.1 503.1,106.8 499,107.5 494.2,108.2 489,108.9 483.2,109.6 476.9,110.3 470,110.9 462.7,111.6 455,112.2 446.8,112.8 438.1,113.4 429.1,113.9 419.6,114.5 409.8,115 399.7,115.4 389.3,115.9 378.6,116.3 367.6,116.6 356.4,117 345,117.3 333.4,117.6 321.7,117.8 309.9,118 298,118.1 286,118.3 274,118.3 262,118.4 250,118.4 238.1,118.3 226.3,118.2 214.7,118.1 203.1,117.9 191.8,117.7 180.7,117.4 169.8,117.2 159.2,116.8 148.8,116.4 138.8,116 129.2,115.6 119.8,115.1 110.9,114.5 102.4,114 94.4,113.4 86.8,112.8 79.6,112.1 73,111.4 66.8,110.7 61.2,109.9 56.1,109.2 51.6,108.4 47.6,107.5 44.2,106.7 41.4,105.8 39.2,105 37.5,104.1 36.5,103.2 36,102.3 36.2,101.4 36.9,100.5 38.3,99.5 40.2,98.6 42.7,97.7 45.9,96.8 49.5,95.9 53.8,95 58.6,94.1 64,93.2 69.9,92.4 76.3,91.6 83.2,90.7 90.5,90 98.4,89.2 106.7,88.5 115.4,87.8 124.5,87.1 134,86.4 143.8,85.8 154,85.3 164.5,84.7 175.3,84.2 186.3,83.8 197.5,83.4 208.9,83 220.5,82.7 232.3,82.5 244.1,82.2 256.1,82.1 268,81.9 280,81.9 292,81.9 304,81.9 315.9,82 327.6,82.1 339.3,82.3 350.8,82.5 362.1,82.8 373.2,83.2 384,83.5 394.6,84 404.9,84.5 414.8,85 424.4,85.6 433.7,86.2 442.5,86.9 451,87.6 458.9,88.3 466.5,89.1 473.5,89.9 480.1,90.8 486.2,91.7 491.7,92.6 496.7,93.6 501.1,94.5 505,95.6 508.3,96.6 511,97.6 513.2,98.7 514.7,99.8 515.7,100.9 516,102 515.7,103.1 514.9,104.2 513.4,105.3 511.4,106.4 508.8,107.5 505.6,108.6 501.8,109.7 497.4,110.8 492.5,111.8 487.1,112.9 481.1,113.9 474.6,114.9 467.6,115.8 460.2,116.8 452.3,117.7 443.9,118.6 435.1,119.4 425.9,120.2 416.4,120.9 406.5,121.6 396.2,122.3 385.7,122.9 374.9,123.5 363.9,124 352.6,124.5 341.1,124.9 329.5,125.2 317.7,125.5 305.9,125.8 293.9,125.9 281.9,126.1 269.9,126.1 258,126.1 246,126.1 234.2,125.9 222.4,125.8 210.8,125.5 199.3,125.2 188,124.9 177,124.4 166.2,124 155.7,123.4 145.4,122.8 135.5,122.2 126,121.5 116.8,120.7 108,119.9 99.7,119.1 91.8,118.2 84.3,117.2 77.3,116.2 70.8,115.2 64.9,114.1 59.4,113 54.5,111.9 50.2,110.7 46.4,109.5 43.2,108.3 40.6,107.1 38.5,105.8 37.1,104.5 36.2,103.2 36,101.9 36.4,100.6 37.3,99.3 38.9,98 41,96.7 43.7,95.4 47,94.2 50.9,92.9 55.4,91.6 60.4,90.4 65.9,89.2 71.9,88 78.5,86.9 85.6,85.7 93.1,84.7 101.1,83.6 109.6,82.6 118.4,81.7 127.6,80.7 137.3,79.9 147.2,79.1 157.5,78.3 168.1,77.6 178.9,77 190,76.4 201.3,75.9 212.8,75.4 224.5,75 236.3,74.7 248.1,74.4 260.1,74.3 272.1,74.1 284.1,74.1 296,74.1 308,74.2 319.8,74.4 331.6,74.6 343.2,74.9 354.6,75.3 365.8,75.7 376.8,76.2 387.6,76.8 398.1,77.4 408.3,78.1 418.1,78.9 427.6,79.7 436.7,80.6 445.4,81.6 453.7,82.6 461.5,83.6 468.9,84.7 475.8,85.9 482.2,87.1 488.1,88.3 493.4,89.6 498.2,91 502.5,92.3 506.2,93.7 509.3,95.1 511.8,96.5 513.7,98 515.1,99.5 515.8,100.9 516,102.4 515.5,103.9 514.5,105.4 512.8,106.9 510.6,108.4 507.8,109.9 504.4,111.4 500.4,112.8 495.8,114.2 490.8,115.7 485.1,117 479,118.4 472.3,119.7 465.2,120.9 457.6,122.2 449.5,123.4 441,124.5 432.1,125.6 422.8,126.6 413.1,127.6 403.1,128.5 392.7,129.3 382.1,130.1 371.2,130.8 360.1,131.4 348.7,132 337.2,132.5 325.6,132.9 313.8,133.3 301.9,133.6 289.9,133.8 277.9,133.9 265.9,133.9 253.9,133.9 242,133.7 230.2,133.5 218.5,133.2 206.9,132.9 195.5,132.4 184.3,131.9 173.3,131.3 162.6,130.6 152.2,129.9 142.1,129.1 132.3,128.2 122.9,127.2 113.8,126.2 105.2,125.1 97,123.9 89.2,122.7 81.9,121.5 75.1,120.1 68.8,118.8 63,117.3 57.7,115.9 53,114.4 48.9,112.8 45.3,111.3 42.3,109.6 39.8,108 38,106.4 36.7,104.7 36.1,103 36.1,101.3 36.6,99.6 37.8,98 39.5,96.3 41.8,94.6 44.8,92.9 48.3,91.3 52.3,89.6 57,88 62.2,86.5 67.9,84.9 74.1,83.4 80.8,82 88.1,80.5 95.8,79.2 103.9,77.8 112.5,76.6 121.5,75.4 130.8,74.3 140.6,73.2 150.6,72.2 161,71.2 171.7,70.4 182.6,69.6 193.8,68.9 205.2,68.3 216.7,67.7 228.4,67.3 240.2,66.9 252.1,66.6 264.1,66.4 276.1,66.3 288.1,66.3 300.1,66.4 312,66.6 323.8,66.8 335.5,67.2 347,67.6 358.4,68.1 369.6,68.7 380.5,69.4 391.2,70.2 401.5,71 411.6,72 421.3,73 430.7,74.1 439.7,75.3 448.2,76.5 456.4,77.8 464.1,79.2 471.3,80.6 478,82.1 484.2,83.7 489.9,85.3 495.1,86.9 499.7,88.6 503.8,90.3 507.3,92.1 510.2,93.9 512.5,95.7 514.3,97.6 515.4,99.4 516,101.3 515.9,103.2 515.2,105.1 514,106.9 512.1,108.8 509.7,110.7 506.7,112.5 503.1,114.4 498.9,116.2 494.2,118 488.9,119.7 483.1,121.4 476.8,123.1 470,124.7 462.7,126.3 454.9,127.8 446.7,129.2 438,130.6 429,131.9 419.5,133.2 409.8,134.3 399.6,135.4 389.2,136.4 378.5,137.4 367.5,138.2 356.3,139 344.9,139.6 333.3,140.2 321.6,140.7 309.8,141.1 297.8,141.4 285.9,141.6 273.9,141.7 261.9,141.7 249.9,141.6 238,141.4 226.2,141.1 214.6,140.7 203,140.2 191.7,139.6 180.6,138.9 169.7,138.1 159.1,137.2 148.7,136.2 138.7,135.2 129.1,134 119.8,132.8 110.9,131.5 102.4,130.1 94.3,128.6 86.7,127.1 79.6,125.5 72.9,123.8 66.8,122.1 61.2,120.3 56.1,118.5 51.5,116.6 47.6,114.7 44.2,112.7 41.4,110.7 39.1,108.7 37.5,106.7 36.5,104.6 36,102.6 36.2,100.5 36.9,98.4 38.3,96.3 40.2,94.2 42.8,92.2 45.9,90.1 49.6,88.1 53.8,86.2 58.7,84.2 64,82.3 69.9,80.4 76.3,78.6 83.2,76.8 90.6,75.1 98.5,73.5 106.7,71.9 115.5,70.4 124.6,69 134.1,67.6 143.9,66.3 154.1,65.2 164.6,64.1 175.4,63.1 186.4,62.1 197.6,61.3 209,60.6 220.6,60 232.4,59.5 244.2,59.1 256.2,58.8 268.1,58.6 280.1,58.5 292.1,58.6 304.1,58.7 316,59 327.7,59.3 339.4,59.8 350.9,60.4 362.2,61 373.3,61.8 384.1,62.7 394.7,63.7 405,64.8 414.9,66 424.5,67.2 433.8,68.6 442.6,70.1 451,71.6 459,73.2 466.5,74.9 473.6,76.7 480.2,78.5 486.2,80.4 491.7,82.4 496.7,84.4 501.2,86.5 505,88.6 508.3,90.7 511,92.9 513.2,95.1 514.7,97.4 515.7,99.6 516,101.9 515.7,104.2 514.9,106.4 513.4,108.7 511.4,111 508.7,113.2 505.5,115.4 501.7,117.6 497.4,119.8 492.5,121.9 487,124 481,126 474.6,128 467.6,129.9 460.1,131.8 452.2,133.5 443.8,135.2 435,136.9 425.9,138.4 416.3,139.9 406.4,141.2 396.2,142.5 385.6,143.7 374.8,144.8 363.8,145.7 352.5,146.6 341,147.3 329.4,148 317.6,148.5 305.8,148.9 293.8,149.2 281.8,149.4 269.8,149.5 257.9,149.4 245.9,149.2 234.1,148.9 222.3,148.5 210.7,148 199.2,147.3 187.9,146.6 176.9,145.7 166.1,144.7 155.6,143.6 145.3,142.4 135.4,141.1 125.9,139.7 116.7,138.2 108,136.6 99.6,134.9 91.7,133.1 84.2,131.2 77.3,129.3 70.8,127.3 64.8,125.2 59.4,123.1 54.5,120.9 50.2,118.6 46.4,116.3 43.2,114 40.6,111.6 38.5,109.2 37.1,106.7 36.2,104.3 36,101.8 36.4,99.3 37.3,96.9"/>
</g>
<text x="96" y="170" text-anchor="middle">-0,75</text>
<text x="156" y="170" text-anchor="middle">-0,50</text>
<text x="216" y="170" text-anchor="middle">-0,25</text>
<text x="276" y="170" text-anchor="middle">0,00</text>
<text x="336" y="170" text-anchor="middle">0,25</text>
<text x="396" y="170" text-anchor="middle">0,50</text>
<text x="456" y="170" text-anchor="middle">0,75</text>
<text x="276" y="186" text-anchor="middle">X</text>
</svg>
)svg";

// The x values come in no order, and the points are kept as the rows give them: the line starts at
// 136.3, jumps to 482.8 and goes back to 328.2. Sorting by x before drawing would give a smooth
// rising curve and a different picture. The x range is therefore the smallest and largest value
// anywhere in the column, at 39 and 519, not the first and last row. Y ticks 0 and 40 lie just
// outside the data, at 149.7 and 57.7 against 149.5 and 58.5, and are kept because the frame still
// covers them.
inline constexpr const char* kRandomX = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="537" height="210" viewBox="0 0 537 210" font-family="sans-serif" font-size="11" fill="#000">
<title>TILFAELDIG.TAB</title>
<rect width="537" height="210" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">TILFAELDIG.TAB: 40 punkter, 2 variabler</text>
<g>
<text x="33" y="48" font-weight="bold">Y</text>
<text x="525" y="48" text-anchor="end">min 0,099619140625 · maks 39,6506347656</text>
<line x1="93.9" y1="54" x2="93.9" y2="154" stroke="#e2e2e2"/>
<line x1="93.9" y1="154" x2="93.9" y2="158" stroke="#808080"/>
<line x1="174.2" y1="54" x2="174.2" y2="154" stroke="#e2e2e2"/>
<line x1="174.2" y1="154" x2="174.2" y2="158" stroke="#808080"/>
<line x1="254.4" y1="54" x2="254.4" y2="154" stroke="#e2e2e2"/>
<line x1="254.4" y1="154" x2="254.4" y2="158" stroke="#808080"/>
<line x1="334.7" y1="54" x2="334.7" y2="154" stroke="#e2e2e2"/>
<line x1="334.7" y1="154" x2="334.7" y2="158" stroke="#808080"/>
<line x1="414.9" y1="54" x2="414.9" y2="154" stroke="#e2e2e2"/>
<line x1="414.9" y1="154" x2="414.9" y2="158" stroke="#808080"/>
<line x1="495.2" y1="54" x2="495.2" y2="154" stroke="#e2e2e2"/>
<line x1="495.2" y1="154" x2="495.2" y2="158" stroke="#808080"/>
<line x1="33" y1="149.7" x2="525" y2="149.7" stroke="#e2e2e2"/>
<line x1="29" y1="149.7" x2="33" y2="149.7" stroke="#808080"/>
<text x="26" y="153.7" text-anchor="end">0</text>
<line x1="33" y1="126.7" x2="525" y2="126.7" stroke="#e2e2e2"/>
<line x1="29" y1="126.7" x2="33" y2="126.7" stroke="#808080"/>
<text x="26" y="130.7" text-anchor="end">10</text>
<line x1="33" y1="103.7" x2="525" y2="103.7" stroke="#e2e2e2"/>
<line x1="29" y1="103.7" x2="33" y2="103.7" stroke="#808080"/>
<text x="26" y="107.7" text-anchor="end">20</text>
<line x1="33" y1="80.7" x2="525" y2="80.7" stroke="#e2e2e2"/>
<line x1="29" y1="80.7" x2="33" y2="80.7" stroke="#808080"/>
<text x="26" y="84.7" text-anchor="end">30</text>
<line x1="33" y1="57.7" x2="525" y2="57.7" stroke="#e2e2e2"/>
<line x1="29" y1="57.7" x2="33" y2="57.7" stroke="#808080"/>
<text x="26" y="61.7" text-anchor="end">40</text>
<rect x="33" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="136.3,144.3 482.8,71.1 328.2,114.4 489.7,68.8 39,149.5 453.2,80.7 199,137.4 40.9,149.4 48.9,149.2 519,58.5 513.2,60.6 286.5,123.1 245.6,130.5 294.9,121.5 324.4,115.2 412.9,92.8 414.2,92.4 228.3,133.2 257.1,128.5 451.3,81.3 199.8,137.3 260.9,127.9 60.8,148.9 398.4,96.9 442,84.2 197.5,137.6 105.5,146.7 517.9,59 76.2,148.3 247.2,130.2 248,130.1 69.1,148.6 72.2,148.5 332.9,113.3 410.5,93.5 57.1,149 324.6,115.2 489.4,68.9 150.1,143 316.9,116.9"/>
</g>
<text x="93.9" y="170" text-anchor="middle">10</text>
<text x="174.2" y="170" text-anchor="middle">20</text>
<text x="254.4" y="170" text-anchor="middle">30</text>
<text x="334.7" y="170" text-anchor="middle">40</text>
<text x="414.9" y="170" text-anchor="middle">50</text>
<text x="495.2" y="170" text-anchor="middle">60</text>
<text x="279" y="186" text-anchor="middle">X</text>
</svg>
)svg";

// The first column, ANTAL, gets a panel of its own instead of becoming the x axis, so both
// variables are drawn by point number. Its values go 0, 7, 3, 10, 6 and so on, adding 7 and
// wrapping at 11, and so repeat from row 12. Being out of order is not enough to end up here, as
// kRandomX keeps such a column as its x axis. With 30 points the step is 480 / 29 = 16.55, putting
// point 5 at 116.2. The margin is 44 against kSinking's 41 although "12,5" and "-3,5" are both
// four characters, so label width depends on the characters used.
inline constexpr const char* kCountFirst = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="548" height="344" viewBox="0 0 548 344" font-family="sans-serif" font-size="11" fill="#000">
<title>ANTAL.TAB</title>
<rect width="548" height="344" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">ANTAL.TAB: 30 punkter, 2 variabler</text>
<g>
<text x="44" y="48" font-weight="bold">ANTAL</text>
<text x="536" y="48" text-anchor="end">min 0 · maks 10</text>
<line x1="116.2" y1="54" x2="116.2" y2="154" stroke="#e2e2e2"/>
<line x1="116.2" y1="154" x2="116.2" y2="158" stroke="#808080"/>
<line x1="199" y1="54" x2="199" y2="154" stroke="#e2e2e2"/>
<line x1="199" y1="154" x2="199" y2="158" stroke="#808080"/>
<line x1="281.7" y1="54" x2="281.7" y2="154" stroke="#e2e2e2"/>
<line x1="281.7" y1="154" x2="281.7" y2="158" stroke="#808080"/>
<line x1="364.5" y1="54" x2="364.5" y2="154" stroke="#e2e2e2"/>
<line x1="364.5" y1="154" x2="364.5" y2="158" stroke="#808080"/>
<line x1="447.2" y1="54" x2="447.2" y2="154" stroke="#e2e2e2"/>
<line x1="447.2" y1="154" x2="447.2" y2="158" stroke="#808080"/>
<line x1="530" y1="54" x2="530" y2="154" stroke="#e2e2e2"/>
<line x1="530" y1="154" x2="530" y2="158" stroke="#808080"/>
<line x1="44" y1="149.5" x2="536" y2="149.5" stroke="#e2e2e2"/>
<line x1="40" y1="149.5" x2="44" y2="149.5" stroke="#808080"/>
<text x="37" y="153.5" text-anchor="end">0</text>
<line x1="44" y1="131.3" x2="536" y2="131.3" stroke="#e2e2e2"/>
<line x1="40" y1="131.3" x2="44" y2="131.3" stroke="#808080"/>
<text x="37" y="135.3" text-anchor="end">2</text>
<line x1="44" y1="113.1" x2="536" y2="113.1" stroke="#e2e2e2"/>
<line x1="40" y1="113.1" x2="44" y2="113.1" stroke="#808080"/>
<text x="37" y="117.1" text-anchor="end">4</text>
<line x1="44" y1="94.9" x2="536" y2="94.9" stroke="#e2e2e2"/>
<line x1="40" y1="94.9" x2="44" y2="94.9" stroke="#808080"/>
<text x="37" y="98.9" text-anchor="end">6</text>
<line x1="44" y1="76.7" x2="536" y2="76.7" stroke="#e2e2e2"/>
<line x1="40" y1="76.7" x2="44" y2="76.7" stroke="#808080"/>
<text x="37" y="80.7" text-anchor="end">8</text>
<line x1="44" y1="58.5" x2="536" y2="58.5" stroke="#e2e2e2"/>
<line x1="40" y1="58.5" x2="44" y2="58.5" stroke="#808080"/>
<text x="37" y="62.5" text-anchor="end">10</text>
<rect x="44" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="50,149.5 66.6,85.8 83.1,122.2 99.7,58.5 116.2,94.9 132.8,131.3 149.3,67.6 165.9,104 182.4,140.4 199,76.7 215.5,113.1 232.1,149.5 248.6,85.8 265.2,122.2 281.7,58.5 298.3,94.9 314.8,131.3 331.4,67.6 347.9,104 364.5,140.4 381,76.7 397.6,113.1 414.1,149.5 430.7,85.8 447.2,122.2 463.8,58.5 480.3,94.9 496.9,131.3 513.4,67.6 530,104"/>
</g>
<g>
<text x="44" y="182" font-weight="bold">V</text>
<text x="536" y="182" text-anchor="end">min 0 · maks 14,5</text>
<line x1="116.2" y1="188" x2="116.2" y2="288" stroke="#e2e2e2"/>
<line x1="116.2" y1="288" x2="116.2" y2="292" stroke="#808080"/>
<line x1="199" y1="188" x2="199" y2="288" stroke="#e2e2e2"/>
<line x1="199" y1="288" x2="199" y2="292" stroke="#808080"/>
<line x1="281.7" y1="188" x2="281.7" y2="288" stroke="#e2e2e2"/>
<line x1="281.7" y1="288" x2="281.7" y2="292" stroke="#808080"/>
<line x1="364.5" y1="188" x2="364.5" y2="288" stroke="#e2e2e2"/>
<line x1="364.5" y1="288" x2="364.5" y2="292" stroke="#808080"/>
<line x1="447.2" y1="188" x2="447.2" y2="288" stroke="#e2e2e2"/>
<line x1="447.2" y1="288" x2="447.2" y2="292" stroke="#808080"/>
<line x1="530" y1="188" x2="530" y2="288" stroke="#e2e2e2"/>
<line x1="530" y1="288" x2="530" y2="292" stroke="#808080"/>
<line x1="44" y1="283.5" x2="536" y2="283.5" stroke="#e2e2e2"/>
<line x1="40" y1="283.5" x2="44" y2="283.5" stroke="#808080"/>
<text x="37" y="287.5" text-anchor="end">0,0</text>
<line x1="44" y1="267.8" x2="536" y2="267.8" stroke="#e2e2e2"/>
<line x1="40" y1="267.8" x2="44" y2="267.8" stroke="#808080"/>
<text x="37" y="271.8" text-anchor="end">2,5</text>
<line x1="44" y1="252.1" x2="536" y2="252.1" stroke="#e2e2e2"/>
<line x1="40" y1="252.1" x2="44" y2="252.1" stroke="#808080"/>
<text x="37" y="256.1" text-anchor="end">5,0</text>
<line x1="44" y1="236.4" x2="536" y2="236.4" stroke="#e2e2e2"/>
<line x1="40" y1="236.4" x2="44" y2="236.4" stroke="#808080"/>
<text x="37" y="240.4" text-anchor="end">7,5</text>
<line x1="44" y1="220.8" x2="536" y2="220.8" stroke="#e2e2e2"/>
<line x1="40" y1="220.8" x2="44" y2="220.8" stroke="#808080"/>
<text x="37" y="224.8" text-anchor="end">10,0</text>
<line x1="44" y1="205.1" x2="536" y2="205.1" stroke="#e2e2e2"/>
<line x1="40" y1="205.1" x2="44" y2="205.1" stroke="#808080"/>
<text x="37" y="209.1" text-anchor="end">12,5</text>
<line x1="44" y1="189.4" x2="536" y2="189.4" stroke="#e2e2e2"/>
<line x1="40" y1="189.4" x2="44" y2="189.4" stroke="#808080"/>
<text x="37" y="193.4" text-anchor="end">15,0</text>
<rect x="44" y="188" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="50,283.5 66.6,280.3 83.1,277.2 99.7,274.1 116.2,270.9 132.8,267.8 149.3,264.6 165.9,261.5 182.4,258.4 199,255.2 215.5,252.1 232.1,249 248.6,245.8 265.2,242.7 281.7,239.6 298.3,236.4 314.8,233.3 331.4,230.2 347.9,227 364.5,223.9 381,220.8 397.6,217.6 414.1,214.5 430.7,211.4 447.2,208.2 463.8,205.1 480.3,201.9 496.9,198.8 513.4,195.7 530,192.5"/>
</g>
<text x="116.2" y="304" text-anchor="middle">5</text>
<text x="199" y="304" text-anchor="middle">10</text>
<text x="281.7" y="304" text-anchor="middle">15</text>
<text x="364.5" y="304" text-anchor="middle">20</text>
<text x="447.2" y="304" text-anchor="middle">25</text>
<text x="530" y="304" text-anchor="middle">30</text>
<text x="290" y="320" text-anchor="middle">Punkt nr.</text>
</svg>
)svg";

// Names too long for the picture are cut and end in "…", while the full name is kept in a title
// element inside the text, which SVG viewers commonly show as a tooltip. The document's own title
// is not cut. The rest of the heading, ": 2 punkter, 2 variabler", follows the shortened name and
// so stays visible. Large numbers are grouped with periods, and the wide label 10.000.000 pushes
// the frame out to 82. The value 1,25 is so small beside 66.116.589 that its circle shares the
// rounded height 149.5 with the tick for 0.
inline constexpr const char* kLongNames = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="586" height="210" viewBox="0 0 586 210" font-family="sans-serif" font-size="11" fill="#000">
<title>FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF.TAB</title>
<rect width="586" height="210" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold"><title>FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF.TAB</title>FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF…: 2 punkter, 2 variabler</text>
<g>
<text x="82" y="48" font-weight="bold"><title>NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN</title>NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN…</text>
<text x="574" y="48" text-anchor="end">min 1,25 · maks 66.116.589</text>
<line x1="88" y1="54" x2="88" y2="154" stroke="#e2e2e2"/>
<line x1="88" y1="154" x2="88" y2="158" stroke="#808080"/>
<line x1="184" y1="54" x2="184" y2="154" stroke="#e2e2e2"/>
<line x1="184" y1="154" x2="184" y2="158" stroke="#808080"/>
<line x1="280" y1="54" x2="280" y2="154" stroke="#e2e2e2"/>
<line x1="280" y1="154" x2="280" y2="158" stroke="#808080"/>
<line x1="376" y1="54" x2="376" y2="154" stroke="#e2e2e2"/>
<line x1="376" y1="154" x2="376" y2="158" stroke="#808080"/>
<line x1="472" y1="54" x2="472" y2="154" stroke="#e2e2e2"/>
<line x1="472" y1="154" x2="472" y2="158" stroke="#808080"/>
<line x1="568" y1="54" x2="568" y2="154" stroke="#e2e2e2"/>
<line x1="568" y1="154" x2="568" y2="158" stroke="#808080"/>
<line x1="82" y1="149.5" x2="574" y2="149.5" stroke="#e2e2e2"/>
<line x1="78" y1="149.5" x2="82" y2="149.5" stroke="#808080"/>
<text x="75" y="153.5" text-anchor="end">0</text>
<line x1="82" y1="135.7" x2="574" y2="135.7" stroke="#e2e2e2"/>
<line x1="78" y1="135.7" x2="82" y2="135.7" stroke="#808080"/>
<text x="75" y="139.7" text-anchor="end">10.000.000</text>
<line x1="82" y1="122" x2="574" y2="122" stroke="#e2e2e2"/>
<line x1="78" y1="122" x2="82" y2="122" stroke="#808080"/>
<text x="75" y="126" text-anchor="end">20.000.000</text>
<line x1="82" y1="108.2" x2="574" y2="108.2" stroke="#e2e2e2"/>
<line x1="78" y1="108.2" x2="82" y2="108.2" stroke="#808080"/>
<text x="75" y="112.2" text-anchor="end">30.000.000</text>
<line x1="82" y1="94.5" x2="574" y2="94.5" stroke="#e2e2e2"/>
<line x1="78" y1="94.5" x2="82" y2="94.5" stroke="#808080"/>
<text x="75" y="98.5" text-anchor="end">40.000.000</text>
<line x1="82" y1="80.7" x2="574" y2="80.7" stroke="#e2e2e2"/>
<line x1="78" y1="80.7" x2="82" y2="80.7" stroke="#808080"/>
<text x="75" y="84.7" text-anchor="end">50.000.000</text>
<line x1="82" y1="67" x2="574" y2="67" stroke="#e2e2e2"/>
<line x1="78" y1="67" x2="82" y2="67" stroke="#808080"/>
<text x="75" y="71" text-anchor="end">60.000.000</text>
<rect x="82" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<circle cx="88" cy="149.5" r="2.5" fill="#1f5fa8"/>
<circle cx="568" cy="58.5" r="2.5" fill="#1f5fa8"/>
</g>
<text x="88" y="170" text-anchor="middle">0,0</text>
<text x="184" y="170" text-anchor="middle">0,2</text>
<text x="280" y="170" text-anchor="middle">0,4</text>
<text x="376" y="170" text-anchor="middle">0,6</text>
<text x="472" y="170" text-anchor="middle">0,8</text>
<text x="568" y="170" text-anchor="middle">1,0</text>
<text x="328" y="186" text-anchor="middle">T</text>
</svg>
)svg";

// A tiny range on top of a large value. The ticks are 0,0002 apart, so they need four decimals to
// differ, although the summary prints only three. That is why the minimum reads -123.456.789,002
// and yet is drawn at 149.5, above the tick -123.456.789,0020 at 153.8: the stored value is nearer
// to ,00195. The long labels move the frame to 125, and the picture widens to 125 + 492 + 12 = 629
// rather than squeezing the plot. The five heights repeat every five rows, and any loss of
// precision would merge some of them.
inline constexpr const char* kLongTicks = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="629" height="210" viewBox="0 0 629 210" font-family="sans-serif" font-size="11" fill="#000">
<title>LANG.TAB</title>
<rect width="629" height="210" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">LANG.TAB: 30 punkter, 2 variabler</text>
<g>
<text x="125" y="48" font-weight="bold">Y</text>
<text x="617" y="48" text-anchor="end">min -123.456.789,002 · maks -123.456.789,001</text>
<line x1="131" y1="54" x2="131" y2="154" stroke="#e2e2e2"/>
<line x1="131" y1="154" x2="131" y2="158" stroke="#808080"/>
<line x1="213.8" y1="54" x2="213.8" y2="154" stroke="#e2e2e2"/>
<line x1="213.8" y1="154" x2="213.8" y2="158" stroke="#808080"/>
<line x1="296.5" y1="54" x2="296.5" y2="154" stroke="#e2e2e2"/>
<line x1="296.5" y1="154" x2="296.5" y2="158" stroke="#808080"/>
<line x1="379.3" y1="54" x2="379.3" y2="154" stroke="#e2e2e2"/>
<line x1="379.3" y1="154" x2="379.3" y2="158" stroke="#808080"/>
<line x1="462" y1="54" x2="462" y2="154" stroke="#e2e2e2"/>
<line x1="462" y1="154" x2="462" y2="158" stroke="#808080"/>
<line x1="544.8" y1="54" x2="544.8" y2="154" stroke="#e2e2e2"/>
<line x1="544.8" y1="154" x2="544.8" y2="158" stroke="#808080"/>
<line x1="125" y1="153.8" x2="617" y2="153.8" stroke="#e2e2e2"/>
<line x1="121" y1="153.8" x2="125" y2="153.8" stroke="#808080"/>
<text x="118" y="157.8" text-anchor="end">-123.456.789,0020</text>
<line x1="125" y1="135.2" x2="617" y2="135.2" stroke="#e2e2e2"/>
<line x1="121" y1="135.2" x2="125" y2="135.2" stroke="#808080"/>
<text x="118" y="139.2" text-anchor="end">-123.456.789,0018</text>
<line x1="125" y1="116.6" x2="617" y2="116.6" stroke="#e2e2e2"/>
<line x1="121" y1="116.6" x2="125" y2="116.6" stroke="#808080"/>
<text x="118" y="120.6" text-anchor="end">-123.456.789,0016</text>
<line x1="125" y1="98" x2="617" y2="98" stroke="#e2e2e2"/>
<line x1="121" y1="98" x2="125" y2="98" stroke="#808080"/>
<text x="118" y="102" text-anchor="end">-123.456.789,0014</text>
<line x1="125" y1="79.3" x2="617" y2="79.3" stroke="#e2e2e2"/>
<line x1="121" y1="79.3" x2="125" y2="79.3" stroke="#808080"/>
<text x="118" y="83.3" text-anchor="end">-123.456.789,0012</text>
<line x1="125" y1="60.7" x2="617" y2="60.7" stroke="#e2e2e2"/>
<line x1="121" y1="60.7" x2="125" y2="60.7" stroke="#808080"/>
<text x="118" y="64.7" text-anchor="end">-123.456.789,0010</text>
<rect x="125" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="131,149.5 147.6,126.7 164.1,104 180.7,81.3 197.2,58.5 213.8,149.5 230.3,126.7 246.9,104 263.4,81.3 280,58.5 296.5,149.5 313.1,126.7 329.6,104 346.2,81.3 362.7,58.5 379.3,149.5 395.8,126.7 412.4,104 428.9,81.3 445.5,58.5 462,149.5 478.6,126.7 495.1,104 511.7,81.3 528.2,58.5 544.8,149.5 561.3,126.7 577.9,104 594.4,81.3 611,58.5"/>
</g>
<text x="131" y="170" text-anchor="middle">0</text>
<text x="213.8" y="170" text-anchor="middle">5</text>
<text x="296.5" y="170" text-anchor="middle">10</text>
<text x="379.3" y="170" text-anchor="middle">15</text>
<text x="462" y="170" text-anchor="middle">20</text>
<text x="544.8" y="170" text-anchor="middle">25</text>
<text x="371" y="186" text-anchor="middle">T</text>
</svg>
)svg";

// Year numbers on an ordinary number axis. Four-digit values carry no thousands separator, so 1960
// reads as a year and 3000 is written the same way on the y axis; grouping shows up from five
// digits, as 10.000 in kLog. The 61 rows cover 1960 to 2020 at 480 / 60 = 8 units a year, which
// puts the ten-year ticks 80 apart. Both end years are ticks and lie 6 units inside the frame.
// BESTAND starts at 3000 rather than 0, with ticks every 250, and goes through seven values again
// and again.
inline constexpr const char* kYears = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="551" height="210" viewBox="0 0 551 210" font-family="sans-serif" font-size="11" fill="#000">
<title>AAR.TAB</title>
<rect width="551" height="210" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">AAR.TAB: 61 punkter, 2 variabler</text>
<g>
<text x="47" y="48" font-weight="bold">BESTAND</text>
<text x="539" y="48" text-anchor="end">min 3000 · maks 4500</text>
<line x1="53" y1="54" x2="53" y2="154" stroke="#e2e2e2"/>
<line x1="53" y1="154" x2="53" y2="158" stroke="#808080"/>
<line x1="133" y1="54" x2="133" y2="154" stroke="#e2e2e2"/>
<line x1="133" y1="154" x2="133" y2="158" stroke="#808080"/>
<line x1="213" y1="54" x2="213" y2="154" stroke="#e2e2e2"/>
<line x1="213" y1="154" x2="213" y2="158" stroke="#808080"/>
<line x1="293" y1="54" x2="293" y2="154" stroke="#e2e2e2"/>
<line x1="293" y1="154" x2="293" y2="158" stroke="#808080"/>
<line x1="373" y1="54" x2="373" y2="154" stroke="#e2e2e2"/>
<line x1="373" y1="154" x2="373" y2="158" stroke="#808080"/>
<line x1="453" y1="54" x2="453" y2="154" stroke="#e2e2e2"/>
<line x1="453" y1="154" x2="453" y2="158" stroke="#808080"/>
<line x1="533" y1="54" x2="533" y2="154" stroke="#e2e2e2"/>
<line x1="533" y1="154" x2="533" y2="158" stroke="#808080"/>
<line x1="47" y1="149.5" x2="539" y2="149.5" stroke="#e2e2e2"/>
<line x1="43" y1="149.5" x2="47" y2="149.5" stroke="#808080"/>
<text x="40" y="153.5" text-anchor="end">3000</text>
<line x1="47" y1="134.3" x2="539" y2="134.3" stroke="#e2e2e2"/>
<line x1="43" y1="134.3" x2="47" y2="134.3" stroke="#808080"/>
<text x="40" y="138.3" text-anchor="end">3250</text>
<line x1="47" y1="119.2" x2="539" y2="119.2" stroke="#e2e2e2"/>
<line x1="43" y1="119.2" x2="47" y2="119.2" stroke="#808080"/>
<text x="40" y="123.2" text-anchor="end">3500</text>
<line x1="47" y1="104" x2="539" y2="104" stroke="#e2e2e2"/>
<line x1="43" y1="104" x2="47" y2="104" stroke="#808080"/>
<text x="40" y="108" text-anchor="end">3750</text>
<line x1="47" y1="88.8" x2="539" y2="88.8" stroke="#e2e2e2"/>
<line x1="43" y1="88.8" x2="47" y2="88.8" stroke="#808080"/>
<text x="40" y="92.8" text-anchor="end">4000</text>
<line x1="47" y1="73.7" x2="539" y2="73.7" stroke="#e2e2e2"/>
<line x1="43" y1="73.7" x2="47" y2="73.7" stroke="#808080"/>
<text x="40" y="77.7" text-anchor="end">4250</text>
<line x1="47" y1="58.5" x2="539" y2="58.5" stroke="#e2e2e2"/>
<line x1="43" y1="58.5" x2="47" y2="58.5" stroke="#808080"/>
<text x="40" y="62.5" text-anchor="end">4500</text>
<rect x="47" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="53,149.5 61,134.3 69,119.2 77,104 85,88.8 93,73.7 101,58.5 109,149.5 117,134.3 125,119.2 133,104 141,88.8 149,73.7 157,58.5 165,149.5 173,134.3 181,119.2 189,104 197,88.8 205,73.7 213,58.5 221,149.5 229,134.3 237,119.2 245,104 253,88.8 261,73.7 269,58.5 277,149.5 285,134.3 293,119.2 301,104 309,88.8 317,73.7 325,58.5 333,149.5 341,134.3 349,119.2 357,104 365,88.8 373,73.7 381,58.5 389,149.5 397,134.3 405,119.2 413,104 421,88.8 429,73.7 437,58.5 445,149.5 453,134.3 461,119.2 469,104 477,88.8 485,73.7 493,58.5 501,149.5 509,134.3 517,119.2 525,104 533,88.8"/>
</g>
<text x="53" y="170" text-anchor="middle">1960</text>
<text x="133" y="170" text-anchor="middle">1970</text>
<text x="213" y="170" text-anchor="middle">1980</text>
<text x="293" y="170" text-anchor="middle">1990</text>
<text x="373" y="170" text-anchor="middle">2000</text>
<text x="453" y="170" text-anchor="middle">2010</text>
<text x="533" y="170" text-anchor="middle">2020</text>
<text x="293" y="186" text-anchor="middle">AAR</text>
</svg>
)svg";

// The x column counts days from the date in its name, "dage fra 2020-03-20", and the ticks are
// labelled with calendar dates. Ticks fall on Mondays rather than on multiples of 7 days from the
// start: day 0 is a Friday, so the first tick is 23 March, at 43 + 3 * 24 = 115, and the next ones
// follow 7 * 24 = 168 units apart. Day 0 itself gets no tick. Month names are Danish and short,
// and the year is left out of the labels here, while the axis name still tells it.
inline constexpr const char* kDays = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="541" height="210" viewBox="0 0 541 210" font-family="sans-serif" font-size="11" fill="#000">
<title>DAGE.TAB</title>
<rect width="541" height="210" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">DAGE.TAB: 21 punkter, 2 variabler</text>
<g>
<text x="37" y="48" font-weight="bold">Y</text>
<text x="529" y="48" text-anchor="end">min -9,96164608836 · maks 9,97494986604</text>
<line x1="115" y1="54" x2="115" y2="154" stroke="#e2e2e2"/>
<line x1="115" y1="154" x2="115" y2="158" stroke="#808080"/>
<line x1="283" y1="54" x2="283" y2="154" stroke="#e2e2e2"/>
<line x1="283" y1="154" x2="283" y2="158" stroke="#808080"/>
<line x1="451" y1="54" x2="451" y2="154" stroke="#e2e2e2"/>
<line x1="451" y1="154" x2="451" y2="158" stroke="#808080"/>
<line x1="37" y1="149.6" x2="529" y2="149.6" stroke="#e2e2e2"/>
<line x1="33" y1="149.6" x2="37" y2="149.6" stroke="#808080"/>
<text x="30" y="153.6" text-anchor="end">-10</text>
<line x1="37" y1="126.8" x2="529" y2="126.8" stroke="#e2e2e2"/>
<line x1="33" y1="126.8" x2="37" y2="126.8" stroke="#808080"/>
<text x="30" y="130.8" text-anchor="end">-5</text>
<line x1="37" y1="104" x2="529" y2="104" stroke="#e2e2e2"/>
<line x1="33" y1="104" x2="37" y2="104" stroke="#808080"/>
<text x="30" y="108" text-anchor="end">0</text>
<line x1="37" y1="81.2" x2="529" y2="81.2" stroke="#e2e2e2"/>
<line x1="33" y1="81.2" x2="37" y2="81.2" stroke="#808080"/>
<text x="30" y="85.2" text-anchor="end">5</text>
<line x1="37" y1="58.4" x2="529" y2="58.4" stroke="#e2e2e2"/>
<line x1="33" y1="58.4" x2="37" y2="58.4" stroke="#808080"/>
<text x="30" y="62.4" text-anchor="end">10</text>
<rect x="37" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="43,104 67,90.6 91,78.3 115,68.3 139,61.5 163,58.5 187,59.6 211,64.7 235,73.2 259,84.5 283,97.6 307,111.2 331,124.2 355,135.4 379,143.8 403,148.6 427,149.5 451,146.2 475,139.3 499,129.1 523,116.8"/>
</g>
<text x="115" y="170" text-anchor="middle">23. mar</text>
<text x="283" y="170" text-anchor="middle">30. mar</text>
<text x="451" y="170" text-anchor="middle">6. apr</text>
<text x="283" y="186" text-anchor="middle">DATO (dage fra 2020-03-20)</text>
</svg>
)svg";

// Day counts over a longer span, with a tick on the first of every second month. These ticks are
// not evenly spaced, because they follow real month lengths: from January the gaps are 60, 61, 61
// and 62 days, the first including 29 February 2020. The rows are 7 days apart, so 39 steps make
// 273 days and one day is 480 / 273 = 1.758 units. March then falls at 43 + 60 * 1.758 = 148.5 and
// May at 43 + 121 * 1.758 = 255.7. Labels carry the year, and the Danish "maj" stands for May.
inline constexpr const char* kMonths = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="541" height="210" viewBox="0 0 541 210" font-family="sans-serif" font-size="11" fill="#000">
<title>MAANEDER.TAB</title>
<rect width="541" height="210" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">MAANEDER.TAB: 40 punkter, 2 variabler</text>
<g>
<text x="37" y="48" font-weight="bold">Y</text>
<text x="529" y="48" text-anchor="end">min -9,96164608836 · maks 9,98543345375</text>
<line x1="43" y1="54" x2="43" y2="154" stroke="#e2e2e2"/>
<line x1="43" y1="154" x2="43" y2="158" stroke="#808080"/>
<line x1="148.5" y1="54" x2="148.5" y2="154" stroke="#e2e2e2"/>
<line x1="148.5" y1="154" x2="148.5" y2="158" stroke="#808080"/>
<line x1="255.7" y1="54" x2="255.7" y2="154" stroke="#e2e2e2"/>
<line x1="255.7" y1="154" x2="255.7" y2="158" stroke="#808080"/>
<line x1="363" y1="54" x2="363" y2="154" stroke="#e2e2e2"/>
<line x1="363" y1="154" x2="363" y2="158" stroke="#808080"/>
<line x1="472" y1="54" x2="472" y2="154" stroke="#e2e2e2"/>
<line x1="472" y1="154" x2="472" y2="158" stroke="#808080"/>
<line x1="37" y1="149.6" x2="529" y2="149.6" stroke="#e2e2e2"/>
<line x1="33" y1="149.6" x2="37" y2="149.6" stroke="#808080"/>
<text x="30" y="153.6" text-anchor="end">-10</text>
<line x1="37" y1="126.8" x2="529" y2="126.8" stroke="#e2e2e2"/>
<line x1="33" y1="126.8" x2="37" y2="126.8" stroke="#808080"/>
<text x="30" y="130.8" text-anchor="end">-5</text>
<line x1="37" y1="104.1" x2="529" y2="104.1" stroke="#e2e2e2"/>
<line x1="33" y1="104.1" x2="37" y2="104.1" stroke="#808080"/>
<text x="30" y="108.1" text-anchor="end">0</text>
<line x1="37" y1="81.3" x2="529" y2="81.3" stroke="#e2e2e2"/>
<line x1="33" y1="81.3" x2="37" y2="81.3" stroke="#808080"/>
<text x="30" y="85.3" text-anchor="end">5</text>
<line x1="37" y1="58.5" x2="529" y2="58.5" stroke="#e2e2e2"/>
<line x1="33" y1="58.5" x2="37" y2="58.5" stroke="#808080"/>
<text x="30" y="62.5" text-anchor="end">10</text>
<rect x="37" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="43,104.1 55.3,90.6 67.6,78.3 79.9,68.4 92.2,61.6 104.5,58.6 116.8,59.7 129.2,64.7 141.5,73.3 153.8,84.6 166.1,97.6 178.4,111.2 190.7,124.2 203,135.4 215.3,143.8 227.6,148.6 239.9,149.5 252.2,146.2 264.5,139.3 276.8,129.2 289.2,116.8 301.5,103.3 313.8,89.9 326.1,77.7 338.4,67.9 350.7,61.3 363,58.5 375.3,59.9 387.6,65.1 399.9,73.8 412.2,85.3 424.5,98.4 436.8,112 449.2,124.9 461.5,136 473.8,144.1 486.1,148.8 498.4,149.4 510.7,146 523,138.8"/>
</g>
<text x="43" y="170" text-anchor="middle">jan 2020</text>
<text x="148.5" y="170" text-anchor="middle">mar 2020</text>
<text x="255.7" y="170" text-anchor="middle">maj 2020</text>
<text x="363" y="170" text-anchor="middle">jul 2020</text>
<text x="472" y="170" text-anchor="middle">sep 2020</text>
<text x="283" y="186" text-anchor="middle">DATO (dage fra 2020-01-01)</text>
</svg>
)svg";

// The x column counts hours from 1990-06-01, and the span of nearly three decades gives a tick
// every fifth year, labelled with the year alone. A tick marks 1 January, not the anniversary of
// the start date: 1995 begins 1675 days after the start, about 4.59 years, and at 16.55 units a
// year that is 43 + 75.9 = 118.9. The year 2020 would fall near 532.7, past the frame's right edge
// at 529, so 2015 is the last label. The 30 heights equal the first 30 in kMonths, so only the x
// axis differs between the two up to there.
inline constexpr const char* kDecades = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="541" height="210" viewBox="0 0 541 210" font-family="sans-serif" font-size="11" fill="#000">
<title>AARTIER.TAB</title>
<rect width="541" height="210" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">AARTIER.TAB: 30 punkter, 2 variabler</text>
<g>
<text x="37" y="48" font-weight="bold">Y</text>
<text x="529" y="48" text-anchor="end">min -9,96164608836 · maks 9,98543345375</text>
<line x1="118.9" y1="54" x2="118.9" y2="154" stroke="#e2e2e2"/>
<line x1="118.9" y1="154" x2="118.9" y2="158" stroke="#808080"/>
<line x1="201.7" y1="54" x2="201.7" y2="154" stroke="#e2e2e2"/>
<line x1="201.7" y1="154" x2="201.7" y2="158" stroke="#808080"/>
<line x1="284.4" y1="54" x2="284.4" y2="154" stroke="#e2e2e2"/>
<line x1="284.4" y1="154" x2="284.4" y2="158" stroke="#808080"/>
<line x1="367.2" y1="54" x2="367.2" y2="154" stroke="#e2e2e2"/>
<line x1="367.2" y1="154" x2="367.2" y2="158" stroke="#808080"/>
<line x1="449.9" y1="54" x2="449.9" y2="154" stroke="#e2e2e2"/>
<line x1="449.9" y1="154" x2="449.9" y2="158" stroke="#808080"/>
<line x1="37" y1="149.6" x2="529" y2="149.6" stroke="#e2e2e2"/>
<line x1="33" y1="149.6" x2="37" y2="149.6" stroke="#808080"/>
<text x="30" y="153.6" text-anchor="end">-10</text>
<line x1="37" y1="126.8" x2="529" y2="126.8" stroke="#e2e2e2"/>
<line x1="33" y1="126.8" x2="37" y2="126.8" stroke="#808080"/>
<text x="30" y="130.8" text-anchor="end">-5</text>
<line x1="37" y1="104.1" x2="529" y2="104.1" stroke="#e2e2e2"/>
<line x1="33" y1="104.1" x2="37" y2="104.1" stroke="#808080"/>
<text x="30" y="108.1" text-anchor="end">0</text>
<line x1="37" y1="81.3" x2="529" y2="81.3" stroke="#e2e2e2"/>
<line x1="33" y1="81.3" x2="37" y2="81.3" stroke="#808080"/>
<text x="30" y="85.3" text-anchor="end">5</text>
<line x1="37" y1="58.5" x2="529" y2="58.5" stroke="#e2e2e2"/>
<line x1="33" y1="58.5" x2="37" y2="58.5" stroke="#808080"/>
<text x="30" y="62.5" text-anchor="end">10</text>
<rect x="37" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="43,104.1 59.6,90.6 76.1,78.3 92.7,68.4 109.2,61.6 125.8,58.6 142.3,59.7 158.9,64.7 175.4,73.3 192,84.6 208.5,97.6 225.1,111.2 241.6,124.2 258.2,135.4 274.7,143.8 291.3,148.6 307.8,149.5 324.4,146.2 340.9,139.3 357.5,129.2 374,116.8 390.6,103.3 407.1,89.9 423.7,77.7 440.2,67.9 456.8,61.3 473.3,58.5 489.9,59.9 506.4,65.1 523,73.8"/>
</g>
<text x="118.9" y="170" text-anchor="middle">1995</text>
<text x="201.7" y="170" text-anchor="middle">2000</text>
<text x="284.4" y="170" text-anchor="middle">2005</text>
<text x="367.2" y="170" text-anchor="middle">2010</text>
<text x="449.9" y="170" text-anchor="middle">2015</text>
<text x="283" y="186" text-anchor="middle">DATO (timer fra 1990-06-01)</text>
</svg>
)svg";

// Logarithmic y axes, decided for each panel on its own. VAEKST grows by a fixed factor and so
// comes out as a straight line: 1 to 79.432,8 is 4.9 powers of ten over 91 units, or 18.57 each,
// putting 10 at 130.9. Its tick for 100.000 lies above the last point but still inside the frame.
// LINEAER holds -10 to 88 in steps of 2, and its first six values have no logarithm, so that panel
// keeps a linear axis and says so in a small coloured note. The note ends at 445.2, left of the
// min and maks text.
inline constexpr const char* kLog = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="569" height="344" viewBox="0 0 569 344" font-family="sans-serif" font-size="11" fill="#000">
<title>LOG.TAB</title>
<rect width="569" height="344" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">LOG.TAB: 50 punkter, 3 variabler</text>
<g>
<text x="65" y="48" font-weight="bold">VAEKST</text>
<text x="557" y="48" text-anchor="end">min 1 · maks 79.432,8234724</text>
<line x1="71" y1="54" x2="71" y2="154" stroke="#e2e2e2"/>
<line x1="71" y1="154" x2="71" y2="158" stroke="#808080"/>
<line x1="169" y1="54" x2="169" y2="154" stroke="#e2e2e2"/>
<line x1="169" y1="154" x2="169" y2="158" stroke="#808080"/>
<line x1="266.9" y1="54" x2="266.9" y2="154" stroke="#e2e2e2"/>
<line x1="266.9" y1="154" x2="266.9" y2="158" stroke="#808080"/>
<line x1="364.9" y1="54" x2="364.9" y2="154" stroke="#e2e2e2"/>
<line x1="364.9" y1="154" x2="364.9" y2="158" stroke="#808080"/>
<line x1="462.8" y1="54" x2="462.8" y2="154" stroke="#e2e2e2"/>
<line x1="462.8" y1="154" x2="462.8" y2="158" stroke="#808080"/>
<line x1="65" y1="149.5" x2="557" y2="149.5" stroke="#e2e2e2"/>
<line x1="61" y1="149.5" x2="65" y2="149.5" stroke="#808080"/>
<text x="58" y="153.5" text-anchor="end">1</text>
<line x1="65" y1="130.9" x2="557" y2="130.9" stroke="#e2e2e2"/>
<line x1="61" y1="130.9" x2="65" y2="130.9" stroke="#808080"/>
<text x="58" y="134.9" text-anchor="end">10</text>
<line x1="65" y1="112.3" x2="557" y2="112.3" stroke="#e2e2e2"/>
<line x1="61" y1="112.3" x2="65" y2="112.3" stroke="#808080"/>
<text x="58" y="116.3" text-anchor="end">100</text>
<line x1="65" y1="93.8" x2="557" y2="93.8" stroke="#e2e2e2"/>
<line x1="61" y1="93.8" x2="65" y2="93.8" stroke="#808080"/>
<text x="58" y="97.8" text-anchor="end">1000</text>
<line x1="65" y1="75.2" x2="557" y2="75.2" stroke="#e2e2e2"/>
<line x1="61" y1="75.2" x2="65" y2="75.2" stroke="#808080"/>
<text x="58" y="79.2" text-anchor="end">10.000</text>
<line x1="65" y1="56.7" x2="557" y2="56.7" stroke="#e2e2e2"/>
<line x1="61" y1="56.7" x2="65" y2="56.7" stroke="#808080"/>
<text x="58" y="60.7" text-anchor="end">100.000</text>
<rect x="65" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="71,149.5 80.8,147.6 90.6,145.7 100.4,143.9 110.2,142 120,140.2 129.8,138.3 139.6,136.5 149.4,134.6 159.2,132.8 169,130.9 178.8,129 188.6,127.2 198.3,125.3 208.1,123.5 217.9,121.6 227.7,119.8 237.5,117.9 247.3,116.1 257.1,114.2 266.9,112.3 276.7,110.5 286.5,108.6 296.3,106.8 306.1,104.9 315.9,103.1 325.7,101.2 335.5,99.4 345.3,97.5 355.1,95.7 364.9,93.8 374.7,91.9 384.5,90.1 394.3,88.2 404.1,86.4 413.9,84.5 423.7,82.7 433.4,80.8 443.2,79 453,77.1 462.8,75.2 472.6,73.4 482.4,71.5 492.2,69.7 502,67.8 511.8,66 521.6,64.1 531.4,62.3 541.2,60.4 551,58.5"/>
</g>
<g>
<text x="65" y="182" font-weight="bold">LINEAER</text>
<text x="557" y="182" text-anchor="end">min -10 · maks 88</text>
<text x="445.2" y="182" text-anchor="end" font-size="10" fill="#a03000">lineær: værdier ≤ 0</text>
<line x1="71" y1="188" x2="71" y2="288" stroke="#e2e2e2"/>
<line x1="71" y1="288" x2="71" y2="292" stroke="#808080"/>
<line x1="169" y1="188" x2="169" y2="288" stroke="#e2e2e2"/>
<line x1="169" y1="288" x2="169" y2="292" stroke="#808080"/>
<line x1="266.9" y1="188" x2="266.9" y2="288" stroke="#e2e2e2"/>
<line x1="266.9" y1="288" x2="266.9" y2="292" stroke="#808080"/>
<line x1="364.9" y1="188" x2="364.9" y2="288" stroke="#e2e2e2"/>
<line x1="364.9" y1="288" x2="364.9" y2="292" stroke="#808080"/>
<line x1="462.8" y1="188" x2="462.8" y2="288" stroke="#e2e2e2"/>
<line x1="462.8" y1="288" x2="462.8" y2="292" stroke="#808080"/>
<line x1="65" y1="274.2" x2="557" y2="274.2" stroke="#e2e2e2"/>
<line x1="61" y1="274.2" x2="65" y2="274.2" stroke="#808080"/>
<text x="58" y="278.2" text-anchor="end">0</text>
<line x1="65" y1="255.6" x2="557" y2="255.6" stroke="#e2e2e2"/>
<line x1="61" y1="255.6" x2="65" y2="255.6" stroke="#808080"/>
<text x="58" y="259.6" text-anchor="end">20</text>
<line x1="65" y1="237.1" x2="557" y2="237.1" stroke="#e2e2e2"/>
<line x1="61" y1="237.1" x2="65" y2="237.1" stroke="#808080"/>
<text x="58" y="241.1" text-anchor="end">40</text>
<line x1="65" y1="218.5" x2="557" y2="218.5" stroke="#e2e2e2"/>
<line x1="61" y1="218.5" x2="65" y2="218.5" stroke="#808080"/>
<text x="58" y="222.5" text-anchor="end">60</text>
<line x1="65" y1="200" x2="557" y2="200" stroke="#e2e2e2"/>
<line x1="61" y1="200" x2="65" y2="200" stroke="#808080"/>
<text x="58" y="204" text-anchor="end">80</text>
<rect x="65" y="188" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="71,283.5 80.8,281.6 90.6,279.7 100.4,277.9 110.2,276 120,274.2 129.8,272.3 139.6,270.5 149.4,268.6 159.2,266.8 169,264.9 178.8,263 188.6,261.2 198.3,259.3 208.1,257.5 217.9,255.6 227.7,253.8 237.5,251.9 247.3,250.1 257.1,248.2 266.9,246.3 276.7,244.5 286.5,242.6 296.3,240.8 306.1,238.9 315.9,237.1 325.7,235.2 335.5,233.4 345.3,231.5 355.1,229.7 364.9,227.8 374.7,225.9 384.5,224.1 394.3,222.2 404.1,220.4 413.9,218.5 423.7,216.7 433.4,214.8 443.2,213 453,211.1 462.8,209.2 472.6,207.4 482.4,205.5 492.2,203.7 502,201.8 511.8,200 521.6,198.1 531.4,196.3 541.2,194.4 551,192.5"/>
</g>
<text x="71" y="304" text-anchor="middle">0</text>
<text x="169" y="304" text-anchor="middle">10</text>
<text x="266.9" y="304" text-anchor="middle">20</text>
<text x="364.9" y="304" text-anchor="middle">30</text>
<text x="462.8" y="304" text-anchor="middle">40</text>
<text x="311" y="320" text-anchor="middle">T</text>
</svg>
)svg";

// Three curves in one frame with a common y axis, scaled by the lowest and highest value of them
// all. HALV therefore fills only the middle, 81.3 to 126.7, as its values stay within about ±0,5.
// The panel has no heading. Instead a legend below the axis name gives each curve's colour, name
// and range, in the order the curves are drawn, and SVG paints a later curve over an earlier one.
// Legend rows are 16 apart, which makes the height 210 + 3 * 16 = 258. The colours differ from the
// single blue used in separate panels.
inline constexpr const char* kOverlay = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="545" height="258" viewBox="0 0 545 258" font-family="sans-serif" font-size="11" fill="#000">
<title>SAMLET.TAB</title>
<rect width="545" height="258" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">SAMLET.TAB: 60 punkter, 4 variabler</text>
<g>
<line x1="47" y1="54" x2="47" y2="154" stroke="#e2e2e2"/>
<line x1="47" y1="154" x2="47" y2="158" stroke="#808080"/>
<line x1="128.4" y1="54" x2="128.4" y2="154" stroke="#e2e2e2"/>
<line x1="128.4" y1="154" x2="128.4" y2="158" stroke="#808080"/>
<line x1="209.7" y1="54" x2="209.7" y2="154" stroke="#e2e2e2"/>
<line x1="209.7" y1="154" x2="209.7" y2="158" stroke="#808080"/>
<line x1="291.1" y1="54" x2="291.1" y2="154" stroke="#e2e2e2"/>
<line x1="291.1" y1="154" x2="291.1" y2="158" stroke="#808080"/>
<line x1="372.4" y1="54" x2="372.4" y2="154" stroke="#e2e2e2"/>
<line x1="372.4" y1="154" x2="372.4" y2="158" stroke="#808080"/>
<line x1="453.8" y1="54" x2="453.8" y2="154" stroke="#e2e2e2"/>
<line x1="453.8" y1="154" x2="453.8" y2="158" stroke="#808080"/>
<line x1="41" y1="149.5" x2="533" y2="149.5" stroke="#e2e2e2"/>
<line x1="37" y1="149.5" x2="41" y2="149.5" stroke="#808080"/>
<text x="34" y="153.5" text-anchor="end">-1,0</text>
<line x1="41" y1="126.7" x2="533" y2="126.7" stroke="#e2e2e2"/>
<line x1="37" y1="126.7" x2="41" y2="126.7" stroke="#808080"/>
<text x="34" y="130.7" text-anchor="end">-0,5</text>
<line x1="41" y1="104" x2="533" y2="104" stroke="#e2e2e2"/>
<line x1="37" y1="104" x2="41" y2="104" stroke="#808080"/>
<text x="34" y="108" text-anchor="end">0,0</text>
<line x1="41" y1="81.3" x2="533" y2="81.3" stroke="#e2e2e2"/>
<line x1="37" y1="81.3" x2="41" y2="81.3" stroke="#808080"/>
<text x="34" y="85.3" text-anchor="end">0,5</text>
<line x1="41" y1="58.5" x2="533" y2="58.5" stroke="#e2e2e2"/>
<line x1="37" y1="58.5" x2="41" y2="58.5" stroke="#808080"/>
<text x="34" y="62.5" text-anchor="end">1,0</text>
<rect x="41" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#0072b2" stroke-width="1.2" stroke-linejoin="round" points="47,104 55.1,99.5 63.3,95 71.4,90.6 79.5,86.3 87.7,82.2 95.8,78.3 103.9,74.7 112.1,71.4 120.2,68.4 128.4,65.8 136.5,63.5 144.6,61.6 152.8,60.2 160.9,59.2 169,58.7 177.2,58.6 185.3,58.9 193.4,59.7 201.6,61 209.7,62.7 217.8,64.8 226,67.3 234.1,70.1 242.3,73.3 250.4,76.8 258.5,80.6 266.7,84.6 274.8,88.8 282.9,93.1 291.1,97.6 299.2,102.1 307.3,106.7 315.5,111.2 323.6,115.6 331.7,119.9 339.9,124.1 348,128.1 356.2,131.8 364.3,135.3 372.4,138.4 380.6,141.2 388.7,143.6 396.8,145.6 405,147.3 413.1,148.4 421.2,149.2 429.4,149.5 437.5,149.3 445.6,148.7 453.8,147.6 461.9,146.1 470.1,144.2 478.2,141.8 486.3,139.1 494.5,136.1 502.6,132.7 510.7,129 518.9,125.1 527,121"/>
<polyline fill="none" stroke="#d55e00" stroke-width="1.2" stroke-linejoin="round" points="47,58.5 55.1,58.8 63.3,59.5 71.4,60.6 79.5,62.1 87.7,64.1 95.8,66.5 103.9,69.2 112.1,72.3 120.2,75.7 128.4,79.4 136.5,83.4 144.6,87.5 152.8,91.8 160.9,96.3 169,100.8 177.2,105.3 185.3,109.9 193.4,114.3 201.6,118.7 209.7,122.9 217.8,127 226,130.8 234.1,134.3 242.3,137.5 250.4,140.4 258.5,143 266.7,145.1 274.8,146.8 282.9,148.1 291.1,149 299.2,149.4 307.3,149.4 315.5,148.9 323.6,147.9 331.7,146.6 339.9,144.8 348,142.6 356.2,140 364.3,137 372.4,133.7 380.6,130.1 388.7,126.3 396.8,122.2 405,118 413.1,113.6 421.2,109.1 429.4,104.6 437.5,100 445.6,95.5 453.8,91.1 461.9,86.8 470.1,82.7 478.2,78.8 486.3,75.2 494.5,71.8 502.6,68.7 510.7,66.1 518.9,63.7 527,61.8"/>
<polyline fill="none" stroke="#009e73" stroke-width="1.2" stroke-linejoin="round" points="47,104 55.1,99.5 63.3,95.2 71.4,91.2 79.5,87.7 87.7,84.9 95.8,82.8 103.9,81.6 112.1,81.3 120.2,81.9 128.4,83.3 136.5,85.6 144.6,88.6 152.8,92.3 160.9,96.4 169,100.8 177.2,105.3 185.3,109.8 193.4,114.1 201.6,117.9 209.7,121.2 217.8,123.8 226,125.6 234.1,126.6 242.3,126.6 250.4,125.8 258.5,124.1 266.7,121.6 274.8,118.3 282.9,114.6 291.1,110.4 299.2,105.9 307.3,101.4 315.5,96.9 323.6,92.8 331.7,89.1 339.9,86 348,83.6 356.2,82 364.3,81.3 372.4,81.5 380.6,82.6 388.7,84.6 396.8,87.3 405,90.7 413.1,94.6 421.2,98.9 429.4,103.4 437.5,108 445.6,112.3 453.8,116.4 461.9,119.9 470.1,122.8 478.2,125 486.3,126.3 494.5,126.7 502.6,126.3 510.7,124.9 518.9,122.7 527,119.8"/>
</g>
<text x="47" y="170" text-anchor="middle">0</text>
<text x="128.4" y="170" text-anchor="middle">1</text>
<text x="209.7" y="170" text-anchor="middle">2</text>
<text x="291.1" y="170" text-anchor="middle">3</text>
<text x="372.4" y="170" text-anchor="middle">4</text>
<text x="453.8" y="170" text-anchor="middle">5</text>
<text x="287" y="186" text-anchor="middle">T</text>
<line x1="41" y1="202" x2="65" y2="202" stroke="#0072b2" stroke-width="2"/>
<text x="71" y="206">SIN</text>
<text x="533" y="206" text-anchor="end">min -0,999923257564 · maks 0,999573603041</text>
<line x1="41" y1="218" x2="65" y2="218" stroke="#d55e00" stroke-width="2"/>
<text x="71" y="222">COS</text>
<text x="533" y="222" text-anchor="end">min -0,999135150273 · maks 1</text>
<line x1="41" y1="234" x2="65" y2="234" stroke="#009e73" stroke-width="2"/>
<text x="71" y="238">HALV</text>
<text x="533" y="238" text-anchor="end">min -0,4999951032755 · maks 0,4997868015207</text>
</svg>
)svg";

// Only some columns are drawn, and in an order of their own: HALV comes above SIN, while kOverlay
// lists SIN first, and COS is absent. The heading still says 4 variabler, because it counts the
// columns of the table and not the panels. HALV has its own scale here and fills the frame from
// 58.5 to 149.5, twice the height it gets in kOverlay. Its ticks end at ±0,4, since ±0,5 is no
// multiple of the 0,2 step. Both panels use the same x positions, with labels and the axis name T
// only under the lower one.
inline constexpr const char* kColumns = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="545" height="344" viewBox="0 0 545 344" font-family="sans-serif" font-size="11" fill="#000">
<title>UDVALG.TAB</title>
<rect width="545" height="344" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">UDVALG.TAB: 60 punkter, 4 variabler</text>
<g>
<text x="41" y="48" font-weight="bold">HALV</text>
<text x="533" y="48" text-anchor="end">min -0,4999951032755 · maks 0,4997868015207</text>
<line x1="47" y1="54" x2="47" y2="154" stroke="#e2e2e2"/>
<line x1="47" y1="154" x2="47" y2="158" stroke="#808080"/>
<line x1="128.4" y1="54" x2="128.4" y2="154" stroke="#e2e2e2"/>
<line x1="128.4" y1="154" x2="128.4" y2="158" stroke="#808080"/>
<line x1="209.7" y1="54" x2="209.7" y2="154" stroke="#e2e2e2"/>
<line x1="209.7" y1="154" x2="209.7" y2="158" stroke="#808080"/>
<line x1="291.1" y1="54" x2="291.1" y2="154" stroke="#e2e2e2"/>
<line x1="291.1" y1="154" x2="291.1" y2="158" stroke="#808080"/>
<line x1="372.4" y1="54" x2="372.4" y2="154" stroke="#e2e2e2"/>
<line x1="372.4" y1="154" x2="372.4" y2="158" stroke="#808080"/>
<line x1="453.8" y1="54" x2="453.8" y2="154" stroke="#e2e2e2"/>
<line x1="453.8" y1="154" x2="453.8" y2="158" stroke="#808080"/>
<line x1="41" y1="140.4" x2="533" y2="140.4" stroke="#e2e2e2"/>
<line x1="37" y1="140.4" x2="41" y2="140.4" stroke="#808080"/>
<text x="34" y="144.4" text-anchor="end">-0,4</text>
<line x1="41" y1="122.2" x2="533" y2="122.2" stroke="#e2e2e2"/>
<line x1="37" y1="122.2" x2="41" y2="122.2" stroke="#808080"/>
<text x="34" y="126.2" text-anchor="end">-0,2</text>
<line x1="41" y1="104" x2="533" y2="104" stroke="#e2e2e2"/>
<line x1="37" y1="104" x2="41" y2="104" stroke="#808080"/>
<text x="34" y="108" text-anchor="end">0,0</text>
<line x1="41" y1="85.8" x2="533" y2="85.8" stroke="#e2e2e2"/>
<line x1="37" y1="85.8" x2="41" y2="85.8" stroke="#808080"/>
<text x="34" y="89.8" text-anchor="end">0,2</text>
<line x1="41" y1="67.6" x2="533" y2="67.6" stroke="#e2e2e2"/>
<line x1="37" y1="67.6" x2="41" y2="67.6" stroke="#808080"/>
<text x="34" y="71.6" text-anchor="end">0,4</text>
<rect x="41" y="54" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="47,104 55.1,95 63.3,86.3 71.4,78.3 79.5,71.4 87.7,65.7 95.8,61.6 103.9,59.2 112.1,58.5 120.2,59.7 128.4,62.6 136.5,67.2 144.6,73.3 152.8,80.6 160.9,88.8 169,97.6 177.2,106.6 185.3,115.6 193.4,124.1 201.6,131.8 209.7,138.4 217.8,143.6 226,147.3 234.1,149.2 242.3,149.3 250.4,147.6 258.5,144.2 266.7,139.1 274.8,132.7 282.9,125.1 291.1,116.7 299.2,107.8 307.3,98.7 315.5,89.8 323.6,81.5 331.7,74.1 339.9,67.9 348,63.1 356.2,60 364.3,58.6 372.4,59 380.6,61.2 388.7,65.1 396.8,70.6 405,77.4 413.1,85.3 421.2,93.9 429.4,102.9 437.5,111.9 445.6,120.7 453.8,128.7 461.9,135.8 470.1,141.6 478.2,145.9 486.3,148.6 494.5,149.5 502.6,148.5 510.7,145.8 518.9,141.4 527,135.5"/>
</g>
<g>
<text x="41" y="182" font-weight="bold">SIN</text>
<text x="533" y="182" text-anchor="end">min -0,999923257564 · maks 0,999573603041</text>
<line x1="47" y1="188" x2="47" y2="288" stroke="#e2e2e2"/>
<line x1="47" y1="288" x2="47" y2="292" stroke="#808080"/>
<line x1="128.4" y1="188" x2="128.4" y2="288" stroke="#e2e2e2"/>
<line x1="128.4" y1="288" x2="128.4" y2="292" stroke="#808080"/>
<line x1="209.7" y1="188" x2="209.7" y2="288" stroke="#e2e2e2"/>
<line x1="209.7" y1="288" x2="209.7" y2="292" stroke="#808080"/>
<line x1="291.1" y1="188" x2="291.1" y2="288" stroke="#e2e2e2"/>
<line x1="291.1" y1="288" x2="291.1" y2="292" stroke="#808080"/>
<line x1="372.4" y1="188" x2="372.4" y2="288" stroke="#e2e2e2"/>
<line x1="372.4" y1="288" x2="372.4" y2="292" stroke="#808080"/>
<line x1="453.8" y1="188" x2="453.8" y2="288" stroke="#e2e2e2"/>
<line x1="453.8" y1="288" x2="453.8" y2="292" stroke="#808080"/>
<line x1="41" y1="283.5" x2="533" y2="283.5" stroke="#e2e2e2"/>
<line x1="37" y1="283.5" x2="41" y2="283.5" stroke="#808080"/>
<text x="34" y="287.5" text-anchor="end">-1,0</text>
<line x1="41" y1="260.7" x2="533" y2="260.7" stroke="#e2e2e2"/>
<line x1="37" y1="260.7" x2="41" y2="260.7" stroke="#808080"/>
<text x="34" y="264.7" text-anchor="end">-0,5</text>
<line x1="41" y1="238" x2="533" y2="238" stroke="#e2e2e2"/>
<line x1="37" y1="238" x2="41" y2="238" stroke="#808080"/>
<text x="34" y="242" text-anchor="end">0,0</text>
<line x1="41" y1="215.3" x2="533" y2="215.3" stroke="#e2e2e2"/>
<line x1="37" y1="215.3" x2="41" y2="215.3" stroke="#808080"/>
<text x="34" y="219.3" text-anchor="end">0,5</text>
<line x1="41" y1="192.5" x2="533" y2="192.5" stroke="#e2e2e2"/>
<line x1="37" y1="192.5" x2="41" y2="192.5" stroke="#808080"/>
<text x="34" y="196.5" text-anchor="end">1,0</text>
<rect x="41" y="188" width="492" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="47,238 55.1,233.5 63.3,229 71.4,224.6 79.5,220.3 87.7,216.2 95.8,212.3 103.9,208.7 112.1,205.4 120.2,202.4 128.4,199.7 136.5,197.5 144.6,195.6 152.8,194.2 160.9,193.2 169,192.6 177.2,192.5 185.3,192.9 193.4,193.7 201.6,195 209.7,196.6 217.8,198.7 226,201.2 234.1,204.1 242.3,207.3 250.4,210.8 258.5,214.6 266.7,218.6 274.8,222.8 282.9,227.1 291.1,231.6 299.2,236.1 307.3,240.6 315.5,245.2 323.6,249.6 331.7,253.9 339.9,258.1 348,262.1 356.2,265.8 364.3,269.3 372.4,272.4 380.6,275.2 388.7,277.6 396.8,279.6 405,281.3 413.1,282.4 421.2,283.2 429.4,283.5 437.5,283.3 445.6,282.7 453.8,281.6 461.9,280.1 470.1,278.2 478.2,275.8 486.3,273.1 494.5,270.1 502.6,266.7 510.7,263 518.9,259.1 527,255"/>
</g>
<text x="47" y="304" text-anchor="middle">0</text>
<text x="128.4" y="304" text-anchor="middle">1</text>
<text x="209.7" y="304" text-anchor="middle">2</text>
<text x="291.1" y="304" text-anchor="middle">3</text>
<text x="372.4" y="304" text-anchor="middle">4</text>
<text x="453.8" y="304" text-anchor="middle">5</text>
<text x="287" y="320" text-anchor="middle">T</text>
</svg>
)svg";

// The only picture with another frame size, 712 by 60, and with just COS drawn out of 4 variables.
// The outer size follows from the frame: 41 + 712 + 12 = 765 wide and 210 - 40 = 170 high. The
// space left of and right of the data stays at 6 units, giving 700 / 59 = 11.86 between points.
// The space above and below shrinks with the height, from 4.5 units of 100 to 2.7 of 60, so the
// curve runs from 56.7 to 111.3. Text keeps its size and its distance from the frame, with x
// labels 16 below it.
inline constexpr const char* kSize = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="765" height="170" viewBox="0 0 765 170" font-family="sans-serif" font-size="11" fill="#000">
<title>STR.TAB</title>
<rect width="765" height="170" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">STR.TAB: 60 punkter, 4 variabler</text>
<g>
<text x="41" y="48" font-weight="bold">COS</text>
<text x="753" y="48" text-anchor="end">min -0,999135150273 · maks 1</text>
<line x1="47" y1="54" x2="47" y2="114" stroke="#e2e2e2"/>
<line x1="47" y1="114" x2="47" y2="118" stroke="#808080"/>
<line x1="165.6" y1="54" x2="165.6" y2="114" stroke="#e2e2e2"/>
<line x1="165.6" y1="114" x2="165.6" y2="118" stroke="#808080"/>
<line x1="284.3" y1="54" x2="284.3" y2="114" stroke="#e2e2e2"/>
<line x1="284.3" y1="114" x2="284.3" y2="118" stroke="#808080"/>
<line x1="402.9" y1="54" x2="402.9" y2="114" stroke="#e2e2e2"/>
<line x1="402.9" y1="114" x2="402.9" y2="118" stroke="#808080"/>
<line x1="521.6" y1="54" x2="521.6" y2="114" stroke="#e2e2e2"/>
<line x1="521.6" y1="114" x2="521.6" y2="118" stroke="#808080"/>
<line x1="640.2" y1="54" x2="640.2" y2="114" stroke="#e2e2e2"/>
<line x1="640.2" y1="114" x2="640.2" y2="118" stroke="#808080"/>
<line x1="41" y1="111.3" x2="753" y2="111.3" stroke="#e2e2e2"/>
<line x1="37" y1="111.3" x2="41" y2="111.3" stroke="#808080"/>
<text x="34" y="115.3" text-anchor="end">-1,0</text>
<line x1="41" y1="97.7" x2="753" y2="97.7" stroke="#e2e2e2"/>
<line x1="37" y1="97.7" x2="41" y2="97.7" stroke="#808080"/>
<text x="34" y="101.7" text-anchor="end">-0,5</text>
<line x1="41" y1="84" x2="753" y2="84" stroke="#e2e2e2"/>
<line x1="37" y1="84" x2="41" y2="84" stroke="#808080"/>
<text x="34" y="88" text-anchor="end">0,0</text>
<line x1="41" y1="70.4" x2="753" y2="70.4" stroke="#e2e2e2"/>
<line x1="37" y1="70.4" x2="41" y2="70.4" stroke="#808080"/>
<text x="34" y="74.4" text-anchor="end">0,5</text>
<line x1="41" y1="56.7" x2="753" y2="56.7" stroke="#e2e2e2"/>
<line x1="37" y1="56.7" x2="41" y2="56.7" stroke="#808080"/>
<text x="34" y="60.7" text-anchor="end">1,0</text>
<rect x="41" y="54" width="712" height="60" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="47,56.7 58.9,56.9 70.7,57.3 82.6,57.9 94.5,58.9 106.3,60.1 118.2,61.5 130.1,63.1 141.9,65 153.8,67.1 165.6,69.3 177.5,71.6 189.4,74.1 201.2,76.7 213.1,79.4 225,82.1 236.8,84.8 248.7,87.5 260.6,90.2 272.4,92.8 284.3,95.4 296.2,97.8 308,100.1 319.9,102.2 331.7,104.1 343.6,105.9 355.5,107.4 367.3,108.7 379.2,109.7 391.1,110.5 402.9,111 414.8,111.3 426.7,111.2 438.5,111 450.4,110.4 462.3,109.6 474.1,108.5 486,107.2 497.8,105.6 509.7,103.8 521.6,101.8 533.4,99.7 545.3,97.4 557.2,94.9 569,92.4 580.9,89.8 592.8,87.1 604.6,84.3 616.5,81.6 628.4,78.9 640.2,76.3 652.1,73.7 663.9,71.2 675.8,68.9 687.7,66.7 699.5,64.7 711.4,62.9 723.3,61.2 735.1,59.9 747,58.7"/>
</g>
<text x="47" y="130" text-anchor="middle">0</text>
<text x="165.6" y="130" text-anchor="middle">1</text>
<text x="284.3" y="130" text-anchor="middle">2</text>
<text x="402.9" y="130" text-anchor="middle">3</text>
<text x="521.6" y="130" text-anchor="middle">4</text>
<text x="640.2" y="130" text-anchor="middle">5</text>
<text x="397" y="146" text-anchor="middle">T</text>
</svg>
)svg";

}  // namespace vamro::golden

#endif  // VAMRO_TABLES_TABLE_PLOT_TEST_GOLDEN_H_
