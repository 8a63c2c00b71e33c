#include "util/file_names.h"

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
  const std::size_t dot = LastDot(last);
  return dot == std::string_view::npos ? std::string_view() : last.substr(dot + 1);
}

std::string_view WithoutLastExtension(std::string_view name) {
  const std::string_view last = LastComponent(name);
  const std::size_t dot = LastDot(last);
  return dot == std::string_view::npos ? name : name.substr(0, name.size() - last.size() + dot);
}

bool GlobMatch(std::u16string_view pattern, std::u16string_view name) {
  // Greedy with one step back: after a "*" fails further on, it takes one character more.
  std::size_t p = 0, n = 0;
  std::size_t star = std::u16string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (star != std::u16string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace vamro
