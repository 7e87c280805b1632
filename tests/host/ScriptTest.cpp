// The automation language's parser: what each step reads, and bad lines named by their number.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/host/automation/Script.h"

namespace whisk {
namespace {

using Kind = ScriptStep::Kind;

TEST(ScriptTest, ReadsEveryStepWithItsArguments) {
  Script script;
  ScriptError error;
  ASSERT_TRUE(script.parse("# a comment\n"
                           "\n"
                           "wait 1.5\n"
                           "until-scene HomeLayer\n"
                           "until-scene HomeLayer 3\n"
                           "tap btn_play\n"
                           "tap 100 200.5\n"
                           "press cup\n"
                           "move 10 20 0.25\n"
                           "release\n"
                           "drag sugar to bowl 0.8\n"
                           "drag 1 2 to 3 4\n"
                           "pinch 320 480 1.5 -30\n"
                           "tilt 0.1 -0.2 -0.9\n"
                           "photo /tmp/a face.png\n"
                           "permission deny\n"
                           "ad expanded\n"
                           "expect-node btn_next hidden\n"
                           "expect-log was not  granted\n"
                           "size 768x1024\n"
                           "frames 3\n"
                           "expect-effects 0 sound/Voice Over/eat or serve_01.mp3\n",
                           error))
      << error.line << ": " << error.message;
  const auto& s = script.steps();
  ASSERT_EQ(s.size(), 20u);
  EXPECT_EQ(s[0].kind, Kind::wait);
  EXPECT_EQ(s[0].line, 3);
  EXPECT_DOUBLE_EQ(*s[0].seconds, 1.5);
  EXPECT_FALSE(s[1].seconds.has_value());
  EXPECT_EQ(s[2].text, "HomeLayer");
  EXPECT_DOUBLE_EQ(*s[2].seconds, 3);
  EXPECT_EQ(s[3].from.name, "btn_play");
  EXPECT_TRUE(s[4].from.name.empty());
  EXPECT_FLOAT_EQ(s[4].from.point.y, 200.5f);
  EXPECT_FLOAT_EQ(s[6].from.point.x, 10);
  EXPECT_DOUBLE_EQ(*s[6].seconds, 0.25);
  EXPECT_EQ(s[8].from.name, "sugar");
  EXPECT_EQ(s[8].to.name, "bowl");
  EXPECT_DOUBLE_EQ(*s[8].seconds, 0.8);
  EXPECT_FLOAT_EQ(s[9].to.point.x, 3);
  EXPECT_FALSE(s[9].seconds.has_value());
  EXPECT_DOUBLE_EQ(s[10].x, 1.5);
  EXPECT_DOUBLE_EQ(s[10].y, -30);
  EXPECT_DOUBLE_EQ(s[11].z, -0.9);
  EXPECT_EQ(s[12].text, "/tmp/a face.png");
  EXPECT_FALSE(s[13].flag);
  EXPECT_EQ(s[14].text, "expanded");
  EXPECT_TRUE(s[15].hasFlag);
  EXPECT_FALSE(s[15].flag);
  EXPECT_EQ(s[16].text, "was not  granted");
  EXPECT_EQ(s[17].width, 768);
  EXPECT_EQ(s[17].height, 1024);
  EXPECT_EQ(s[18].count, 3);
}

struct BadLine {
  const char* text;
  int line;
  const char* message;
};

class ScriptBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptBadLineTest, NamesTheLineAndTheProblem) {
  Script script;
  ScriptError error;
  EXPECT_FALSE(script.parse(GetParam().text, error));
  EXPECT_EQ(error.line, GetParam().line);
  EXPECT_NE(error.message.find(GetParam().message), std::string::npos) << error.message;
  EXPECT_TRUE(script.steps().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptBadLineTest,
    ::testing::Values(BadLine{"wait 1\njump 3\n", 2, "unknown step 'jump'"},
                      BadLine{"wait soon", 1, "not a number"},
                      BadLine{"wait -1", 1, "must not be negative"},
                      // Numbers no frame count or point can hold were once read as zero frames.
                      BadLine{"wait 0.5\nwait nan", 2, "out of range"},
                      BadLine{"wait inf", 1, "out of range"},
                      BadLine{"wait 1e10", 1, "out of range"},
                      BadLine{"frames 1e10", 1, "out of range"},
                      BadLine{"tap 1e40 10", 1, "out of range"},
                      BadLine{"tap", 1, "missing a node name"},
                      BadLine{"tap 10", 1, "missing Y"},
                      BadLine{"drag a b", 1, "expected 'to'"},
                      BadLine{"tap a b", 1, "unexpected 'b'"},
                      BadLine{"# ok\n\npinch 1 2 0 30", 3, "SCALE must be above 0"},
                      BadLine{"permission maybe", 1, "grant or deny"},
                      BadLine{"ad shown", 1, "loaded, failed, expanded or collapsed"},
                      BadLine{"shot a/b", 1, "cannot hold '/'"},
                      BadLine{"frames 2.5", 1, "whole number"},
                      BadLine{"size 640", 1, "WxH"},
                      BadLine{"photo", 1, "missing FILE"},
                      BadLine{"expect-node x shown", 1, "visible or hidden"},
                      BadLine{"tap \"PNG/rainbow cupcake", 1, "unclosed quote"},
                      BadLine{"drag \"a b\" c", 1, "expected 'to'"}));

// Strip items are named by their picture paths, some of which hold a space: such a name is quoted.
TEST(ScriptTest, AQuotedNameMayHoldSpaces) {
  Script script;
  ScriptError error;
  ASSERT_TRUE(script.parse("drag \"PNG/rainbow cupcake/1/red0.png\" to bowl\n"
                           "tap \"one  two\"\n"
                           "expect-node \"PNG/rainbow cupcake/2/Piping-bag_red.png\" visible\n"
                           "tap \"x\"\n"
                           "move \"a b\" 0.5\n",
                           error))
      << error.message;
  ASSERT_EQ(script.steps().size(), 5u);
  EXPECT_EQ(script.steps()[4].from.name, "a b");
  EXPECT_EQ(script.steps()[4].seconds, 0.5);
  EXPECT_EQ(script.steps()[0].from.name, "PNG/rainbow cupcake/1/red0.png");
  EXPECT_EQ(script.steps()[0].to.name, "bowl");
  EXPECT_EQ(script.steps()[1].from.name, "one two");  // words are rejoined with one space
  EXPECT_EQ(script.steps()[2].text, "PNG/rainbow cupcake/2/Piping-bag_red.png");
  EXPECT_TRUE(script.steps()[2].flag);
  EXPECT_EQ(script.steps()[3].from.name, "x");
}

// Included scripts, written into a fresh folder: a main script, one in a sub-folder that includes its
// neighbour, and a few broken ones.
class ScriptIncludeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("whisk-script-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder / "steps");
    write("steps/to-home.steps", "# the way in\nuntil-scene HomeLayer\ninclude wait.steps\n");
    write("steps/wait.steps", "wait 3\n");
    write("steps/bad.steps", "wait 1\nwait soon\n");
    write("steps/self.steps", "include self.steps\n");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  bool load(const std::string& text) {
    write("main.script", text);
    return script.load((folder / "main.script").string(), error);
  }

  std::filesystem::path folder;
  Script script;
  ScriptError error;
};

TEST_F(ScriptIncludeTest, IncludedStepsStandInPlaceAndKnowTheirFileAndLine) {
  ASSERT_TRUE(load("tap a\ninclude steps/to-home.steps\ntap b\n")) << error.message;
  const auto& s = script.steps();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].kind, Kind::tap);
  EXPECT_EQ(s[0].file, "");
  EXPECT_EQ(s[1].kind, Kind::untilScene);
  EXPECT_EQ(s[1].file, "to-home.steps");
  EXPECT_EQ(s[1].line, 2);
  EXPECT_EQ(s[2].kind, Kind::wait);  // included from the included script's own folder
  EXPECT_EQ(s[2].file, "wait.steps");
  EXPECT_EQ(s[3].kind, Kind::tap);
  EXPECT_EQ(s[3].line, 3);
}

TEST_F(ScriptIncludeTest, ABadIncludeNamesTheFileAndLineAndKeepsNoSteps) {
  struct Case {
    const char* text;
    const char* file;
    int line;
    const char* message;
  } cases[] = {
      {"wait 1\ninclude steps/bad.steps\n", "bad.steps", 2, "not a number"},
      {"include steps/missing.steps\n", "", 1, "cannot read the included script"},
      {"include\n", "", 1, "include takes a script file"},
      {"include steps/self.steps\n", "self.steps", 1, "nest deeper than 8"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(load(c.text)) << c.text;
    EXPECT_EQ(error.file, c.file) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    EXPECT_TRUE(script.steps().empty()) << c.text;
  }
}

}  // namespace
}  // namespace whisk
