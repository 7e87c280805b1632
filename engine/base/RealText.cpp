/*
 * Converts doubles to and from text under the from_chars and to_chars contract: a pointer and an
 * error code come back, and no terminating zero is written. The public pair uses the standard
 * library where it offers this for doubles, and otherwise the portable pair built on strtod and
 * snprintf, which is compiled in both cases.
 */
#include "engine/base/RealText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace whisk {

namespace portable {

std::from_chars_result readReal(const char* first, const char* last, double& value) {
  const char* at = first;
  if (at != last && *at == '-') ++at;
  // What from_chars refuses, strtod would take: leading space, a plus sign.
  if (at == last || *at == '+' || *at == ' ' || (*at >= '\t' && *at <= '\r')) return {first, std::errc::invalid_argument};
  // from_chars reads "0x1p3" as the number 0 followed by text; strtod would read it as hexadecimal.
  if (last - at >= 2 && at[0] == '0' && (at[1] == 'x' || at[1] == 'X')) {
    value = first[0] == '-' ? -0.0 : 0.0;
    return {at + 1, std::errc()};
  }
  std::string text(first, last);  // the range need not end in a zero
  char* end = nullptr;
  errno = 0;
  double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  // Carries the offset reached in the copy back to the caller's range.
  const char* stop = first + (end - text.c_str());
  // ERANGE alone is not a refusal, since strtod may set it for a subnormal it could still
  // represent. 1e999 becomes infinity and is refused, leaving value untouched.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

std::to_chars_result writeReal(char* first, char* last, double value) {
  char buffer[40];
  int length = 0;
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
    length = std::snprintf(buffer, sizeof buffer, "%.0f", value);  // whole numbers as digits, as to_chars does
  } else if (std::isnan(value)) {
    length = std::snprintf(buffer, sizeof buffer, "%s", std::signbit(value) ? "-nan" : "nan");
  } else {
    // Takes the fewest digits that read back as the same double: 0.25 fails as 0.2 at precision 1
    // and stops at 2. Seventeen digits are enough for any finite double; infinity matches at once.
    for (int precision = 1; precision <= 17; ++precision) {
      length = std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
      if (std::strtod(buffer, nullptr) == value) break;
    }
  }
  // Checked before copying, so a short range is left unwritten; an exact fit passes.
  if (length <= 0 || length > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buffer, size_t(length));
  return {first + length, std::errc()};
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)

std::from_chars_result readReal(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

std::to_chars_result writeReal(char* first, char* last, double value) { return std::to_chars(first, last, value); }

#else

std::from_chars_result readReal(const char* first, const char* last, double& value) {
  return portable::readReal(first, last, value);
}

std::to_chars_result writeReal(char* first, char* last, double value) { return portable::writeReal(first, last, value); }

#endif

}  // namespace whisk
