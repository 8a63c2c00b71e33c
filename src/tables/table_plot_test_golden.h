// Golden pictures of the tables in table_plot_test.cc, byte for byte.
#ifndef VAMRO_TABLES_TABLE_PLOT_TEST_GOLDEN_H_
#define VAMRO_TABLES_TABLE_PLOT_TEST_GOLDEN_H_

namespace vamro::golden {

// TID runs from 0 to 6 over x 96 to 576, 80 a unit, so points a quarter apart lie 20 apart. KONST
// has no range: it is drawn at mid-height, y 104, with one tick and the text "konstant". NEG has
// 5% room at both ends, -3.65 to -0.35, so -0.5 lies at 188 + 100 * 0.15 / 3.3 = 192.5. Labels use
// a decimal comma, coordinates a point. The time's numbers stand under the last chart only. The
// line end after the closing tag is compared too.
inline constexpr const char* kSinking = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="600" height="344" viewBox="0 0 600 344" font-family="sans-serif" font-size="11" fill="#000">
<title>SYNKæ.TAB</title>
<rect width="600" height="344" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">SYNKæ.TAB: 25 punkter, 3 variabler</text>
<g>
<text x="96" y="48" font-weight="bold">KONST</text>
<text x="576" y="48" text-anchor="end">konstant 5</text>
<line x1="96" y1="54" x2="96" y2="154" stroke="#e2e2e2"/>
<line x1="96" y1="154" x2="96" y2="158" stroke="#808080"/>
<line x1="176" y1="54" x2="176" y2="154" stroke="#e2e2e2"/>
<line x1="176" y1="154" x2="176" y2="158" stroke="#808080"/>
<line x1="256" y1="54" x2="256" y2="154" stroke="#e2e2e2"/>
<line x1="256" y1="154" x2="256" y2="158" stroke="#808080"/>
<line x1="336" y1="54" x2="336" y2="154" stroke="#e2e2e2"/>
<line x1="336" y1="154" x2="336" y2="158" stroke="#808080"/>
<line x1="416" y1="54" x2="416" y2="154" stroke="#e2e2e2"/>
<line x1="416" y1="154" x2="416" y2="158" stroke="#808080"/>
<line x1="496" y1="54" x2="496" y2="154" stroke="#e2e2e2"/>
<line x1="496" y1="154" x2="496" y2="158" stroke="#808080"/>
<line x1="576" y1="54" x2="576" y2="154" stroke="#e2e2e2"/>
<line x1="576" y1="154" x2="576" y2="158" stroke="#808080"/>
<line x1="96" y1="104" x2="576" y2="104" stroke="#e2e2e2"/>
<line x1="92" y1="104" x2="96" y2="104" stroke="#808080"/>
<text x="89" y="108" text-anchor="end">5</text>
<rect x="96" y="54" width="480" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="96,104 116,104 136,104 156,104 176,104 196,104 216,104 236,104 256,104 276,104 296,104 316,104 336,104 356,104 376,104 396,104 416,104 436,104 456,104 476,104 496,104 516,104 536,104 556,104 576,104"/>
</g>
<g>
<text x="96" y="182" font-weight="bold">NEG</text>
<text x="576" y="182" text-anchor="end">min -3,5 &#183; maks -0,5</text>
<line x1="96" y1="188" x2="96" y2="288" stroke="#e2e2e2"/>
<line x1="96" y1="288" x2="96" y2="292" stroke="#808080"/>
<line x1="176" y1="188" x2="176" y2="288" stroke="#e2e2e2"/>
<line x1="176" y1="288" x2="176" y2="292" stroke="#808080"/>
<line x1="256" y1="188" x2="256" y2="288" stroke="#e2e2e2"/>
<line x1="256" y1="288" x2="256" y2="292" stroke="#808080"/>
<line x1="336" y1="188" x2="336" y2="288" stroke="#e2e2e2"/>
<line x1="336" y1="288" x2="336" y2="292" stroke="#808080"/>
<line x1="416" y1="188" x2="416" y2="288" stroke="#e2e2e2"/>
<line x1="416" y1="288" x2="416" y2="292" stroke="#808080"/>
<line x1="496" y1="188" x2="496" y2="288" stroke="#e2e2e2"/>
<line x1="496" y1="288" x2="496" y2="292" stroke="#808080"/>
<line x1="576" y1="188" x2="576" y2="288" stroke="#e2e2e2"/>
<line x1="576" y1="288" x2="576" y2="292" stroke="#808080"/>
<line x1="96" y1="268.3" x2="576" y2="268.3" stroke="#e2e2e2"/>
<line x1="92" y1="268.3" x2="96" y2="268.3" stroke="#808080"/>
<text x="89" y="272.3" text-anchor="end">-3</text>
<line x1="96" y1="238" x2="576" y2="238" stroke="#e2e2e2"/>
<line x1="92" y1="238" x2="96" y2="238" stroke="#808080"/>
<text x="89" y="242" text-anchor="end">-2</text>
<line x1="96" y1="207.7" x2="576" y2="207.7" stroke="#e2e2e2"/>
<line x1="92" y1="207.7" x2="96" y2="207.7" stroke="#808080"/>
<text x="89" y="211.7" text-anchor="end">-1</text>
<rect x="96" y="188" width="480" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="96,192.5 116,196.3 136,200.1 156,203.9 176,207.7 196,211.5 216,215.3 236,219.1 256,222.8 276,226.6 296,230.4 316,234.2 336,238 356,241.8 376,245.6 396,249.4 416,253.2 436,256.9 456,260.7 476,264.5 496,268.3 516,272.1 536,275.9 556,279.7 576,283.5"/>
</g>
<text x="96" y="304" text-anchor="middle">0</text>
<text x="176" y="304" text-anchor="middle">1</text>
<text x="256" y="304" text-anchor="middle">2</text>
<text x="336" y="304" text-anchor="middle">3</text>
<text x="416" y="304" text-anchor="middle">4</text>
<text x="496" y="304" text-anchor="middle">5</text>
<text x="576" y="304" text-anchor="middle">6</text>
<text x="336" y="320" text-anchor="middle">TID</text>
</svg>
)svg";

