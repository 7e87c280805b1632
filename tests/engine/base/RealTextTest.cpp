// The browser build reads and writes doubles through strtod and printf (its libc++ has no floating-point
// from_chars/to_chars); here both forms meet the same texts and must agree with the standard library's.
#include "engine/base/RealText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace whisk {
namespace {

struct Read {
  double value = 0;
  std::errc error = std::errc();
  // Characters consumed from the start of the text: 3 for "12abc", 0 where no number could be
  // read.
  size_t used = 0;
};

Read readWith(bool portableForm, const std::string& text) {
  Read read;
  read.value = -12345;  // untouched on failure, as from_chars leaves it
  std::from_chars_result result = portableForm
                                      ? portable::readReal(text.data(), text.data() + text.size(), read.value)
                                      : std::from_chars(text.data(), text.data() + text.size(), read.value);
  read.error = result.ec;
  read.used = size_t(result.ptr - text.data());
  return read;
}

// The standard reader supplies the expected results, so none are written out. The list includes
// texts that strtod takes more freely than from_chars: strtod accepts a leading plus, leading
// white space and hex, while from_chars refuses "+1" and " 1" and reads "0x10" as 0, stopping at
// the x.
TEST(RealText, ReadsWhatFromCharsReads) {
  const char* texts[] = {"0",     "-0",    "1.5",    "-2.25e3", "1e-310", ".5",  "5.",   "12abc", "1e400",
                         "-1e400", "1e-400", "", "-", "+1", " 1", "\t2", "0x10", "-0x1p3", "inf", "-INF",
                         "nan", "3.14159265358979323846", "1e", "1e+", "7e2x", "abc", "0.1"};
  for (const char* text : texts) {
    Read expected = readWith(false, text), got = readWith(true, text);
    EXPECT_EQ(int(got.error), int(expected.error)) << '"' << text << '"';
    EXPECT_EQ(got.used, expected.used) << '"' << text << '"';
    if (expected.error == std::errc()) {
      if (std::isnan(expected.value)) {
        EXPECT_TRUE(std::isnan(got.value)) << text;
      } else {
        EXPECT_EQ(got.value, expected.value) << '"' << text << '"';
        // -0 equals 0 under ==, so only the sign bit shows that "-0" kept its minus.
        EXPECT_EQ(std::signbit(got.value), std::signbit(expected.value)) << '"' << text << '"';
      }
    }
  }
}

// 9007199254740993 is 2^53 + 1, which a double cannot hold, so that entry is already
// 9007199254740992 when written. 4.9e-324 is the smallest positive double.
TEST(RealText, WritesTextThatReadsBackAsTheSameDouble) {
  const double values[] = {0.0, 1.0, -3.0, 100.0, 0.5, 0.1, 1.0 / 3.0, -2.5e-7, 6.02214076e23, 1e300,
                           4.9e-324, 123456789012345.0, 1e15, 9007199254740993.0, 0.30000000000000004};
  for (double value : values) {
    char buffer[40];
    std::to_chars_result result = portable::writeReal(buffer, buffer + sizeof buffer, value);
    ASSERT_EQ(int(result.ec), 0) << value;
    std::string text(buffer, result.ptr);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, value) << text;
    // As short as the standard library's shortest form.
    char shortest[40];
    std::to_chars_result standard = std::to_chars(shortest, shortest + sizeof shortest, value);
    // Only the length is compared, so the two forms may spell a number differently.
    EXPECT_LE(text.size(), size_t(standard.ptr - shortest)) << text << " vs " << std::string(shortest, standard.ptr);
  }
}

// One significant digit is enough for 100, but printf's %.1g then gives "1e+02", which is longer
// than the plain digits.
TEST(RealText, WholeNumbersAreWrittenAsDigits) {
  char buffer[40];
  std::to_chars_result result = portable::writeReal(buffer, buffer + sizeof buffer, 100.0);
  EXPECT_EQ(std::string(buffer, result.ptr), "100");
  result = portable::writeReal(buffer, buffer + sizeof buffer, -42.0);
  EXPECT_EQ(std::string(buffer, result.ptr), "-42");
}

// "0.125" needs five characters and even ".125" needs four, so three cannot hold it.
TEST(RealText, ATooSmallBufferIsRefused) {
  char buffer[3];
  EXPECT_EQ(portable::writeReal(buffer, buffer + sizeof buffer, 0.125).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace whisk
