/*
 * Turns a document into a tree of elements in a single forward pass by recursive descent. The
 * whole text is first checked as UTF-8, so the parsing steps behind it can work byte by byte. They
 * share one cursor and one error text: a step that succeeds moves the cursor past what it took,
 * and one that fails sets the text and returns false up to Parse, which adds the cursor as the
 * byte offset. Lookups then walk the finished tree.
 */
#include "reference/xml_check.h"

#include <cstdint>
#include <string>

namespace vamro::testing {
namespace {

// The cast matters where char is signed: a byte such as 0xC3 would be negative and fail the
// comparison. Every byte from 0x80 up counts as a name character, so names beyond ASCII pass
// without being decoded.
bool NameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool NameChar(char c) { return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool AllowedChar(std::uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Checks that the document is UTF-8 of allowed characters; the offset of the first fault or
// npos.
std::size_t BadUtf8At(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length n; 0 marks a stray continuation byte or a lead of 0xF8 and
    // above.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return i;
    const std::uint32_t lead = b;
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for n of 2, 3 or 4. E2 82 AC
    // starts with 2, becomes 0x82 and ends as 0x20AC.
    std::uint32_t cp = n == 1 ? lead : lead & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return i;
      cp = cp << 6 | (c & 0x3F);
    }
    // The least code point that needs n bytes. A longer form than necessary is refused: C0 80
    // decodes to 0, below 0x80.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || !AllowedChar(cp)) return i;
    i += n;
  }
  return std::string_view::npos;
}

// Good for one document: the cursor and the error text are not reset between calls of Parse. It
// holds only a view, so the text must outlive it, while the tree owns copies.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  XmlParse Parse() {
    XmlParse result;
    if (const std::size_t bad = BadUtf8At(s_); bad != std::string_view::npos) {
      return Fail(result, "not UTF-8 or a forbidden character", bad);
    }
    if (s_.substr(0, 5) == "<?xml") {
      const std::size_t end = s_.find("?>");
      if (end == std::string_view::npos) return Fail(result, "open declaration", 0);
      at_ = end + 2;
    }
    SkipMisc();
    // On failure the result keeps the part of the tree read so far, so callers must look at ok
    // before using root.
    if (!Element(result.root)) return Fail(result, error_, at_);
    SkipMisc();
    if (at_ != s_.size()) return Fail(result, "content after the root element", at_);
    result.ok = true;
    return result;
  }