// With one point neither axis has a range, so the dot lies in the middle both ways: x 96 + 480 / 2
// = 336 and y 54 + 100 / 2 = 104. Each axis has one tick, at the value itself, and the heading
// uses the singular "punkt". The height of 210 is that of a picture with one chart; each further
// chart adds 134, as the 344 and 478 of the other pictures show.
inline constexpr const char* kOnePoint = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="600" height="210" viewBox="0 0 600 210" font-family="sans-serif" font-size="11" fill="#000">
<title>EN.TAB</title>
<rect width="600" height="210" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">EN.TAB: 1 punkt, 2 variabler</text>
<g>
<text x="96" y="48" font-weight="bold">Y</text>
<text x="576" y="48" text-anchor="end">konstant -4</text>
<line x1="336" y1="54" x2="336" y2="154" stroke="#e2e2e2"/>
<line x1="336" y1="154" x2="336" y2="158" stroke="#808080"/>
<line x1="96" y1="104" x2="576" y2="104" stroke="#e2e2e2"/>
<line x1="92" y1="104" x2="96" y2="104" stroke="#808080"/>
<text x="89" y="108" text-anchor="end">-4</text>
<rect x="96" y="54" width="480" height="100" fill="none" stroke="#808080"/>
<circle cx="336" cy="104" r="2.5" fill="#1f5fa8"/>
</g>
<text x="336" y="170" text-anchor="middle">3</text>
<text x="336" y="186" text-anchor="middle">X</text>
</svg>
)svg";

