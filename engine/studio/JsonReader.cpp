/*
 * Parses JSON text and pulls typed values out of the resulting tree, remembering one error string
 * for the whole read. A caller runs parse first, then hands objects of that tree to the read
 * methods, which look a key up, check the value's type and range, and write the output only when
 * both hold. A missing key and a bad value both return false, so the recorded error is what tells
 * them apart. Problems go through fail, except syntax errors, which parse words itself to give a
 * position.
 */
#include "engine/studio/JsonReader.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"

namespace whisk::studio {

namespace {

// The deepest nesting of arrays and objects in `root`, counted without recursion.
int nestingDepth(const JsonValue& root) {
  // Only containers count towards the result: in {"a":[1]} the object is at 1, the array at 2, and
  // the number at 3 is popped without effect, so the answer is 2. A root that is a bare number or
  // string gives 0.
  struct Pending {
    const JsonValue* value;
    int depth;
  };
  // The entries point into the caller's tree, so it must not change during the walk. Visiting
  // order is irrelevant because only the maximum is kept.
  std::vector<Pending> pending{{&root, 1}};
  int deepest = 0;
  while (!pending.empty()) {
    Pending next = pending.back();
    pending.pop_back();
    if (next.value->IsArray()) {
      deepest = std::max(deepest, next.depth);
      for (const JsonValue& item : next.value->GetArray()) pending.push_back({&item, next.depth + 1});
    } else if (next.value->IsObject()) {
      deepest = std::max(deepest, next.depth);
      for (const auto& member : next.value->GetObject()) pending.push_back({&member.value, next.depth + 1});
    }
  }
  return deepest;
}

}  // namespace

bool JsonReader::parse(const std::string& text, rapidjson::Document& document) {
  // Iterative parsing: a file nested a million deep must not overflow the stack (the recursive parser
  // did). The readers then walk the tree recursively, so the depth is capped before they see it.
  constexpr unsigned kFlags = rapidjson::kParseCommentsFlag | rapidjson::kParseIterativeFlag;
  document.Parse<kFlags>(text.data(), text.size());
  if (!document.HasParseError()) {
    // A depth of exactly kMaxNesting passes and one more is refused. The document is already
    // filled at this point, so callers must go by the return value and not by its contents.
    int depth = nestingDepth(document);
    if (depth <= kMaxNesting) return true;
    fail("", formatString("arrays and objects nest %d deep, more than %d", depth, kMaxNesting));
    return false;
  }
  size_t offset = std::min(document.GetErrorOffset(), text.size());
  int line = 1, column = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') { ++line; column = 1; } else { ++column; }
  }
  if (error_.empty()) {
    error_ = formatString("%s:%d:%d: %s", file_.c_str(), line, column,
                          rapidjson::GetParseError_En(document.GetParseError()));
  }
  return false;
}

// Later problems are dropped, so callers may go on reading after a failure without losing the
// message that explains it.
void JsonReader::fail(const std::string& where, const std::string& problem) {
  if (!error_.empty()) return;
  error_ = where.empty() ? formatString("%s: %s", file_.c_str(), problem.c_str())
                         : formatString("%s: %s: %s", file_.c_str(), where.c_str(), problem.c_str());
}

// Whole and fractional numbers both pass. As in the other readers, `object` must really be a JSON
// object, since FindMember requires one.
bool JsonReader::readFloat(const JsonValue& object, const char* key, float& out, const std::string& where) {
  auto it = object.FindMember(key);
  if (it == object.MemberEnd()) return false;
  if (!it->value.IsNumber()) {
    fail(where, formatString("\"%s\" must be a number", key));
    return false;
  }
  out = it->value.GetFloat();
  return true;
}

bool JsonReader::readInt(const JsonValue& object, const char* key, int& out, const std::string& where) {
  auto it = object.FindMember(key);
  if (it == object.MemberEnd()) return false;
  // IsInt refuses 3.0, which is stored as a double, and whole numbers beyond the range of a 32-bit
  // int.
  if (!it->value.IsInt()) {
    fail(where, formatString("\"%s\" must be a whole number", key));
    return false;
  }
  out = it->value.GetInt();
  return true;
}

