#include "shell/typed_names.h"

#include "util/charset.h"
#include "util/system_names.h"
#include "util/text_encoding.h"

namespace vamro {

std::vector<std::string> TypedParameters(const std::vector<std::string>& args,
                                         const std::vector<std::string>& exact,
                                         OutputEncoding locale) {
  std::vector<std::string> typed;
  typed.reserve(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    typed.push_back(exact.size() == args.size() ? TypedTextToUtf8(SystemBytesOf(exact[i]), locale)
                                                : Cp865ToUtf8(args[i]));
  }
  return typed;
}

std::string TakeTypedNames(CommandLineOptions& options, const std::vector<std::string>& typed) {
  if (options.command != Command::kToTable && options.command != Command::kInfo) return {};
  // The same parameters parse alike but for the text of the values. They may fail only where a
  // value of another option is checked byte by byte (a --comment letter beyond ASCII): the
  // code page 865 values are then all there is.
  const ParsedCommandLine again = ParseCommandLine(typed);
  const bool same = again.ok && again.options.has_names == options.has_names &&
                    again.options.reading.columns.size() == options.reading.columns.size();
  std::string names = same ? again.options.names : Cp865ToUtf8(options.names);
  if (same) {
    options.reading.columns = again.options.reading.columns;
  } else {
    for (std::string& entry : options.reading.columns) entry = Cp865ToUtf8(entry);
  }
  if (!options.has_names || options.auto_names) return {};
  if (!options.blank_rule || options.command != Command::kToTable) {
    options.reading.names = std::move(names);
    return {};
  }
  Cp865Conversion cp865 = Utf8ToCp865Strict(names);
  if (!cp865.ok) {
    return "'" + ShownInCp865(names) +
           "' har et tegn, som tegntabel 865 ikke har (definitionsfilen er i tegntabel 865)";
  }
  options.names = std::move(cp865.text);
  return {};
}

}  // namespace vamro
