/*
 * Builds a pugixml document from a Value and prints it as an XML property list. toString adds the
 * declaration, doctype and <plist> root, then appendValue recurses through vectors and maps,
 * adding one element per value. A null at any depth makes the whole conversion fail, and the empty
 * string that results also tells write not to touch the disk.
 */
#include <pugixml.hpp>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Plist.h"

namespace whisk {
namespace {

// Appends the element for value to parent; false when a null stands somewhere inside it.
bool appendValue(pugi::xml_node parent, const Value& value) {
  switch (value.getType()) {
    case Value::Type::null: return false;
    // A boolean is carried by the element's name alone, with no text inside.
    case Value::Type::boolean: parent.append_child(value.asBool() ? "true" : "false"); return true;
    case Value::Type::integer: parent.append_child("integer").text().set(value.asString().c_str()); return true;
    case Value::Type::real: parent.append_child("real").text().set(value.asString().c_str()); return true;
    case Value::Type::string: parent.append_child("string").text().set(value.asString().c_str()); return true;
    case Value::Type::vector: {
      pugi::xml_node array = parent.append_child("array");
      for (const Value& item : value.asValueVector()) {
        // The elements already appended stay in the document, which toString then discards whole.
        if (!appendValue(array, item)) return false;
      }
      return true;
    }
    case Value::Type::map: {
      pugi::xml_node dict = parent.append_child("dict");
      // A key and its value become neighbouring children of <dict>, the flat pairs that
      // PlistReader's convertDict expects.
      for (const auto& [key, item] : value.asValueMap()) {
        dict.append_child("key").text().set(key.c_str());
        if (!appendValue(dict, item)) return false;
      }
      return true;
    }
  }
  // Reached only by a type without a case above; such a value fails like a null.
  return false;
}

}  // namespace

std::string PlistWriter::toString(const Value& value) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  document.append_child(pugi::node_doctype)
      .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
  pugi::xml_node plist = document.append_child("plist");
  plist.append_attribute("version") = "1.0";
  if (!appendValue(plist, value)) {
    log("Plist: cannot write a null value (property lists have no null)");
    return {};
  }
  std::ostringstream stream;
  document.save(stream, "\t", pugi::format_default);
  return stream.str();
}

bool PlistWriter::write(const Value& value, const std::string& path) {
  std::string text = toString(value);
  // When the conversion fails, writeStringToFile is not called, so a file already at the path
  // stays as it was.
  return !text.empty() && FileUtils::getInstance().writeStringToFile(text, path);
}

}  // namespace whisk
