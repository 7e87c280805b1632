/*
 * Turns XML property list text into a tree of Values. pugixml parses the text into a document,
 * parse checks the root, and a Converter walks the elements recursively. The first failure is
 * stored in the Converter with its line; the callers up the recursion notice it through failed()
 * and return null, and parse hands the message out. Logging is left to the outer layers,
 * readFromString and read, which name the source.
 */
#include <charconv>
#include <cstring>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/base/RealText.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Plist.h"

namespace whisk {
namespace {

// Deeper nesting than this is refused rather than risking the stack on a hostile file.
constexpr int kMaxDepth = 200;

// Text of whitespace alone has no first character to keep and gives an empty view. For " 42\n"
// begin is 1 and end is 2, so two characters remain: "42".
std::string_view trimmed(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// Serves one parse. An empty problem_ means success so far, which works because fail always puts a
// line prefix in front of its message.
class Converter {
 public:
  explicit Converter(std::string_view text) : text_(text) {}

  bool failed() const { return !problem_.empty(); }
  const std::string& problem() const { return problem_; }

  void fail(ptrdiff_t offset, const std::string& what) {
    // A later failure must not replace the first, which is the one to report.
    if (failed()) return;
    problem_ = formatString("line %d: %s", lineAt(offset), what.c_str());
  }

  Value convert(const pugi::xml_node& node, int depth) {
    // The element inside <plist> has depth 0, so depth 200 still converts and 201 is refused.
    if (depth > kMaxDepth) {
      fail(node.offset_debug(), "nested too deeply");
      return {};
    }
    std::string_view name = node.name();
    std::string_view text = node.text().get();
    if (name == "dict") return convertDict(node, depth);
    if (name == "array") {
      ValueVector items;
      for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        items.push_back(convert(child, depth + 1));
        // Stops at the first bad item; the items gathered so far are dropped with the vector.
        if (failed()) return {};
      }
      return Value(std::move(items));
    }
    // Not trimmed, unlike numbers: spaces and line breaks around the text belong to the string.
    if (name == "string" || name == "date") return Value(std::string(text));
    if (name == "data") {
      std::string base64;
      for (char c : text) {
        // strchr would also match a terminating NUL, but text comes from a C string and so holds
        // none.
        if (!std::strchr(" \t\r\n", c)) base64.push_back(c);
      }
      return Value(std::move(base64));
    }
    if (name == "integer") return convertInteger(node, trimmed(text));
    if (name == "real") return convertReal(node, trimmed(text));
    if (name == "true") return Value(true);
    if (name == "false") return Value(false);
    fail(node.offset_debug(), formatString("unknown element <%s>", node.name()));
    return {};
  }

 private:
  Value convertDict(const pugi::xml_node& node, int depth) {
    ValueMap map;
    pugi::xml_node child = node.first_child();
    // Steps over nodes that are not elements, such as stray text between the pairs; gives a null
    // node at the end of the dict.
    auto nextElement = [](pugi::xml_node n) {
      while (n && n.type() != pugi::node_element) n = n.next_sibling();
      return n;
    };
    // Each round consumes a key and its value: child ends on the value, and the loop step moves to
    // the next key. In <key>a</key><integer>1</integer><key>b</key> the second round starts at b
    // and fails, as no value follows.
    for (child = nextElement(child); child; child = nextElement(child.next_sibling())) {
      if (std::string_view(child.name()) != "key") {
        fail(child.offset_debug(), formatString("<%s> where a <key> was expected in a <dict>", child.name()));
        return {};
      }
      std::string key = child.text().get();
      pugi::xml_node valueNode = nextElement(child.next_sibling());
      if (!valueNode) {
        fail(child.offset_debug(), formatString("<key>%s</key> has no value", key.c_str()));
        return {};
      }
      // When a key is repeated, its last value wins. A second <key> standing where a value belongs
      // fails in convert as an unknown element.
      map.insert_or_assign(std::move(key), convert(valueNode, depth + 1));
      if (failed()) return {};
      child = valueNode;
    }
    return Value(std::move(map));
  }

  Value convertInteger(const pugi::xml_node& node, std::string_view text) {
    // from_chars takes a minus sign but no plus, so a leading plus is skipped here.
    std::string_view digits = !text.empty() && text.front() == '+' ? text.substr(1) : text;
    int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must use up the whole text: "12px" stops at the p and is refused, as is a value
    // that does not fit in 64 bits. The message quotes the text with its plus sign.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
      fail(node.offset_debug(), formatString("'%.*s' is not an integer", static_cast<int>(text.size()), text.data()));
      return {};
    }
    return Value(value);
  }

  Value convertReal(const pugi::xml_node& node, std::string_view text) {
    std::string_view digits = !text.empty() && text.front() == '+' ? text.substr(1) : text;
    double value = 0;
    auto [end, error] = readReal(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
      fail(node.offset_debug(), formatString("'%.*s' is not a number", static_cast<int>(text.size()), text.data()));
      return {};
    }
    return Value(value);
  }

  int lineAt(ptrdiff_t offset) const {
    if (offset < 0) return 0;
    size_t end = std::min(static_cast<size_t>(offset), text_.size());
    int line = 1;
    for (size_t i = 0; i < end; ++i) line += text_[i] == '\n';
    return line;
  }

  std::string_view text_;
  std::string problem_;
};

}  // namespace

Value PlistReader::parse(std::string_view text, std::string* problem) {
  Converter converter(text);
  pugi::xml_document document;
  // load_buffer parses its own copy, so text stays intact for lineAt. parse_ws_pcdata_single keeps
  // whitespace that is an element's only content; without it <string> </string> would read as
  // empty.
  pugi::xml_parse_result parsed =
      document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!parsed) {
    converter.fail(parsed.offset, parsed.description());
  } else if (pugi::xml_node root = document.document_element(); std::string_view(root.name()) != "plist") {
    converter.fail(root.offset_debug(), root ? formatString("the root is <%s>, not <plist>", root.name())
                                            : std::string("no <plist> element"));
  } else if (pugi::xml_node content = root.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
             !content) {
    converter.fail(root.offset_debug(), "the <plist> is empty");
  } else {
    // Only the first element inside <plist> is converted; later siblings are ignored.
    Value value = converter.convert(content, 0);
    if (!converter.failed()) return value;
  }
  if (problem) *problem = converter.problem();
  return {};
}

Value PlistReader::readFromString(std::string_view text, std::string_view sourceName) {
  std::string problem;
  Value value = parse(text, &problem);
  // parse leaves problem untouched on success, so an empty string here means the value is good.
  if (!problem.empty()) {
    logOnce("Plist '%.*s': %s", static_cast<int>(sourceName.size()), sourceName.data(), problem.c_str());
  }
  return value;
}

Value PlistReader::read(const std::string& name) {
  FileUtils& files = FileUtils::getInstance();
  std::string path = files.fullPathForFilename(name);
  if (path.empty()) {
    logOnce("Plist '%s': not found in the search paths", name.c_str());
    return {};
  }
  return readFromString(files.getStringFromFile(path), name);
}

}  // namespace whisk
