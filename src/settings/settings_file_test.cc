/*
 * Checks the settings reader from whole files down to its single helpers. Files are written to a
 * temporary directory and read through ReadSettingsFile, single lines go straight to
 * ApplySettingsLine, and the text helpers are called directly. Most tests walk a table of inputs
 * and compare either the whole Settings record or the fields concerned. Settings and the detected
 * adapter are global state, so the fixture resets both and the loops set what they depend on again
 * for each case.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/display_drivers.h"
#include "settings/graphics.h"
#include "settings/settings.h"
#include "settings/settings_print.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

// Tests that read or write Settings use this fixture. The plain TEST cases call only functions
// that do not touch the record.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Assigning a fresh record also resets the fields that SetSettingsDefaults does not set, such
    // as RcMachine and VgaHighValues.
    Settings = SettingsRecord{};
    SetSettingsDefaults();
    SetDetectedAdapterForTesting(0, 0);
  }
  // The adapter override is not part of Settings, so it is put back separately and cannot leak
  // into a later test.
  void TearDown() override { SetDetectedAdapterForTesting(0, 0); }

  // Reads `text` as a settings file named by a parameter.
  void Apply(const std::string& text) {
    // The file must exist before the next call: ReadSettingsFile stops the whole program when a
    // file named by a parameter cannot be opened.
    testing::WriteFileBytes(dir_.File("t.SET"), text);
    // The parameter is given without its extension, because SettingsFileName appends ".SET" and so
    // arrives at the file just written.
    ReadSettingsFile({dir_.File("t")});
  }

  testing::TempDir dir_;
};

// Builds the expected record by borrowing the global one: save, set defaults, copy, restore.
// Fields that the defaults do not cover keep their current values in the copy, so comparing it
// with Settings checks only what the settings lines can change.
SettingsRecord Defaults() {
  const SettingsRecord saved = Settings;
  SetSettingsDefaults();
  SettingsRecord defaults = Settings;
  Settings = saved;
  return defaults;
}

std::string Repeat(std::size_t n, char c) { return std::string(n, c); }

// `expect` is a plain function pointer, so the lambdas in the table cannot capture anything. An
// empty lambda states that the file must leave all defaults standing.
struct LineCase {
  std::string text;                   // the file's contents
  void (*expect)(SettingsRecord& s);  // the changes from the defaults
};

// Many results follow from ListLookup taking the first occurrence anywhere in a list. "P" is found
// at position 1 and means PENCOLOR, although PRINTER starts with it too. An empty value is also
// found at position 1, which gives BLACK for a colour and type 8 for a printer. GRAY is first
// found inside LIGHTGRAY, at no name's start, and changes nothing. The indexes 65539 and
// -$FFFFFFF7 would become 3 and 9 if they wrapped to 16 bits, so they must be rejected.
TEST_F(SettingsFileTest, LinesSetTheirFields) {
  const LineCase kCases[] = {
      // Nothing to apply.
      {"", [](SettingsRecord&) {}},
      {"\r\n\r\n   \r\n\t\r\n", [](SettingsRecord&) {}},
      {":RED\r\n   : BLUE\r\n", [](SettingsRecord&) {}},
      {"no colon here\r\nCOLOR:RED\r\nPENCOLORX:RED\r\n", [](SettingsRecord&) {}},
      // Blanks and case do not matter; keys are known by any prefix found at their start.
      {"pen color : light red", [](SettingsRecord& s) { s.PenColor = 12; }},
      {"PEN:RED", [](SettingsRecord& s) { s.PenColor = 4; }},
      {"P:RED", [](SettingsRecord& s) { s.PenColor = 4; }},
      {"BACKCOLORS ARE FREE:white", [](SettingsRecord& s) { s.BackColor = 15; }},
      {"EDITINGCOLOR:yellow", [](SettingsRecord& s) { s.EditingColor = 14; }},
      // Colour names by their start in the colour list.
      {"PENCOLOR:GRAY", [](SettingsRecord&) {}},
      {"PENCOLOR:MAGENTA", [](SettingsRecord& s) { s.PenColor = 5; }},
      {"PENCOLOR:LIGHTMAGENTA", [](SettingsRecord& s) { s.PenColor = 13; }},
      {"PENCOLOR:LIGHT", [](SettingsRecord& s) { s.PenColor = 7; }},
      {"PENCOLOR:DARK GRAY", [](SettingsRecord& s) { s.PenColor = 8; }},
      {"PENCOLOR:\xC4", [](SettingsRecord&) {}},
      {"PENCOLOR:", [](SettingsRecord& s) { s.PenColor = 0; }},
      {"PENCOLOR", [](SettingsRecord& s) { s.PenColor = 0; }},
      {"EDITINGCO", [](SettingsRecord& s) { s.EditingColor = 0; }},
      // Graph colours: the index from the key's 11th character on.
      {"GRAPHCOLOR3:RED", [](SettingsRecord& s) { s.GraphColor[3] = 4; }},
      {"graph color 03 : red", [](SettingsRecord& s) { s.GraphColor[3] = 4; }},
      {"GRAPHCOLO#9:WHITE", [](SettingsRecord& s) { s.GraphColor[9] = 15; }},
      {"GRAPHCOLOR$9:WHITE", [](SettingsRecord& s) { s.GraphColor[9] = 15; }},
      {"GRAPHCOLOR+2:CYAN", [](SettingsRecord& s) { s.GraphColor[2] = 3; }},
      {"GRAPHCOLOR1", [](SettingsRecord& s) { s.GraphColor[1] = 0; }},
      {"GRAPHCOLOR0:RED", [](SettingsRecord&) {}},
      {"GRAPHCOLOR10:RED", [](SettingsRecord&) {}},
      {"GRAPHCOLOR:RED", [](SettingsRecord&) {}},
      {"GRAPHCOLO3:RED", [](SettingsRecord&) {}},
      {"GRAPHCOLORX:RED", [](SettingsRecord&) {}},
      {"GRAPHCOLOR-2:RED", [](SettingsRecord&) {}},
      {"GRAPHCOLOR$:RED", [](SettingsRecord&) {}},
      {"GRAPHCOLOR3X:RED", [](SettingsRecord&) {}},
      {"GRAPHCOLOR65539:RED", [](SettingsRecord&) {}},
      {"GRAPHCOLOR-$FFFFFFF7:RED", [](SettingsRecord&) {}},
      {"GRAPHCOLOR\t3:RED", [](SettingsRecord&) {}},
      {"GRAPHCOLOR4:GRAY", [](SettingsRecord&) {}},
      // Text fields: normalised, cut to their capacity.
      {"MODELDIR:c:\\my models\\x", [](SettingsRecord& s) { s.ModelDir = "C:\\MYMODELS\\X"; }},
      {"MODELDIR:", [](SettingsRecord& s) { s.ModelDir = ""; }},
      {"MODELDIR:\x91\x9b\x86-\x84\x94",
       [](SettingsRecord& s) { s.ModelDir = "\x92\x9d\x8f-\x84\x94"; }},
      {"EDITOR:notepad exe", [](SettingsRecord& s) { s.Editor = "NOTEPADE"; }},
      {"EDITOR:a:b\tc", [](SettingsRecord& s) { s.Editor = "A:B\tC"; }},
      {"ARRAYFILE:my tables 1", [](SettingsRecord& s) { s.ArrayFile = "MYTABLES"; }},
      {"ARRFILEEX:dat", [](SettingsRecord& s) { s.ArrFileExt = "DAT"; }},
      {"ARRFILEEX:data", [](SettingsRecord& s) { s.ArrFileExt = "DAT"; }},
      {"ARRDEFEXT:", [](SettingsRecord& s) { s.ArrDefExt = ""; }},
      {"ARRDEFEXT:.D", [](SettingsRecord& s) { s.ArrDefExt = ".D"; }},
      // "YES" flags compare the whole value.
      {"GRAPHPATTERN: y e s", [](SettingsRecord& s) { s.GraphPattern = true; }},
      {"GRAPHPATT:YESS", [](SettingsRecord&) {}},
      {"EXTCOMPER:NO", [](SettingsRecord& s) { s.ExtComper = false; }},
      {"EXTCOMPER:", [](SettingsRecord& s) { s.ExtComper = false; }},
      {"EXTCOMPER:NO\r\nEXTCOMPER:yes", [](SettingsRecord&) {}},
      // Printers by their start in the printer list.
      {"PRINTER:EPSON", [](SettingsRecord& s) { s.PrinterType = 2; }},
      {"PRINTER:RC603", [](SettingsRecord& s) { s.PrinterType = 6; }},
      {"PRINTER:", [](SettingsRecord& s) { s.PrinterType = 8; }},
      {"PRINTER:hp laserjet iip", [](SettingsRecord& s) { s.PrinterType = 11; }},
      {"PRINTER:PostScript", [](SettingsRecord& s) { s.PrinterType = 10; }},
      {"PRINTER:ITOH1550P", [](SettingsRecord& s) { s.PrinterType = 5; }},
      {"PRINTER:EPSON\r\nPRINTER:LASER", [](SettingsRecord&) {}},
      // Integration methods in bits 4 and 5.
      {"INTEGRATION:RK4", [](SettingsRecord& s) { s.IntegrationFlags = 32; }},
      {"INTEGRATI:rk2", [](SettingsRecord& s) { s.IntegrationFlags = 16; }},
      {"INTEGRATI:RK", [](SettingsRecord& s) { s.IntegrationFlags = 16; }},
      {"INTEGRATI:RK4\r\nINTEGRATI:", [](SettingsRecord&) {}},
      {"INTEGRATI:RK4\r\nINTEGRATI:EULER", [](SettingsRecord&) {}},
      {"INTEGRATI:RK4\r\nINTEGRATI:RK3", [](SettingsRecord& s) { s.IntegrationFlags = 32; }},
      {"INTEGRATI:RK2\r\nINTEGRATI:K2", [](SettingsRecord& s) { s.IntegrationFlags = 16; }},
      // Line ends, Ctrl-Z, later lines winning.
      {"PENCOLOR:RED\nBACKCOLOR:BLUE\rEDITINGCO:CYAN\r\n\r\nARRFILEEX:DAT",
       [](SettingsRecord& s) {
         // The four settings are ended by a lone LF, a lone CR, CR LF and the end of the file, so
         // all four fields change only if each of these ends a line.
         s.PenColor = 4;
         s.BackColor = 1;
         s.EditingColor = 3;
         s.ArrFileExt = "DAT";
       }},
      {"PENCOLOR:RED\r\nPENCOLOR:BLUE\r\n", [](SettingsRecord& s) { s.PenColor = 1; }},
      {"PENCOLOR:RED\x1a\r\nBACKCOLOR:BLUE\r\n", [](SettingsRecord& s) { s.PenColor = 4; }},
      {"PEN\x1a"
       "COLOR:RED\r\n",
       [](SettingsRecord& s) { s.PenColor = 0; }},
      {"\x1a"
       "PENCOLOR:RED\r\n",
       [](SettingsRecord&) {}},
      // A line is cut to 255 characters before it is split at the colon; the rest is skipped.
      {"PENCOLOR" + Repeat(247, ' ') + ":RED\r\nBACKCOLOR:BLUE",
       [](SettingsRecord& s) {
         // The 8 letters and 247 blanks fill the 255 characters, so the colon is cut off. The key
         // then has no value, and an empty colour name gives 0.
         s.PenColor = 0;
         // The cut-off ":RED" is skipped with its line and not read as a line of its own; the next
         // line applies normally.
         s.BackColor = 1;
       }},
      {"PENCOLOR" + Repeat(246, ' ') + ":RED\r\n", [](SettingsRecord& s) { s.PenColor = 0; }},
      {"PENCOLOR" + Repeat(244, ' ') + ":RED\r\n", [](SettingsRecord&) {}},  // value «RE»
      {"PENCOLOR" + Repeat(243, ' ') + ":RED\r\n", [](SettingsRecord& s) { s.PenColor = 4; }},
      {"MODELDIR:" + Repeat(246, 'A') +
           "BBBB\x1a"
           "PENCOLOR:RED",
       [](SettingsRecord& s) { s.ModelDir = Repeat(246, 'A'); }},
  };
  for (const LineCase& c : kCases) {
    // PrintToString shows control characters and bytes such as 0x1A as escapes, which keeps a
    // failure message readable.
    SCOPED_TRACE(::testing::PrintToString(c.text));
    // Each file is applied on top of the current settings, so the changes of the previous case
    // must be removed first.
    SetSettingsDefaults();
    Apply(c.text);
    // Calling this after Apply is harmless, because Defaults puts the global record back before it
    // returns.
    SettingsRecord expected = Defaults();
    c.expect(expected);
    // Comparing whole records also catches a line that changes a field it should not touch.
    EXPECT_EQ(Settings, expected);
  }
}

// The method occupies bits 16 and 32, so a known name clears both and sets its own. 0xE3 with RK2
// becomes 0xC3 and then 0xD3. An unknown name leaves the whole byte as it was.
TEST_F(SettingsFileTest, IntegrationKeepsTheOtherBits) {
  static constexpr struct {
    std::uint8_t before;
    const char* line;
    std::uint8_t after;
  } kCases[] = {
      {0xFF, "INTEGRATI:EULER", 0xCF},    {0xE3, "INTEGRATI:RK2", 0xD3},
      {0xD3, "INTEGRATI:RK4", 0xE3},      {0xFF, "INTEGRATI:RK5", 0xFF},
      {0xC3, "INTEGRATI:MIDPOINT", 0xC3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    Settings.IntegrationFlags = c.before;
    ApplySettingsLine(c.line);
    EXPECT_EQ(Settings.IntegrationFlags, c.after);
  }
}

// Positions turn into numbers by integer division. VGA starts at 42, and (42 + 3) / 5 gives driver
// 9; GA is first found at 3, inside CGA, and gives driver 1. ATT400 is cut to "ATT4", which is not
// in the list, so detection is asked. For modes, W is found at 11, inside LOW, and (11 + 4) / 4
// gives the third column, while a text that is not found gives the first, HIG.
TEST_F(SettingsFileTest, GraphicsChoiceSetsDriverModeAndVgaValues) {
  static constexpr std::int16_t kNone = kGrNotDetected;
  static constexpr struct {
    const char* line;
    // The detected mode never stands: the mode table overwrites it. Adapter 9 with mode 0 and no
    // mode text therefore ends in mode 2.
    std::int16_t adapter, adapter_mode;  // what detection finds
    bool rc_machine;
    // In these cases the value is 10 only for driver 9 in mode 2, otherwise 0.
    std::int16_t driver, mode, vga;  // vga: VgaHighValues 1 and 2 (3 is 15 when they are 10)
  } kCases[] = {
      {"GRAPHICS:VGA", kNone, 0, false, 9, 2, 10},
      {"GRAPHICS:VGA,HIG", kNone, 0, false, 9, 2, 10},
      {"graphics: vga , low", kNone, 0, false, 9, 0, 0},
      {"GRAPHICS:VGA,MED", kNone, 0, false, 9, 1, 0},
      {"GRAPHICS:VGA,LOWER", kNone, 0, false, 9, 0, 0},
      {"GRAPHICS:VGA,W", kNone, 0, false, 9, 0, 0},
      {"GRAPHICS:VGA,MED,LOW", kNone, 0, false, 9, 1, 0},
      {"GRAPHICS:VGA,", kNone, 0, false, 9, 2, 10},
      {"GRAPHICS:VGA,XYZ", kNone, 0, false, 9, 2, 10},
      {"GRAPHICS:EGA,HIG", kNone, 0, false, 3, 1, 0},
      {"GRAPHICS:EGA64,MED", kNone, 0, false, 4, 1, 0},
      {"GRAPHICS:EGAMONO", kNone, 0, false, 5, 3, 0},
      {"GRAPHICS:IBM8514,HIG", kNone, 0, false, 6, 1, 0},
      {"GRAPHICS:HERC", kNone, 0, false, 7, 0, 0},
      {"GRAPHICS:ATT,MED", kNone, 0, false, 8, 4, 0},
      {"GRAPHICS:PC3270,LOW", kNone, 0, false, 10, 0, 0},
      {"GRAPHICS:MCGA,HIGH", kNone, 0, false, 2, 5, 0},
      {"GRAPHICS:GA", kNone, 0, false, 1, 4, 0},
      // Not found, or empty: detection decides the driver, the mode text the mode.
      {"GRAPHICS:ATT400,HIG", kNone, 0, false, -2, 0, 0},
      {"GRAPHICS:ATT400,HIG", 9, 2, false, 9, 2, 10},
      {"GRAPHICS:ATT400", 9, 0, false, 9, 2, 10},
      {"GRAPHICS:ATT400,MED", 9, 2, false, 9, 1, 0},
      {"GRAPHICS:ATT400,LOW", 9, 2, false, 9, 0, 0},
      {"GRAPHICS:VGAX,LOW", 3, 1, false, 3, 0, 0},
      {"GRAPHICS:", kNone, 0, false, -2, 0, 0},
      {"GRAPHICS", 3, 0, false, 3, 1, 0},
      {"GRAPHICS:,LOW", 9, 2, false, 9, 0, 0},
      // The RC machines ignore every graphics line.
      {"GRAPHICS:VGA", kNone, 0, true, 0, 0, 0},
      {"GRAPHICS:ATT400", 9, 2, true, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message()
                 << c.line << " adapter " << c.adapter << " rc " << c.rc_machine);
    // Brings driver and mode back to 0, which the RC cases rely on to show that their line was
    // ignored.
    SetSettingsDefaults();
    Settings.RcMachine = c.rc_machine;
    // Detection runs while the line is being applied, so the adapter has to be in place before
    // that call.
    SetDetectedAdapterForTesting(c.adapter, c.adapter_mode);
    ApplySettingsLine(c.line);
    // Applying a line does not update the VGA values. This is the separate last step, as in
    // InitSettings, and it needs the final driver and mode.
    SetVgaHighValues();
    EXPECT_EQ(Settings.GraphDriver, c.driver);
    EXPECT_EQ(Settings.GraphMode, c.mode);
    EXPECT_EQ(Settings.VgaHighValues[1], c.vga);
    EXPECT_EQ(Settings.VgaHighValues[2], c.vga);
    EXPECT_EQ(Settings.VgaHighValues[3], c.vga == 10 ? 15 : 0);
  }
}

TEST_F(SettingsFileTest, WithoutGraphicsLineVgaValuesAreZero) {
  // Starting from 7 shows that the zeros are really written and are not just left over from a
  // fresh record.
  Settings.VgaHighValues = {7, 7, 7, 7};
  Apply("PENCOLOR:RED\r\n");
  SetVgaHighValues();
  EXPECT_EQ(Settings.VgaHighValues[1], 0);
  EXPECT_EQ(Settings.VgaHighValues[2], 0);
  EXPECT_EQ(Settings.VgaHighValues[3], 0);
}

// The upper-casing follows the code page 865 bytes: 0x91, 0x9B and 0x86 change to 0x92, 0x9D and
// 0x8F, while four other accented letters stay. The last case holds the characters next to the
// letter ranges, which must not change. A tab is not a blank here and survives.
TEST(SettingsText, NormalizeRemovesBlanksAndUpCases) {
  static constexpr struct {
    std::string_view in, out;
  } kCases[] = {
      {"", ""},
      {"   ", ""},
      {" light red ", "LIGHTRED"},
      {"a\tb", "A\tB"},
      {"\x91\x9b\x86\x92", "\x92\x9d\x8f\x92"},  // æ ø å Æ
      {"\x81\x84\x94\x82", "\x81\x84\x94\x82"},  // ü ä ö é stay
      {"z{`@", "Z{`@"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.in)));
    EXPECT_EQ(NormalizeSettingText(c.in), c.out);
  }
}

// A name counts only when its first occurrence is the start of a colour. "BL" stops at BLACK,
// while "BLU" gets as far as BLUE. "WHITES" is longer than the entry and fails, but "RED" with the
// separator byte still matches. Lower case fails because this function leaves normalising to its
// caller.
TEST(SettingsText, ColorNumberByStartPosition) {
  static constexpr struct {
    std::string_view name;
    std::int16_t number;
  } kCases[] = {
      {"BLACK", 0},
      {"BLUE", 1},
      {"GREEN", 2},
      {"CYAN", 3},
      {"RED", 4},
      {"MAGENTA", 5},
      {"BROWN", 6},
      {"LIGHTGRAY", 7},
      {"DARKGRAY", 8},
      {"LIGHTBLUE", 9},
      {"LIGHTGREEN", 10},
      {"LIGHTCYAN", 11},
      {"LIGHTRED", 12},
      {"LIGHTMAGENTA", 13},
      {"YELLOW", 14},
      {"WHITE", 15},
      {"", 0},
      {"B", 0},
      {"BL", 0},
      {"BLU", 1},
      {"LIGHT", 7},
      {"GRAY", -1},
      {"GREY", -1},
      {"RED\xC4", 4},
      {"WHITES", -1},
      {"red", -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ColorNumber(c.name), c.number);
  }
}

// The printer list has no separators, so a text can match across two models. "PRC604L" is found at
// 17, on the last letter of RC603P, which is no model's start and gives 0.
TEST_F(SettingsFileTest, EveryPrinterModelGivesItsType) {
  static constexpr struct {
    const char* model;
    std::uint8_t type;
  } kCases[] = {
      {"RC602", 8},          {"RC603L", 6},    {"RC603P", 5},    {"RC604L", 6},  {"RC604P", 5},
      {"RC605", 8},          {"RC607", 9},     {"RC608L", 2},    {"RC608P", 1},  {"UL182", 7},
      {"UL192", 8},          {"UL193", 9},     {"UL292L", 2},    {"UL292P", 1},  {"UL293L", 2},
      {"UL293P", 1},         {"ITOH1550L", 6}, {"ITOH1550P", 5}, {"EPSONL", 2},  {"EPSONP", 1},
      {"NECPINL", 2},        {"NECPINP", 1},   {"IBMPROL", 4},   {"IBMPROP", 3}, {"POSTSCRIPT", 10},
      {"HPLASERJETIIP", 11}, {"C603L", 0},     {"PRC604L", 0},   {"RC609", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.model);
    // No model has type 99, so a result of 0 proves that an unknown printer resets the type
    // instead of keeping the old one.
    Settings.PrinterType = 99;
    ApplySettingsLine(std::string("PRINTER:") + c.model);
    EXPECT_EQ(Settings.PrinterType, c.type);
  }
}

// Calls StoreColor directly with already normalised names, to cover targets that no settings line
// can produce.
TEST_F(SettingsFileTest, StoreColorTargets) {
  StoreColor(kPenColorTarget, "RED");
  StoreColor(kBackColorTarget, "BLUE");
  StoreColor(kEditingColorTarget, "CYAN");
  StoreColor(9, "WHITE");
  StoreColor(1, "GRAY");  // unknown name: nothing
  SettingsRecord expected = Defaults();
  expected.PenColor = 4;
  expected.BackColor = 1;
  expected.EditingColor = 3;
  expected.GraphColor[9] = 15;
  // Also confirms that GraphColor[1] kept its default after the unknown name.
  EXPECT_EQ(Settings, expected);
  // Targets outside -2..9 store nothing.
  StoreColor(-3, "YELLOW");
  // GraphColor has elements 0 to 9, so storing at 10 would write past its end. The targets here
  // lie just outside the range on both sides, plus the largest 16-bit value.
  StoreColor(10, "YELLOW");
  StoreColor(32767, "YELLOW");
  EXPECT_EQ(Settings, expected);
}

// The extension is added even when the parameter already ends in it, and parameters after the
// first are ignored. An empty parameter still counts as given, so it yields ".SET" and not the
// default name.
TEST(SettingsFileName, ParameterExactlyAsTypedPlusSet) {
  static const struct {
    std::vector<std::string> args;
    std::string name;
  } kCases[] = {
      {{}, "VAMROII.SET"},
      {{"my"}, "my.SET"},
      {{"My.cfg"}, "My.cfg.SET"},
      {{"x.SET"}, "x.SET.SET"},
      {{"..\\conf\\Lab"}, "..\\conf\\Lab.SET"},
      {{"first", "second"}, "first.SET"},
      {{""}, ".SET"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SettingsFileName(c.args), c.name);
  }
}

}  // namespace
}  // namespace vamro
