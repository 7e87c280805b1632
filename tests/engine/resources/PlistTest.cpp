/*
 * Checks reading and writing of property lists and the conversions of the Value type that carries
 * their content. Text or a file goes through PlistReader into a tree of maps, vectors and scalars,
 * and PlistWriter turns such a tree back into text. A null Value stands for failure on reading and
 * is refused on writing, with one log line each time. The conversion tests cover what callers get
 * when they ask a Value for a type it does not hold.
 */
#include "engine/resources/Plist.h"

#include <gtest/gtest.h>

#include "tests/engine/resources/TestSupport.h"

namespace whisk::testing {
namespace {

using PlistTest = FileUtilsTest;

std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

TEST_F(PlistTest, ReadsEveryElementThroughTheSearchPaths) {
  files.setAssetRoot(WHISK_TEST_DATA_DIR);
  files.setSearchPaths({"resources/"});
  Value root = PlistReader::read("sample.plist");

  // Dates and base64 data are expected as plain strings, exactly as they stand in the file, and
  // empty containers keep their kind.
  ValueMap expected;
  expected["frames"] = ValueMap{{"cup0.png", ValueMap{{"frame", "{{2,2},{120,96}}"}, {"rotated", false}}}};
  expected["maxParticles"] = 250;
  expected["offset"] = -12;
  expected["angle"] = 90.5;
  expected["gravityy"] = -150.0;
  expected["blendAdditive"] = true;
  expected["colours"] = ValueVector{"pink & white", 3, ValueVector{}, ValueMap{}};
  expected["created"] = "2024-05-01T10:00:00Z";
  expected["textureImageData"] = "SGVsbG8=";
  expected["empty"] = "";
  EXPECT_EQ(root, Value(expected));
  // Checks the types on their own: 250 must stay an integer and -150.0 a real, not merely compare
  // as the right number.
  EXPECT_EQ(root.asValueMap().at("maxParticles").getType(), Value::Type::integer);
  EXPECT_EQ(root.asValueMap().at("gravityy").getType(), Value::Type::real);
}

TEST_F(PlistTest, MalformedInputGivesNullAndOneLineNamingFileLineAndProblem) {
  std::string deep;
  // The arrays are closed properly, so depth is the only thing wrong with this text.
  for (int i = 0; i < 300; ++i) deep += "<array>";
  for (int i = 0; i < 300; ++i) deep += "</array>";
  struct Case {
    std::string text;
    std::string problem;
  };
  const Case cases[] = {
      {"<plist><dict><key>a</key>", "line 1: "},
      {"not xml at all", "line 1: "},
      {"<?xml version=\"1.0\"?>\n<dict></dict>", "line 2: the root is <dict>, not <plist>"},
      {"", "line 1: No document element found"},
      {plist(""), "line 2: the <plist> is empty"},
      {plist("<dict>\n<key>speed</key>\n</dict>"), "line 4: <key>speed</key> has no value"},
      {plist("<dict>\n<string>a</string>\n</dict>"), "line 4: <string> where a <key> was expected"},
      {plist("<array>\n<integer>12px</integer>\n</array>"), "line 4: '12px' is not an integer"},
      {plist("<array>\n<integer></integer>\n</array>"), "line 4: '' is not an integer"},
      {plist("<array>\n<real>1.5.2</real>\n</array>"), "line 4: '1.5.2' is not a number"},
      {plist("<array>\n<colour>pink</colour>\n</array>"), "line 4: unknown element <colour>"},
      {plist(deep), "nested too deeply"},
  };
  int fileNumber = 0;
  for (const Case& c : cases) {
    LogRecorder log;
    // A file of its own for each case: a refusal already logged for a file is not logged again.
    const std::string file = "particles/bad" + std::to_string(++fileNumber) + ".plist";
    // The name only labels the log line here; the text comes from the string, and no such file is
    // created.
    Value value = PlistReader::readFromString(c.text, file);
    EXPECT_TRUE(value.isNull()) << c.problem;
    ASSERT_EQ(log.lines().size(), 1u) << c.problem;
    EXPECT_NE(log.lines()[0].find(file), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.problem), std::string::npos) << log.lines()[0];
  }

