// Fuzz target: ApplySettingsLine, the reader of one settings file line, on any lines in
// turn, on an ordinary PC or an RC machine. After every line each field holds what its kind
// allows (colours 0..15, a printer type 0..11, only the integration bits 4 and 5, texts
// normalised and within their capacity, no graphics choice on an RC machine). A line acts as
// its first 255 characters, and blanks added or letters upper-cased change nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "settings/display_drivers.h"
#include "settings/graphics.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "util/strings.h"

namespace vamro {
namespace {

bool IsNormalised(const std::string& text, std::size_t capacity) {
  if (text.size() > capacity) return false;
  for (char c : text)
    if (c == ' ' || NatUpCase(c) != c) return false;
  return true;
}

void CheckFields(bool rc_machine) {
  const SettingsRecord& s = Settings;
  FUZZ_CHECK(s.PrinterType <= 11);
  FUZZ_CHECK(s.RcMachine == rc_machine);
  for (std::int16_t color : {s.PenColor, s.EditingColor, s.BackColor})
    FUZZ_CHECK(color >= 0 && color <= 15);
  FUZZ_CHECK(s.GraphColor[0] == 0);
  for (std::size_t i = 1; i <= 9; ++i) FUZZ_CHECK(s.GraphColor[i] >= 0 && s.GraphColor[i] <= 15);
  FUZZ_CHECK(IsNormalised(s.ModelDir, kModelDirCapacity));
  FUZZ_CHECK(IsNormalised(s.Editor, kEditorCapacity));
  FUZZ_CHECK(IsNormalised(s.ArrayFile, kArrayFileCapacity));
  FUZZ_CHECK(IsNormalised(s.ArrFileExt, kExtCapacity));
  FUZZ_CHECK(IsNormalised(s.ArrDefExt, kExtCapacity));
  FUZZ_CHECK((s.IntegrationFlags & ~0x30) == 0);
  FUZZ_CHECK(s.GraphDriver >= -2 && s.GraphDriver <= 12);
  if (rc_machine) FUZZ_CHECK(s.GraphDriver == 0 && s.GraphMode == 0);
}

SettingsRecord Applied(const SettingsRecord& start, std::string_view line) {
  Settings = start;
  ApplySettingsLine(line);
  return Settings;
}

// The line with a blank put in front of every character whose bit is set in `mask`
// (repeating), as long as the line stays within 255 characters.
std::string WithBlanks(std::string_view line, std::uint8_t mask) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if ((mask >> (i % 8) & 1) != 0 && out.size() + (line.size() - i) < 255) out.push_back(' ');
    out.push_back(line[i]);
  }
  return out;
}

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  static const bool initialised = [] {
    InitGraphics();
    RegisterDisplayDrivers();
    return true;
  }();
  (void)initialised;
  fuzz::InputReader in(data, size);
  const std::uint8_t flags = in.Byte();
  const bool rc_machine = (flags & 1) != 0;
  const std::uint8_t mask = in.Byte();
  SetSettingsDefaults();
  Settings.RcMachine = rc_machine;
  Settings.GraphDriver = 0;
  Settings.GraphMode = 0;

  std::string_view rest = in.Rest();
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);

    const SettingsRecord before = Settings;
    const SettingsRecord after = Applied(before, line);
    FUZZ_CHECK(Applied(before, line.substr(0, 255)) == after);
    if (line.size() <= 255) {
      FUZZ_CHECK(Applied(before, WithBlanks(line, mask)) == after);
      FUZZ_CHECK(Applied(before, NatUpperString(line)) == after);
    }
    Settings = after;
    CheckFields(rc_machine);

    const std::string normal = NormalizeSettingText(line);
    FUZZ_CHECK(normal.size() <= line.size());
    FUZZ_CHECK(NormalizeSettingText(normal) == normal);
  }
  return 0;
}
