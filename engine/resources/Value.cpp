/*
 * Reads a Value as whatever type the caller asks for, converting where it can. The scalar getters
 * switch on the stored type and send strings through numberFromString; a type that cannot be
 * converted gives false, zero or empty, not an error. The const container getters fall back to
 * shared empty containers, while the mutable ones turn the Value itself into the container asked
 * for.
 */
#include "engine/resources/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/base/RealText.h"

namespace whisk {
namespace {

std::string_view trimmed(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// The whole part of a real, or zero when it has none that fits.
int64_t wholePart(double real) {
  // Casting a double outside int64_t's range is undefined, so the limit sits just below 2^63,
  // about 9.22e18. The cast drops the fraction: -3.7 gives -3.
  return std::isfinite(real) && std::fabs(real) < 9.2e18 ? static_cast<int64_t>(real) : 0;
}

// A number written in a string, or zero. Integers are read exactly; anything else as a real.
double numberFromString(std::string_view text, int64_t* integer) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t whole = 0;
  auto [integerEnd, integerError] = std::from_chars(text.data(), text.data() + text.size(), whole);
  // The integer is returned separately because a double is exact only up to 2^53:
  // "9007199254740993" keeps its last digit in *integer, but the returned double is
  // 9007199254740992.
  if (integerError == std::errc() && integerEnd == text.data() + text.size()) {
    if (integer) *integer = whole;
    return static_cast<double>(whole);
  }
  double real = 0;
  auto [realEnd, realError] = readReal(text.data(), text.data() + text.size(), real);
  // Leftover characters make the whole text count as zero, so "12px" gives 0, not 12.
  if (realError != std::errc() || realEnd != text.data() + text.size()) real = 0;
  if (integer) *integer = wholePart(real);
  return real;
}

// Returned by reference from the const getters, so they have to outlive the call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

}  // namespace

bool Value::asBool() const {
  switch (getType()) {
    case Type::boolean: return std::get<bool>(data_);
    case Type::integer: return std::get<int64_t>(data_) != 0;
    case Type::real: return std::get<double>(data_) != 0.0;
    case Type::string: {
      std::string_view text = trimmed(std::get<std::string>(data_));
      // Only these lower-case words count as true; other text is true when it reads as a number
      // other than zero.
      if (text == "true" || text == "yes") return true;
      return numberFromString(text, nullptr) != 0.0;
    }
    default: return false;
  }
}

int64_t Value::asInt64() const {
  switch (getType()) {
    case Type::boolean: return std::get<bool>(data_) ? 1 : 0;
    case Type::integer: return std::get<int64_t>(data_);
    case Type::real: return wholePart(std::get<double>(data_));
    case Type::string: {
      int64_t integer = 0;
      numberFromString(std::get<std::string>(data_), &integer);
      return integer;
    }
    default: return 0;
  }
}

int Value::asInt() const {
  // Clamps instead of wrapping: with a 32-bit int, 5000000000 becomes 2147483647. A real too large
  // for wholePart is already 0 by this point.
  int64_t value = asInt64();
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

double Value::asDouble() const {
  switch (getType()) {
    case Type::boolean: return std::get<bool>(data_) ? 1.0 : 0.0;
    case Type::integer: return static_cast<double>(std::get<int64_t>(data_));
    case Type::real: return std::get<double>(data_);
    case Type::string: return numberFromString(std::get<std::string>(data_), nullptr);
    default: return 0.0;
  }
}

std::string Value::asString() const {
  switch (getType()) {
    case Type::boolean: return std::get<bool>(data_) ? "true" : "false";
    case Type::integer: return std::to_string(std::get<int64_t>(data_));
    case Type::real: {
      // The shortest text that reads back as the same double.
      char buffer[32];
      auto [end, error] = writeReal(buffer, buffer + sizeof buffer, std::get<double>(data_));
      // The text is taken up to end, as the buffer is not relied on to be NUL-terminated.
      return error == std::errc() ? std::string(buffer, end) : std::string();
    }
    case Type::string: return std::get<std::string>(data_);
    default: return {};
  }
}

const ValueVector& Value::asValueVector() const {
  // The reference points into this Value, so it must not be used after the Value is destroyed or
  // given another type.
  const ValueVector* vector = std::get_if<ValueVector>(&data_);
  return vector ? *vector : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
  const ValueMap* map = std::get_if<ValueMap>(&data_);
  return map ? *map : kEmptyMap;
}

ValueVector& Value::mutableValueVector() {
  // Any other content, a string for instance, is discarded here; a Value that already holds a
  // vector keeps its items.
  if (getType() != Type::vector) data_ = ValueVector();
  return std::get<ValueVector>(data_);
}

ValueMap& Value::mutableValueMap() {
  // This lets a null Value be filled as a map straight away, but it also drops a value of another
  // type.
  if (getType() != Type::map) data_ = ValueMap();
  return std::get<ValueMap>(data_);
}

}  // namespace whisk