  LogRecorder log;
  EXPECT_TRUE(PlistReader::read("particles/none.plist").isNull());
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(PlistTest, WrittenValuesReadBackTheSameInSortedKeyOrder) {
  ValueMap map;
  // Values that are easily damaged in text: a small exponent, characters that XML must escape,
  // booleans next to numbers and, further down, an empty vector and a number beyond 32 bits.
  map["zeta"] = ValueVector{1, 2.25, -7.0e-5, "a <b> & \"c\"", true, false};
  map["alpha"] = ValueMap{{"nested", ValueVector{}}, {"big", int64_t(1) << 40}};
  map["mid"] = 0.1;
  Value value(map);
  ASSERT_TRUE(PlistWriter::write(value, "sheet.plist"));
  std::string text = fileContent(writable() + "sheet.plist");
  // "zeta" was inserted first, so this order comes from sorting the keys and not from insertion.
  EXPECT_LT(text.find("<key>alpha</key>"), text.find("<key>mid</key>"));
  EXPECT_LT(text.find("<key>mid</key>"), text.find("<key>zeta</key>"));
  EXPECT_EQ(PlistWriter::toString(value), text) << "the same value always gives the same text";
  EXPECT_EQ(PlistReader::read(writable() + "sheet.plist"), value);
}

TEST_F(PlistTest, NullsCannotBeWritten) {
  LogRecorder log;
  // The null sits inside a map, so the writer has to look through the whole tree. The result is
  // empty text, not a partial document.
  EXPECT_EQ(PlistWriter::toString(Value(ValueMap{{"a", Value()}})), "");
  EXPECT_FALSE(PlistWriter::write(Value(), "null.plist"));
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(writable() + "null.plist"));
}

TEST(ValueConversion, ForgivingReadsOfEachType) {
  struct Case {
    Value value;
    bool asBool;
    int asInt;
    double asDouble;
    std::string asString;
  };
  // Reals are cut off towards zero for int (2.75 gives 2), and 1 << 40 is held at the largest int
  // instead of wrapping. Number parsing ignores the blanks in " 42 ", though the string keeps
  // them. "yes" is true as a bool but 0 as a number. Containers and null give false, zero and
  // empty text.
  const Case cases[] = {
      {Value(), false, 0, 0.0, ""},
      {Value(true), true, 1, 1.0, "true"},
      {Value(-3), true, -3, -3.0, "-3"},
      {Value(2.75), true, 2, 2.75, "2.75"},
      {Value(0.1f), true, 0, double(0.1f), "0.10000000149011612"},
      {Value(" 42 "), true, 42, 42.0, " 42 "},
      {Value("12.5"), true, 12, 12.5, "12.5"},
      {Value("yes"), true, 0, 0.0, "yes"},
      {Value("0"), false, 0, 0.0, "0"},
      {Value("pink"), false, 0, 0.0, "pink"},
      {Value(int64_t(1) << 40), true, 2147483647, 1099511627776.0, "1099511627776"},
      {Value(ValueVector{1}), false, 0, 0.0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.asBool(), c.asBool) << c.asString;
    EXPECT_EQ(c.value.asInt(), c.asInt) << c.asString;
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble) << c.asString;
    EXPECT_EQ(c.value.asString(), c.asString);
  }
}

TEST(ValueConversion, ContainersOfTheWrongTypeReadAsEmpty) {
  Value number(5);
  EXPECT_TRUE(number.asValueMap().empty());
  EXPECT_TRUE(number.asValueVector().empty());
  EXPECT_EQ(number.getType(), Value::Type::integer) << "reading does not change the value";
  // Asking for write access does change the value: the 5 is discarded and an empty vector takes
  // its place, so the size afterwards is 1.
  number.mutableValueVector().push_back("now a vector");
  EXPECT_EQ(number.getType(), Value::Type::vector);
  EXPECT_EQ(number.asValueVector().size(), 1u);
}

}  // namespace
}  // namespace whisk::testing
