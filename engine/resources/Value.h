// Value: one piece of loosely typed data as property lists carry it: null, bool, integer, real,
// string, a vector of values or a map from string keys to values.
//
// Reading is forgiving on purpose, because data files write the same field differently ("12",
// <integer>12</integer>, <real>12.0</real>): asInt, asFloat, asBool and asString convert where it
// makes sense and give zero, false or "" where it does not. Maps keep their keys sorted, so anything
// written from a Value comes out in the same order every time.
// Depends on: the C++ standard library only.
// Does not: keep the order of keys as a file had them, or know about files (see PlistReader).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace whisk {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
 public:
  enum class Type { null, boolean, integer, real, string, vector, map };

  Value() = default;
  Value(bool value) : data_(value) {}
  Value(int value) : data_(static_cast<int64_t>(value)) {}
  Value(int64_t value) : data_(value) {}
  Value(float value) : data_(static_cast<double>(value)) {}
  Value(double value) : data_(value) {}
  Value(const char* value) : data_(std::string(value)) {}
  Value(std::string value) : data_(std::move(value)) {}
  Value(ValueVector value) : data_(std::move(value)) {}
  Value(ValueMap value) : data_(std::move(value)) {}

  Type getType() const { return static_cast<Type>(data_.index()); }
  bool isNull() const { return getType() == Type::null; }

  // --- forgiving conversions
  bool asBool() const;
  int asInt() const;
  int64_t asInt64() const;
  float asFloat() const { return static_cast<float>(asDouble()); }
  double asDouble() const;
  std::string asString() const;

  // --- containers: an empty container for any other type
  const ValueVector& asValueVector() const;
  const ValueMap& asValueMap() const;
  // For filling in: these turn the value into an empty container first when it is not one.
  ValueVector& mutableValueVector();
  ValueMap& mutableValueMap();

  bool operator==(const Value& other) const { return data_ == other.data_; }

 private:
  // The order of the alternatives is the order of Type.
  std::variant<std::monostate, bool, int64_t, double, std::string, ValueVector, ValueMap> data_;
};

}  // namespace whisk