// With its 5% room the axis of STOR reaches 1.87e38, beyond the largest value in the table, and
// 1.7e38 lies at 54 + 100 * 0.17 / 3.74 = 58.5. LILLE runs from -5.75e-39 to 1.075e-38, and its
// first value, about 2.94e-39, still gets a place of its own at y 235.3, clear of the zero line at
// 253.2. Three points are drawn as dots. The time's labels all have the same number of decimals,
// so 0 is written "0,0" beside "0,5".
inline constexpr const char* kExtremes = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="600" height="344" viewBox="0 0 600 344" font-family="sans-serif" font-size="11" fill="#000">
<title>YDRE.TAB</title>
<rect width="600" height="344" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">YDRE.TAB: 3 punkter, 3 variabler</text>
<g>
<text x="96" y="48" font-weight="bold">STOR</text>
<text x="576" y="48" text-anchor="end">min -1,7e38 &#183; maks 1,7e38</text>
<line x1="96" y1="54" x2="96" y2="154" stroke="#e2e2e2"/>
<line x1="96" y1="154" x2="96" y2="158" stroke="#808080"/>
<line x1="216" y1="54" x2="216" y2="154" stroke="#e2e2e2"/>
<line x1="216" y1="154" x2="216" y2="158" stroke="#808080"/>
<line x1="336" y1="54" x2="336" y2="154" stroke="#e2e2e2"/>
<line x1="336" y1="154" x2="336" y2="158" stroke="#808080"/>
<line x1="456" y1="54" x2="456" y2="154" stroke="#e2e2e2"/>
<line x1="456" y1="154" x2="456" y2="158" stroke="#808080"/>
<line x1="576" y1="54" x2="576" y2="154" stroke="#e2e2e2"/>
<line x1="576" y1="154" x2="576" y2="158" stroke="#808080"/>
<line x1="96" y1="130.7" x2="576" y2="130.7" stroke="#e2e2e2"/>
<line x1="92" y1="130.7" x2="96" y2="130.7" stroke="#808080"/>
<text x="89" y="134.7" text-anchor="end">-1e38</text>
<line x1="96" y1="104" x2="576" y2="104" stroke="#e2e2e2"/>
<line x1="92" y1="104" x2="96" y2="104" stroke="#808080"/>
<text x="89" y="108" text-anchor="end">0</text>
<line x1="96" y1="77.3" x2="576" y2="77.3" stroke="#e2e2e2"/>
<line x1="92" y1="77.3" x2="96" y2="77.3" stroke="#808080"/>
<text x="89" y="81.3" text-anchor="end">1e38</text>
<rect x="96" y="54" width="480" height="100" fill="none" stroke="#808080"/>
<circle cx="96" cy="58.5" r="2.5" fill="#1f5fa8"/>
<circle cx="336" cy="149.5" r="2.5" fill="#1f5fa8"/>
<circle cx="576" cy="104" r="2.5" fill="#1f5fa8"/>
</g>
<g>
<text x="96" y="182" font-weight="bold">LILLE</text>
<text x="576" y="182" text-anchor="end">min -5e-39 &#183; maks 1e-38</text>
<line x1="96" y1="188" x2="96" y2="288" stroke="#e2e2e2"/>
<line x1="96" y1="288" x2="96" y2="292" stroke="#808080"/>
<line x1="216" y1="188" x2="216" y2="288" stroke="#e2e2e2"/>
<line x1="216" y1="288" x2="216" y2="292" stroke="#808080"/>
<line x1="336" y1="188" x2="336" y2="288" stroke="#e2e2e2"/>
<line x1="336" y1="288" x2="336" y2="292" stroke="#808080"/>
<line x1="456" y1="188" x2="456" y2="288" stroke="#e2e2e2"/>
<line x1="456" y1="288" x2="456" y2="292" stroke="#808080"/>
<line x1="576" y1="188" x2="576" y2="288" stroke="#e2e2e2"/>
<line x1="576" y1="288" x2="576" y2="292" stroke="#808080"/>
<line x1="96" y1="283.5" x2="576" y2="283.5" stroke="#e2e2e2"/>
<line x1="92" y1="283.5" x2="96" y2="283.5" stroke="#808080"/>
<text x="89" y="287.5" text-anchor="end">-5e-39</text>
<line x1="96" y1="253.2" x2="576" y2="253.2" stroke="#e2e2e2"/>
<line x1="92" y1="253.2" x2="96" y2="253.2" stroke="#808080"/>
<text x="89" y="257.2" text-anchor="end">0</text>
<line x1="96" y1="222.8" x2="576" y2="222.8" stroke="#e2e2e2"/>
<line x1="92" y1="222.8" x2="96" y2="222.8" stroke="#808080"/>
<text x="89" y="226.8" text-anchor="end">5e-39</text>
<line x1="96" y1="192.5" x2="576" y2="192.5" stroke="#e2e2e2"/>
<line x1="92" y1="192.5" x2="96" y2="192.5" stroke="#808080"/>
<text x="89" y="196.5" text-anchor="end">1e-38</text>
<rect x="96" y="188" width="480" height="100" fill="none" stroke="#808080"/>
<circle cx="96" cy="235.3" r="2.5" fill="#1f5fa8"/>
<circle cx="336" cy="192.5" r="2.5" fill="#1f5fa8"/>
<circle cx="576" cy="283.5" r="2.5" fill="#1f5fa8"/>
</g>
<text x="96" y="304" text-anchor="middle">0,0</text>
<text x="216" y="304" text-anchor="middle">0,5</text>
<text x="336" y="304" text-anchor="middle">1,0</text>
<text x="456" y="304" text-anchor="middle">1,5</text>
<text x="576" y="304" text-anchor="middle">2,0</text>
<text x="336" y="320" text-anchor="middle">T</text>
</svg>
)svg";

