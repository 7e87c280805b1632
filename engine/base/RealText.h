// RealText: doubles to and from text in the one locale-free form the engine's files use, std::from_chars
// and std::to_chars (shortest round trip) where the standard library has them for floating point. The
// browser build's libc++ has them for integers only; there the same results come from strtod and printf
// in the "C" locale (the only one a page has): no leading space or '+', no hexadecimal, the shortest
// text that reads back as the same double.
// Depends on: the standard library. Does not: parse integers (std::from_chars does that everywhere).
#pragma once

#include <charconv>

namespace whisk {

std::from_chars_result readReal(const char* first, const char* last, double& value);
std::to_chars_result writeReal(char* first, char* last, double value);

// The strtod/printf forms themselves, built everywhere so the native tests hold them to std's results.
namespace portable {
std::from_chars_result readReal(const char* first, const char* last, double& value);
std::to_chars_result writeReal(char* first, char* last, double value);
}  // namespace portable

}  // namespace whisk
