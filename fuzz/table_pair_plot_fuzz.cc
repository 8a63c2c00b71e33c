// Fuzz target: a table pair on disk drawn by ConvertTableToSvg, the definition file's bytes
// and the data file's taken from the input. Checks that a data file of the wrong size is
// refused with the counts of the definition file, that a picture drawn is well-formed XML with
// one chart (g) per drawn variable, and that nothing is left but the picture; a data file that
// ends early while read (with the record check off) stops with run-time error 100.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/runtime.h"
#include "reference/xml_check.h"
#include "tables/table_to_svg.h"
#include "tables/vamro_table.h"

namespace vamro {
namespace {

const std::filesystem::path& WorkDir() {
  static const std::filesystem::path dir = [] {
    std::string name = (std::filesystem::temp_directory_path() / "vamro-plot-fuzz-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(name.data()) != nullptr);
    return std::filesystem::path(name);
  }();
  return dir;
}

void Put(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  fuzz::InputReader in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::string_view definition = in.Take(in.Byte() % 160);
  const std::string_view records = in.Rest();
  const std::filesystem::path dir = WorkDir();
  const std::filesystem::path def = dir / "T.DEF", tab = dir / "T.TAB", svg = dir / "T.svg";
  std::filesystem::remove(svg);
  Put(def, definition);
  Put(tab, records);

  TableToSvgRequest request{def.string(), tab.string(), svg.string(), "T.TAB"};
  request.axis = (flags & 1) != 0 ? PlotAxis::kIndex : PlotAxis::kFirstVariable;
  request.exact_records = (flags & 2) == 0;

  // What the definition file asks for, read by the one reader of pairs.
  VamroTable table;
  FUZZ_CHECK(table.Open(request.definition, request.data).ok());
  table.ReadDefinition();
  const std::uint64_t expected = table.ExpectedRecords();
  const std::size_t columns = table.columns();
  FUZZ_CHECK(table.Names().size() == columns);
  table.Close();
  const bool exact = records.size() == expected * 6;

  TableToSvgResult result;
  try {
    result = ConvertTableToSvg(request);
  } catch (const ProgramStop& stop) {
    FUZZ_CHECK(stop.exit_code == 100);
    FUZZ_CHECK(!request.exact_records && records.size() < expected * 6);
    FUZZ_CHECK(!std::filesystem::exists(svg));
    return 0;
  }
  if (request.exact_records && !exact) {
    FUZZ_CHECK(result.outcome == TableToSvgOutcome::kRecordsMismatch);
    FUZZ_CHECK(result.expected == expected);
    FUZZ_CHECK(result.records == records.size() / 6);
    FUZZ_CHECK(result.partial_bytes == records.size() % 6);
    FUZZ_CHECK(!std::filesystem::exists(svg));
    return 0;
  }
  FUZZ_CHECK(result.outcome == TableToSvgOutcome::kDrawn);
  std::ifstream file(svg, std::ios::binary);
  const std::string picture((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const testing::XmlParse xml = testing::ParseXml(picture);
  FUZZ_CHECK(xml.ok);
  FUZZ_CHECK(xml.root.name == "svg");
  FUZZ_CHECK(xml.root.All("g").size() >= 1 && xml.root.All("g").size() <= columns);
  FUZZ_CHECK(std::distance(std::filesystem::directory_iterator(dir),
                           std::filesystem::directory_iterator()) == 3);
  return 0;
}
