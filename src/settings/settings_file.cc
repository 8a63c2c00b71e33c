#include "settings/settings_file.h"

#include <algorithm>
#include <array>

#include "console/console.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "settings/graphics.h"
#include "settings/settings.h"
#include "util/number_text.h"
#include "util/strings.h"

namespace vamro {
namespace {

// Every list separates its names with the byte 0xC4 (a box-drawing line in code page 865).
// The literals are split after each separator so that "\xC4" never runs into a hex digit.
constexpr std::string_view kKeyList =
    "PENCOLOR\xC4"
    "BACKCOLOR\xC4"
    "INTEGRATI\xC4"
    "EDITOR\xC4"
    "GRAPHCOLO\xC4"
    "ARRAYFILE\xC4"
    "ARRFILEEX\xC4"
    "ARRDEFEXT\xC4"
    "GRAPHICS\xC4"
    "MODELDIR\xC4"
    "GRAPHPATT\xC4"
    "EXTCOMPER\xC4"
    "EDITINGCO\xC4"
    "PRINTER";
constexpr std::size_t kKeyLength = 9;  // only this much of a key is looked up

// Keys by the position at which they start in the key list.
enum SettingsKey : std::size_t {
  kPenColorKey = 1,
  kBackColorKey = 10,
  kIntegrationKey = 20,
  kEditorKey = 30,
  kGraphColorKey = 37,
  kArrayFileKey = 47,
  kArrFileExtKey = 57,
  kArrDefExtKey = 67,
  kGraphicsKey = 77,
  kModelDirKey = 86,
  kGraphPatternKey = 95,
  kExtComperKey = 105,
  kEditingColorKey = 115,
  kPrinterKey = 125,
};
static_assert(kKeyList.find("BACKCOLOR") + 1 == kBackColorKey);
static_assert(kKeyList.find("GRAPHICS") + 1 == kGraphicsKey);
static_assert(kKeyList.find("PRINTER") + 1 == kPrinterKey);

// A graph colour key holds its index from this character on (1-based).
constexpr std::size_t kGraphColorIndexStart = 11;

constexpr std::string_view kColorList =
    "BLACK\xC4"
    "BLUE\xC4"
    "GREEN\xC4"
    "CYAN\xC4"
    "RED\xC4"
    "MAGENTA\xC4"
    "BROWN\xC4"
    "LIGHTGRAY\xC4"
    "DARKGRAY\xC4"
    "LIGHTBLUE\xC4"
    "LIGHTGREEN\xC4"
    "LIGHTCYAN\xC4"
    "LIGHTRED\xC4"
    "LIGHTMAGENTA\xC4"
    "YELLOW\xC4"
    "WHITE";
// Start position of each colour number's name.
constexpr std::array<std::size_t, 16> kColorPositions = {1,  7,  12, 18, 23, 27,  35,  41,
                                                         51, 60, 70, 81, 91, 100, 113, 120};
static_assert(kColorList.find("WHITE") + 1 == kColorPositions[15]);
static_assert(kColorList.find("LIGHTMAGENTA") + 1 == kColorPositions[13]);

constexpr std::string_view kPrinterList =
    "RC602RC603LRC603PRC604LRC604PRC605RC607RC608LRC608PUL182UL192UL193UL292LUL292PUL293LUL293P"
    "ITOH1550LITOH1550PEPSONLEPSONPNECPINLNECPINPIBMPROLIBMPROPPOSTSCRIPTHPLASERJETIIP";
static_assert(kPrinterList.size() == 171);

struct PrinterModel {
  std::size_t position;
  std::uint8_t type;
};
constexpr PrinterModel kPrinterModels[] = {
    {1, 8},   {6, 6},   {12, 5},  {18, 6},  {24, 5},  {30, 8},  {35, 9},   {40, 2},   {46, 1},
    {52, 7},  {57, 8},  {62, 9},  {67, 2},  {73, 1},  {79, 2},  {85, 1},   {91, 6},   {100, 5},
    {109, 2}, {115, 1}, {121, 2}, {128, 1}, {135, 4}, {142, 3}, {149, 10}, {159, 11},
};
static_assert(kPrinterList.find("HPLASERJETIIP") + 1 == 159);
static_assert(kPrinterList.find("EPSONL") + 1 == 109);

// Integration methods and the bits they set in IntegrationFlags.
constexpr std::string_view kIntegrationList =
    "EULER\xC4"
    "RK2\xC4"
    "RK4";
struct IntegrationMethod {
  std::size_t position;
  std::uint8_t bits;
};
constexpr IntegrationMethod kIntegrationMethods[] = {{1, 0}, {7, 16}, {11, 32}};
constexpr std::uint8_t kIntegrationMask = 16 | 32;

// Graphics drivers take five characters each behind a leading separator, so a position q
// gives driver (q + 3) div 5; modes take four, so a position gives index (q + 4) div 4.
constexpr std::string_view kDriverList =
    "\xC4"
    "CGA \xC4"
    "MCGA\xC4"
    "EGA \xC4"
    "EGA6\xC4"
    "EGAM\xC4"
    "IBM8\xC4"
    "HERC\xC4"
    "ATT \xC4"
    "VGA \xC4"
    "PC32";
constexpr std::size_t kDriverTextLength = 4;
constexpr std::string_view kModeList =
    "HIG\xC4"
    "MED\xC4"
    "LOW";
constexpr std::size_t kModeTextLength = 3;
static_assert(kDriverList.find("PC32") + 1 == 47);

// Mode numbers for HIG, MED and LOW of drivers 1..10.
constexpr std::uint8_t kModeTable[10][3] = {
    {4, 4, 4}, {5, 4, 4}, {1, 1, 0}, {1, 1, 0}, {3, 3, 3},
    {1, 0, 0}, {0, 0, 0}, {5, 4, 4}, {2, 1, 0}, {0, 0, 0},
};

std::string_view Cut(std::string_view text, std::size_t capacity) {
  return text.substr(0, std::min(text.size(), capacity));
}

void ApplyIntegrationMethod(std::string_view value) {
  const std::size_t q = ListLookup(kIntegrationList, value);
  for (const IntegrationMethod& method : kIntegrationMethods) {
    if (method.position == q) {
      Settings.IntegrationFlags =
          static_cast<std::uint8_t>((Settings.IntegrationFlags & ~kIntegrationMask) | method.bits);
      return;
    }
  }
  // Found at no method's start: the method stays as it was.
}

std::uint8_t PrinterType(std::string_view value) {
  const std::size_t q = ListLookup(kPrinterList, value);
  for (const PrinterModel& model : kPrinterModels)
    if (model.position == q) return model.type;
  return 0;
}

// The value is "driver,mode"; a driver that is not found (or empty) asks the hardware.
void ApplyGraphicsChoice(std::string_view value) {
  const std::size_t comma = std::min(value.find(','), value.size());  // 0-based; size if none
  const std::string_view driver_text = Cut(value.substr(0, comma), kDriverTextLength);
  Settings.GraphDriver = static_cast<std::int16_t>((ListLookup(kDriverList, driver_text) + 3) / 5);
  if (Settings.GraphDriver == 0) DetectGraph(Settings.GraphDriver, Settings.GraphMode);

  const std::string_view mode_text =
      comma < value.size() ? Cut(value.substr(comma + 1), kModeTextLength) : std::string_view{};
  const std::size_t index = (ListLookup(kModeList, mode_text) + 4) / 4;  // 1..3
  // Detection that found nothing (-2) has no row in the mode table: the mode is 0.
  Settings.GraphMode = Settings.GraphDriver >= 1 && Settings.GraphDriver <= 10
                           ? kModeTable[Settings.GraphDriver - 1][index - 1]
                           : 0;
}

[[noreturn]] void ReportMissingSettingsFile(std::string_view parameter) {
  ClearScreen();
  Write("'");
  Write(parameter);
  WriteLn(".SET' doesn't exists !");
  Halt(0);
}

}  // namespace

std::size_t ListLookup(std::string_view list, std::string_view text) {
  const std::size_t at = list.find(text);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string NormalizeSettingText(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text)
    if (c != ' ') result.push_back(NatUpCase(c));
  return result;
}

std::int16_t ColorNumber(std::string_view name) {
  const std::size_t q = ListLookup(kColorList, name);
  for (std::size_t n = 0; n < kColorPositions.size(); ++n)
    if (kColorPositions[n] == q) return static_cast<std::int16_t>(n);
  return -1;
}

void StoreColor(std::int16_t target, std::string_view name) {
  const std::int16_t color = ColorNumber(name);
  if (color < 0) return;
  if (target == kPenColorTarget) {
    Settings.PenColor = color;
  } else if (target == kBackColorTarget) {
    Settings.BackColor = color;
  } else if (target == kEditingColorTarget) {
    Settings.EditingColor = color;
  } else if (target >= 1 && target <= 9) {
    Settings.GraphColor[static_cast<std::size_t>(target)] = color;
  }
}

void StoreGraphColor(std::string_view index_text, std::string_view name) {
  // The whole text as an integer text without blanks in front; magnitudes beyond 16 bits
  // fail rather than wrap, so a long index never lands on 1..9.
  const IntegerText index = ReadIntegerText(index_text, 0xFFFF, 0xFFFF);
  if (index.error_pos == 0 && !index.negative && index.magnitude >= 1 && index.magnitude <= 9)
    StoreColor(static_cast<std::int16_t>(index.magnitude), name);
}

void ApplySettingsLine(std::string_view line) {
  line = Cut(line, kMaxLine);
  const std::size_t colon = line.find(':');
  const std::string key = NormalizeSettingText(line.substr(0, colon));
  const std::string value = colon == std::string_view::npos
                                ? std::string()
                                : NormalizeSettingText(line.substr(colon + 1));
  if (key.empty()) return;

  switch (ListLookup(kKeyList, Cut(key, kKeyLength))) {
    case kPenColorKey: StoreColor(kPenColorTarget, value); break;
    case kBackColorKey: StoreColor(kBackColorTarget, value); break;
    case kIntegrationKey: ApplyIntegrationMethod(value); break;
    case kEditorKey: Settings.Editor = Cut(value, kEditorCapacity); break;
    case kGraphColorKey:
      StoreGraphColor(key.size() >= kGraphColorIndexStart
                          ? std::string_view(key).substr(kGraphColorIndexStart - 1)
                          : std::string_view{},
                      value);
      break;
    case kArrayFileKey: Settings.ArrayFile = Cut(value, kArrayFileCapacity); break;
    case kArrFileExtKey: Settings.ArrFileExt = Cut(value, kExtCapacity); break;
    case kArrDefExtKey: Settings.ArrDefExt = Cut(value, kExtCapacity); break;
    case kGraphicsKey:
      // The RC machines have their own display drivers; a graphics choice is for PCs.
      if (!Settings.RcMachine) ApplyGraphicsChoice(value);
      break;
    case kModelDirKey: Settings.ModelDir = Cut(value, kModelDirCapacity); break;
    case kGraphPatternKey: Settings.GraphPattern = value == "YES"; break;
    case kExtComperKey: Settings.ExtComper = value == "YES"; break;
    case kEditingColorKey: StoreColor(kEditingColorTarget, value); break;
    case kPrinterKey: Settings.PrinterType = PrinterType(value); break;
    default: break;
  }
}

std::string SettingsFileName(const std::vector<std::string>& args) {
  return args.empty() ? std::string("VAMROII.SET") : args.front() + ".SET";
}

int ApplySettingsFile(std::string_view name) {
  TextInFile file;
  if (const int code = file.Open(name, IoMode::kPending)) return code;
  // Every read is asked about, so that a read error ends the reading instead of the program
  // (a failed read makes Eof true).
  std::string line;
  while (!file.Eof(IoMode::kPending)) {
    // The line that an error cut short is not applied.
    if (file.ReadLine(line, false, IoMode::kPending) != 0) break;
    ApplySettingsLine(line);
  }
  file.Close(IoMode::kPending);
  return 0;
}

void ReadSettingsFile(const std::vector<std::string>& args) {
  if (ApplySettingsFile(SettingsFileName(args)) != 0 && !args.empty()) {
    ReportMissingSettingsFile(args.front());
  }
}

}  // namespace vamro