 private:
  static XmlParse& Fail(XmlParse& r, std::string what, std::size_t at) {
    r.ok = false;
    r.error = what + " at byte " + std::to_string(at);
    return r;
  }
  bool Error(const char* what) {
    error_ = what;
    return false;
  }
  bool More() const { return at_ < s_.size(); }
  // Near the end substr yields a shorter view, which compares unequal, so no length test is
  // needed. The cursor must not pass the end, or substr throws.
  bool Starts(std::string_view p) const { return s_.substr(at_, p.size()) == p; }
  void SkipSpace() {
    while (More() && Space(s_[at_])) ++at_;
  }
  void SkipMisc() {
    for (;;) {
      SkipSpace();
      if (Starts("<!--")) {
        const std::size_t end = s_.find("-->", at_ + 4);
        // An unended comment leaves the cursor on its "<", and the caller then reports it: as a
        // missing name before the root, as extra content after it.
        if (end == std::string_view::npos) return;
        at_ = end + 3;
        continue;
      }
      return;
    }
  }
  bool Name(std::string& name) {
    if (!More() || !NameStart(s_[at_])) return Error("a name expected");
    const std::size_t from = at_;
    while (More() && NameChar(s_[at_])) ++at_;
    name.assign(s_.substr(from, at_ - from));
    return true;
  }
  // Character data up to `stop` (not consumed), entities decoded; a raw "<" or "&" is wrong.
  bool CharData(std::string& out, char stop) {
    // Running out of input also ends the loop with true, so callers must test More() to tell that
    // from reaching the stop character.
    while (More() && s_[at_] != stop) {
      const char c = s_[at_];
      if (c == '<') return Error("'<' in character data");
      if (c != '&') {
        out += c;
        ++at_;
        continue;
      }
      const std::size_t semi = s_.find(';', at_);
      if (semi == std::string_view::npos) return Error("unended entity");
      const std::string_view entity = s_.substr(at_ + 1, semi - at_ - 1);
      if (entity == "amp")
        out += '&';
      else if (entity == "lt")
        out += '<';
      else if (entity == "gt")
        out += '>';
      else if (entity == "quot")
        out += '"';
      else if (entity == "apos")
        out += '\'';
      else if (entity.size() > 1 && entity[0] == '#') {
        const bool hex = entity[1] == 'x';
        std::uint32_t cp = 0;
        const std::string_view digits = entity.substr(hex ? 2 : 1);
        // Eight digits at most keep the value within 32 bits: FFFFFFFF in hexadecimal just fits.
        // The range is checked after the loop.
        if (digits.empty() || digits.size() > 8) return Error("bad character reference");
        for (const char d : digits) {
          const int v = d >= '0' && d <= '9'          ? d - '0'
                        : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                        : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                      : -1;
          if (v < 0) return Error("bad character reference");
          cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
        }
        if (!AllowedChar(cp)) return Error("reference to a forbidden character");
        AppendUtf8(out, cp);
      } else {
        return Error("unknown entity");
      }
      at_ = semi + 1;
    }
    return true;
  }
  bool Element(XmlElement& e) {
    if (!Starts("<")) return Error("'<' expected");
    ++at_;
    if (!Name(e.name)) return false;
    for (;;) {
      // Taken before the blanks are skipped, since afterwards they can't be seen. It is needed
      // only when an attribute follows: <a/> passes, but a="1"b="2" is refused.
      const bool spaced = More() && Space(s_[at_]);
      SkipSpace();
      if (Starts("/>")) {
        at_ += 2;
        return true;
      }
      if (Starts(">")) {
        ++at_;
        break;
      }
      if (!spaced) return Error("space expected before an attribute");
      std::string key, value;
      if (!Name(key)) return false;
      SkipSpace();
      if (!Starts("=")) return Error("'=' expected");
      ++at_;
      SkipSpace();
      if (!More() || (s_[at_] != '"' && s_[at_] != '\'')) return Error("quote expected");
      const char quote = s_[at_++];
      if (!CharData(value, quote)) return false;
      if (!More()) return Error("unended attribute");
      ++at_;
      for (const auto& [k, v] : e.attributes) {
        if (k == key) return Error("attribute given twice");
      }
      e.attributes.emplace_back(std::move(key), std::move(value));
    }
    for (;;) {
      // Text is appended across child elements and comments, so x<b/>y inside an element gives it
      // the text "xy".
      if (!CharData(e.text, '<')) return false;
      if (!More()) return Error("unended element");
      if (Starts("</")) {
        at_ += 2;
        std::string end;
        if (!Name(end)) return false;
        if (end != e.name) return Error("end tag does not match");
        SkipSpace();
        if (!Starts(">")) return Error("'>' expected");
        ++at_;
        return true;
      }
      if (Starts("<!--")) {
        const std::size_t end = s_.find("-->", at_ + 4);
        if (end == std::string_view::npos) return Error("unended comment");
        at_ = end + 3;
        continue;
      }
      // Must come after the tests for an end tag and a comment, because "<!" matches the start of
      // a comment too.
      if (Starts("<![CDATA[") || Starts("<?") || Starts("<!")) return Error("unexpected markup");
      e.children.emplace_back();
      // The reference to the new child stays valid during the recursion, which grows only the
      // vectors of that child and its descendants; this vector grows again only after the child is
      // complete.
      if (!Element(e.children.back())) return false;
    }
  }

  std::string_view s_;
  std::size_t at_ = 0;
  std::string error_;
};

// Adds a match before going into its children, which gives document order, and also searches below
// a match, so nested elements of the same name are all found. The pointers lead into the tree and
// last only while it is neither changed nor destroyed.
void Collect(const XmlElement& e, std::string_view name, std::vector<const XmlElement*>& out) {
  for (const XmlElement& c : e.children) {
    if (c.name == name) out.push_back(&c);
    Collect(c, name, out);
  }
}

}  // namespace

// An attribute that is present but empty gives the same result as a missing one; telling them
// apart takes a look at the attributes vector.
std::string XmlElement::Attribute(std::string_view key) const {
  for (const auto& [k, v] : attributes) {
    if (k == key) return v;
  }
  return {};
}

std::vector<const XmlElement*> XmlElement::All(std::string_view element_name) const {
  std::vector<const XmlElement*> out;
  Collect(*this, element_name, out);
  return out;
}

XmlParse ParseXml(std::string_view document) { return Reader(document).Parse(); }

}  // namespace vamro::testing
