// A small XML reader that the pictures the program writes are checked against, in tests and
// in fuzzing. It accepts only well-formed documents (one root element, matching tags, quoted
// and unique attributes, known entities, valid UTF-8, no character that XML forbids) and gives
// back the element tree with entities decoded.
#ifndef VAMRO_REFERENCE_XML_CHECK_H_
#define VAMRO_REFERENCE_XML_CHECK_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vamro::testing {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;  // the element's own character data, all of it
  std::vector<XmlElement> children;

  // The attribute's value, or "" when it is missing.
  std::string Attribute(std::string_view key) const;
  // Every element of this name below this one, in document order.
  std::vector<const XmlElement*> All(std::string_view element_name) const;
};

struct XmlParse {
  bool ok = false;
  std::string error;  // what is wrong and the byte offset, when !ok
  XmlElement root;
};
XmlParse ParseXml(std::string_view document);

}  // namespace vamro::testing

#endif  // VAMRO_REFERENCE_XML_CHECK_H_
