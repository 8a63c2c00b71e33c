#include "util/file_names.h"

#include <vector>

namespace vamro {
namespace {

// The position of the last component's last dot, or npos when it has none but in front.
std::size_t LastDot(std::string_view last) {
  const std::size_t dot = last.rfind('.');
  return dot == 0 ? std::string_view::npos : dot;
}

}  // namespace

bool IsNameSeparator(char c) { return c == '/' || c == '\\'; }

std::string_view DirPart(std::string_view name) {
  std::size_t at = name.size();
  while (at > 0 && !IsNameSeparator(name[at - 1])) --at;
  return name.substr(0, at);
}

std::string_view LastComponent(std::string_view name) { return name.substr(DirPart(name).size()); }

std::string_view LastExtension(std::string_view name) {
  const std::string_view last = LastComponent(name);
  // Only the last component is searched, so the dot in "a.b/c" starts no extension.
  const std::size_t dot = LastDot(last);
  return dot == std::string_view::npos ? std::string_view() : last.substr(dot + 1);
}

std::string_view WithoutLastExtension(std::string_view name) {
  const std::string_view last = LastComponent(name);
  const std::size_t dot = LastDot(last);
  // `dot` counts from the start of the last component: "dir.x/ab.c" keeps 10 - 4 + 2 = 8
  // characters, "dir.x/ab".
  return dot == std::string_view::npos ? name : name.substr(0, name.size() - last.size() + dot);
}

bool GlobMatch(std::u16string_view pattern, std::u16string_view name) {
  // can[p][n]: pattern from p matches name from n; filled from the ends backwards.
  const std::size_t np = pattern.size(), nn = name.size();
  std::vector<char> can((np + 1) * (nn + 1), 0);
  const auto at = [&](std::size_t p, std::size_t n) -> char& { return can[p * (nn + 1) + n]; };
  at(np, nn) = 1;
  const std::size_t last_dot = name.rfind(u'.');
  for (std::size_t p = np; p-- > 0;) {
    const char16_t c = pattern[p];
    // The end of the run of "?" that begins at p.
    std::size_t run = p;
    while (run < np && pattern[run] == u'?') ++run;
    for (std::size_t n = nn + 1; n-- > 0;) {
      const bool end = n == nn;
      bool ok = false;
      if (c == u'*') {
        // Before a dot, a "*" never takes the name's last dot ("*." takes no "A.TXT").
        const bool before_dot = p + 1 < np && pattern[p + 1] == u'.';
        ok = at(p + 1, n) || (!end && !(before_dot && n == last_dot) && at(p, n + 1));
      } else if (c == u'?') {
        // One character that is no dot; at a dot or the end the run of "?" matches nothing.
        ok = (!end && name[n] != u'.' && at(p + 1, n + 1)) ||
             ((end || name[n] == u'.') && at(run, n));
      } else if (c == u'.' && (p + 1 == np || pattern[p + 1] == u'*' || pattern[p + 1] == u'?')) {
        // A dot at the end or before a wildcard also matches the end of a name ("*.*").
        ok = (!end && name[n] == u'.' && at(p + 1, n + 1)) || (end && at(p + 1, n));
      } else {
        ok = !end && name[n] == c && at(p + 1, n + 1);
      }
      at(p, n) = ok ? 1 : 0;
    }
  }
  return at(0, 0) != 0;
}

}  // namespace vamro
