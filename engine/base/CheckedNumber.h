// CheckedNumber: a number read from a file becomes an integer only when it is one the reader can use.
// Converting NaN, an infinity or a value outside the integer's range is undefined behaviour in C++, and a
// file can hold any of them; every reader goes through here and turns a refusal into a log line that names
// the file and the key. Depends on nothing; does no logging itself.
#pragma once

#include <cmath>
#include <optional>

namespace whisk {

// The value as an integer in [lowest, highest], or nothing for NaN, infinities, fractions and values
// outside the range.
template <typename Integer>
std::optional<Integer> checkedInteger(double value, Integer lowest, Integer highest) {
  if (!std::isfinite(value) || value != std::trunc(value)) return std::nullopt;
  if (value < double(lowest) || value > double(highest)) return std::nullopt;
  return Integer(value);
}

}  // namespace whisk