bool JsonReader::readBool(const JsonValue& object, const char* key, bool& out, const std::string& where) {
  auto it = object.FindMember(key);
  if (it == object.MemberEnd()) return false;
  if (!it->value.IsBool()) {
    fail(where, formatString("\"%s\" must be true or false", key));
    return false;
  }
  out = it->value.GetBool();
  return true;
}

bool JsonReader::readString(const JsonValue& object, const char* key, std::string& out, const std::string& where) {
  auto it = object.FindMember(key);
  if (it == object.MemberEnd()) return false;
  if (!it->value.IsString()) {
    fail(where, formatString("\"%s\" must be a string", key));
    return false;
  }
  // Passing the length keeps embedded null characters, where a bare pointer would end the string
  // at the first one.
  out.assign(it->value.GetString(), it->value.GetStringLength());
  return true;
}

bool JsonReader::readByte(const JsonValue& object, const char* key, uint8_t& out, const std::string& where) {
  int value = 0;
  if (!readInt(object, key, value, where)) return false;
  // The range is checked on the int before narrowing; a cast of 256 would otherwise wrap to 0.
  if (value < 0 || value > 255) {
    fail(where, formatString("\"%s\" must lie in 0..255", key));
    return false;
  }
  out = static_cast<uint8_t>(value);
  return true;
}

bool JsonReader::readPair(const JsonValue& object, const char* key, float& first, float& second,
                          const std::string& where) {
  auto it = object.FindMember(key);
  if (it == object.MemberEnd()) return false;
  const JsonValue& v = it->value;
  // The array and size tests must come before the indexing, which is valid only for existing
  // elements.
  if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) {
    fail(where, formatString("\"%s\" must be an array of two numbers", key));
    return false;
  }
  first = v[0].GetFloat();
  second = v[1].GetFloat();
  return true;
}

bool JsonReader::readVec2(const JsonValue& object, const char* key, Vec2& out, const std::string& where) {
  return readPair(object, key, out.x, out.y, where);
}

bool JsonReader::readSize(const JsonValue& object, const char* key, Size& out, const std::string& where) {
  // Read into a local so that a negative size leaves `out` untouched. Zero is accepted.
  Size size;
  if (!readPair(object, key, size.width, size.height, where)) return false;
  if (size.width < 0 || size.height < 0) {
    fail(where, formatString("\"%s\" must not be negative", key));
    return false;
  }
  out = size;
  return true;
}

bool JsonReader::readColor(const JsonValue& object, const char* key, Color3B& out, const std::string& where) {
  auto it = object.FindMember(key);
  if (it == object.MemberEnd()) return false;
  const JsonValue& v = it->value;
  bool ok = v.IsArray() && v.Size() == 3;
  // The loop stops at the first bad component, and never indexes a value that is not an array of
  // three.
  for (unsigned i = 0; ok && i < 3; ++i) ok = v[i].IsInt() && v[i].GetInt() >= 0 && v[i].GetInt() <= 255;
  if (!ok) {
    fail(where, formatString("\"%s\" must be three whole numbers in 0..255", key));
    return false;
  }
  out = {uint8_t(v[0].GetInt()), uint8_t(v[1].GetInt()), uint8_t(v[2].GetInt())};
  return true;
}

const JsonValue* JsonReader::object(const JsonValue& object, const char* key, const std::string& where) {
  auto it = object.FindMember(key);
  if (it == object.MemberEnd()) return nullptr;
  if (!it->value.IsObject()) {
    fail(where, formatString("\"%s\" must be an object", key));
    return nullptr;
  }
  // The pointer leads into the parsed document and is valid only while that document lives
  // unchanged.
  return &it->value;
}

const JsonValue* JsonReader::array(const JsonValue& object, const char* key, const std::string& where) {
  auto it = object.FindMember(key);
  if (it == object.MemberEnd()) return nullptr;
  if (!it->value.IsArray()) {
    fail(where, formatString("\"%s\" must be an array", key));
    return nullptr;
  }
  return &it->value;
}

void JsonReader::rejectUnknownKeys(const JsonValue& object, std::initializer_list<const char*> known,
                                   const std::string& where) {
  for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
    const char* name = it->name.GetString();
    bool found = false;
    for (const char* k : known) found = found || std::strcmp(k, name) == 0;
    if (!found) {
      fail(where, formatString("unknown key \"%s\"", name));
      // One report is enough, since fail would ignore the rest.
      return;
    }
  }
}

}  // namespace whisk::studio
