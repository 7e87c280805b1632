// Property lists: XML plist files read into a Value and written back out.
//
// Reads dict, array, key, string, integer, real, true, false, date (kept as its text) and data
// (kept as its base64 text). A malformed file gives a null Value and one log line naming the file,
// the line and the problem. The writer puts map keys in sorted order, so output is reproducible.
// Depends on: pugixml, engine/resources/Value.h, engine/resources/FileUtils.h (read looks the name up
// through the search paths; write uses the atomic writer).
// Does not: read binary or OpenStep plists, or decode dates and data.
#pragma once

#include <string>
#include <string_view>

#include "engine/resources/Value.h"

namespace whisk {

class PlistReader {
 public:
  static Value read(const std::string& name);
  static Value readFromString(std::string_view text, std::string_view sourceName = "text");
  // The same without logging: on failure returns null and says why in *problem.
  static Value parse(std::string_view text, std::string* problem);
};

class PlistWriter {
 public:
  // The XML text, or an empty string with a log line when the value holds a null (plists have none).
  static std::string toString(const Value& value);
  // The path is absolute or relative to the writable directory, as for FileUtils::writeStringToFile.
  static bool write(const Value& value, const std::string& path);
};

}  // namespace whisk