// The same points as in kSinking, but drawn against the point number, so the first variable gets a
// chart as well: three charts, 134 apart, and a height of 478. The numbers 1 to 25 span the 480 of
// the width, 20 each, so number 5 lies at 96 + 4 * 20 = 176. Point 1 has no tick, and no grid line
// stands at the left edge. The axis is titled "Punkt nr." instead of with a variable's name. B and
// C repeat the curves of KONST and NEG, 134 further down.
inline constexpr const char* kByNumber = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="600" height="478" viewBox="0 0 600 478" font-family="sans-serif" font-size="11" fill="#000">
<title>NR.TAB</title>
<rect width="600" height="478" fill="#fff"/>
<text x="12" y="22" font-size="15" font-weight="bold">NR.TAB: 25 punkter, 3 variabler</text>
<g>
<text x="96" y="48" font-weight="bold">A</text>
<text x="576" y="48" text-anchor="end">min 0 &#183; maks 6</text>
<line x1="176" y1="54" x2="176" y2="154" stroke="#e2e2e2"/>
<line x1="176" y1="154" x2="176" y2="158" stroke="#808080"/>
<line x1="276" y1="54" x2="276" y2="154" stroke="#e2e2e2"/>
<line x1="276" y1="154" x2="276" y2="158" stroke="#808080"/>
<line x1="376" y1="54" x2="376" y2="154" stroke="#e2e2e2"/>
<line x1="376" y1="154" x2="376" y2="158" stroke="#808080"/>
<line x1="476" y1="54" x2="476" y2="154" stroke="#e2e2e2"/>
<line x1="476" y1="154" x2="476" y2="158" stroke="#808080"/>
<line x1="576" y1="54" x2="576" y2="154" stroke="#e2e2e2"/>
<line x1="576" y1="154" x2="576" y2="158" stroke="#808080"/>
<line x1="96" y1="149.5" x2="576" y2="149.5" stroke="#e2e2e2"/>
<line x1="92" y1="149.5" x2="96" y2="149.5" stroke="#808080"/>
<text x="89" y="153.5" text-anchor="end">0</text>
<line x1="96" y1="119.2" x2="576" y2="119.2" stroke="#e2e2e2"/>
<line x1="92" y1="119.2" x2="96" y2="119.2" stroke="#808080"/>
<text x="89" y="123.2" text-anchor="end">2</text>
<line x1="96" y1="88.8" x2="576" y2="88.8" stroke="#e2e2e2"/>
<line x1="92" y1="88.8" x2="96" y2="88.8" stroke="#808080"/>
<text x="89" y="92.8" text-anchor="end">4</text>
<line x1="96" y1="58.5" x2="576" y2="58.5" stroke="#e2e2e2"/>
<line x1="92" y1="58.5" x2="96" y2="58.5" stroke="#808080"/>
<text x="89" y="62.5" text-anchor="end">6</text>
<rect x="96" y="54" width="480" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="96,149.5 116,145.7 136,141.9 156,138.1 176,134.3 196,130.5 216,126.7 236,122.9 256,119.2 276,115.4 296,111.6 316,107.8 336,104 356,100.2 376,96.4 396,92.6 416,88.8 436,85.1 456,81.3 476,77.5 496,73.7 516,69.9 536,66.1 556,62.3 576,58.5"/>
</g>
<g>
<text x="96" y="182" font-weight="bold">B</text>
<text x="576" y="182" text-anchor="end">konstant 5</text>
<line x1="176" y1="188" x2="176" y2="288" stroke="#e2e2e2"/>
<line x1="176" y1="288" x2="176" y2="292" stroke="#808080"/>
<line x1="276" y1="188" x2="276" y2="288" stroke="#e2e2e2"/>
<line x1="276" y1="288" x2="276" y2="292" stroke="#808080"/>
<line x1="376" y1="188" x2="376" y2="288" stroke="#e2e2e2"/>
<line x1="376" y1="288" x2="376" y2="292" stroke="#808080"/>
<line x1="476" y1="188" x2="476" y2="288" stroke="#e2e2e2"/>
<line x1="476" y1="288" x2="476" y2="292" stroke="#808080"/>
<line x1="576" y1="188" x2="576" y2="288" stroke="#e2e2e2"/>
<line x1="576" y1="288" x2="576" y2="292" stroke="#808080"/>
<line x1="96" y1="238" x2="576" y2="238" stroke="#e2e2e2"/>
<line x1="92" y1="238" x2="96" y2="238" stroke="#808080"/>
<text x="89" y="242" text-anchor="end">5</text>
<rect x="96" y="188" width="480" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="96,238 116,238 136,238 156,238 176,238 196,238 216,238 236,238 256,238 276,238 296,238 316,238 336,238 356,238 376,238 396,238 416,238 436,238 456,238 476,238 496,238 516,238 536,238 556,238 576,238"/>
</g>
<g>
<text x="96" y="316" font-weight="bold">C</text>
<text x="576" y="316" text-anchor="end">min -3,5 &#183; maks -0,5</text>
<line x1="176" y1="322" x2="176" y2="422" stroke="#e2e2e2"/>
<line x1="176" y1="422" x2="176" y2="426" stroke="#808080"/>
<line x1="276" y1="322" x2="276" y2="422" stroke="#e2e2e2"/>
<line x1="276" y1="422" x2="276" y2="426" stroke="#808080"/>
<line x1="376" y1="322" x2="376" y2="422" stroke="#e2e2e2"/>
<line x1="376" y1="422" x2="376" y2="426" stroke="#808080"/>
<line x1="476" y1="322" x2="476" y2="422" stroke="#e2e2e2"/>
<line x1="476" y1="422" x2="476" y2="426" stroke="#808080"/>
<line x1="576" y1="322" x2="576" y2="422" stroke="#e2e2e2"/>
<line x1="576" y1="422" x2="576" y2="426" stroke="#808080"/>
<line x1="96" y1="402.3" x2="576" y2="402.3" stroke="#e2e2e2"/>
<line x1="92" y1="402.3" x2="96" y2="402.3" stroke="#808080"/>
<text x="89" y="406.3" text-anchor="end">-3</text>
<line x1="96" y1="372" x2="576" y2="372" stroke="#e2e2e2"/>
<line x1="92" y1="372" x2="96" y2="372" stroke="#808080"/>
<text x="89" y="376" text-anchor="end">-2</text>
<line x1="96" y1="341.7" x2="576" y2="341.7" stroke="#e2e2e2"/>
<line x1="92" y1="341.7" x2="96" y2="341.7" stroke="#808080"/>
<text x="89" y="345.7" text-anchor="end">-1</text>
<rect x="96" y="322" width="480" height="100" fill="none" stroke="#808080"/>
<polyline fill="none" stroke="#1f5fa8" stroke-width="1.2" stroke-linejoin="round" points="96,326.5 116,330.3 136,334.1 156,337.9 176,341.7 196,345.5 216,349.3 236,353.1 256,356.8 276,360.6 296,364.4 316,368.2 336,372 356,375.8 376,379.6 396,383.4 416,387.2 436,390.9 456,394.7 476,398.5 496,402.3 516,406.1 536,409.9 556,413.7 576,417.5"/>
</g>
<text x="176" y="438" text-anchor="middle">5</text>
<text x="276" y="438" text-anchor="middle">10</text>
<text x="376" y="438" text-anchor="middle">15</text>
<text x="476" y="438" text-anchor="middle">20</text>
<text x="576" y="438" text-anchor="middle">25</text>
<text x="336" y="454" text-anchor="middle">Punkt nr.</text>
</svg>
)svg";

}  // namespace vamro::golden

#endif  // VAMRO_TABLES_TABLE_PLOT_TEST_GOLDEN_H_
