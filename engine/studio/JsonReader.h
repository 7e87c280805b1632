// JsonReader: reads the engine's JSON data files (scene files, armatures) with RapidJSON and keeps the
// first problem found, worded "FILE:LINE:COLUMN: problem" for syntax errors and "FILE: WHERE: problem"
// for values of the wrong shape, so a loader can give up with one clear log line.
// Files may carry // and /* */ comments: they are written by hand.
// Does not: log by itself (the loader does, once), or keep the text after parsing.
#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace whisk::studio {

using JsonValue = rapidjson::Value;

class JsonReader {
 public:
  explicit JsonReader(std::string file) : file_(std::move(file)) {}

  // Deeper files are refused: no scene or armature of ours comes near (a scene node's children are two
  // levels, so this allows about a hundred nested nodes).
  static constexpr int kMaxNesting = 200;

  // Parses `text` into `document`; false (with the line and column of the fault) on a syntax error.
  bool parse(const std::string& text, rapidjson::Document& document);

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& file() const { return file_; }
  // Records a problem at `where` (a node or bone path); only the first one is kept.
  void fail(const std::string& where, const std::string& problem);

  // Optional fields: an absent key leaves `out` as it is and returns false; a present key of the wrong
  // type records a problem and returns false.
  bool readFloat(const JsonValue& object, const char* key, float& out, const std::string& where);
  bool readInt(const JsonValue& object, const char* key, int& out, const std::string& where);
  bool readBool(const JsonValue& object, const char* key, bool& out, const std::string& where);
  bool readString(const JsonValue& object, const char* key, std::string& out, const std::string& where);
  bool readByte(const JsonValue& object, const char* key, uint8_t& out, const std::string& where);
  bool readVec2(const JsonValue& object, const char* key, Vec2& out, const std::string& where);
  bool readSize(const JsonValue& object, const char* key, Size& out, const std::string& where);
  bool readColor(const JsonValue& object, const char* key, Color3B& out, const std::string& where);
  // A member that must be an object or an array when present; null when absent or wrong (recorded).
  const JsonValue* object(const JsonValue& object, const char* key, const std::string& where);
  const JsonValue* array(const JsonValue& object, const char* key, const std::string& where);
  // Records a problem for every member of `object` that is not in `known` (a typo in a hand-written
  // file would otherwise be ignored silently).
  void rejectUnknownKeys(const JsonValue& object, std::initializer_list<const char*> known,
                         const std::string& where);

 private:
  bool readPair(const JsonValue& object, const char* key, float& first, float& second, const std::string& where);

  std::string file_;
  std::string error_;
};

}  // namespace whisk::studio
