// The automation language's parser: each step's line as a table of (line, kind, fields read), every row
// of the steps' table covered, and bad lines named by their number.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/host/automation/Script.h"
#include "engine/host/automation/ScriptSteps.h"

namespace whisk {
namespace {

using Kind = ScriptStep::Kind;

// Every field a step read, in a fixed order, leaving out what it left at its default: a case names the
// whole result, so a step that reads one field too many fails as surely as one that reads too few.
std::string fieldsOf(const ScriptStep& step) {
  // The stream's default format writes 3.0 as "3" and rounds to six digits, so the cases can spell
  // numbers as the script does.
  std::ostringstream out;
  // Writes a bare name, a bare point, or a name followed by its offset: "cupdec +80 -40" becomes
  // "from=cupdec from+80,-40". A point or offset of 0,0 is not written.
  auto target = [&](const char* label, const ScriptTarget& t) {
    if (!t.name.empty()) out << label << "=" << t.name << " ";
    if (!t.name.empty() && (t.point.x != 0 || t.point.y != 0)) out << label << "+" << t.point.x << "," << t.point.y << " ";
    else if (t.point.x != 0 || t.point.y != 0) out << label << "=" << t.point.x << "," << t.point.y << " ";
  };
  target("from", step.from);
  target("to", step.to);
  // seconds is optional, so even a given 0 would be written. The numbers below are compared with
  // their default instead, so "expect-effects 0 ..." shows no count; for x, y and z one non-zero
  // value is enough to write all three.
  if (step.seconds) out << "seconds=" << *step.seconds << " ";
  if (step.x != 0 || step.y != 0 || step.z != 0) out << "xyz=" << step.x << "," << step.y << "," << step.z << " ";
  if (!step.text.empty()) out << "text=" << step.text << " ";
  if (step.count != 0) out << "count=" << step.count << " ";
  if (step.width != 0 || step.height != 0) out << "size=" << step.width << "x" << step.height << " ";
  // hasFlag tells "hidden" (shown=0) from a line that says nothing about visibility. A step that
  // sets flag alone, such as "permission grant", shows as flag=1, and "permission deny" shows
  // neither.
  if (step.hasFlag) out << "shown=" << step.flag << " ";
  else if (step.flag) out << "flag=1 ";
  std::string fields = out.str();
  // Drops the space after the last field. The check is needed because pop_back on an empty string
  // is undefined, and steps like "release" read no fields.
  if (!fields.empty()) fields.pop_back();
  return fields;
}

struct StepCase {
  const char* line;
  Kind kind;
  const char* fields;  // fieldsOf the parsed step
};

// Several rows share a kind to cover its other forms: optional seconds, a point in place of a
// name, or a signed offset after a name. The expected fields stand in the order fieldsOf writes
// them, not the order of the line, so "until-scene HomeLayer 3" gives seconds before text. Spacing
// counts too: "tap" ignores extra spaces, while "expect-log" keeps the double space in its text.
const StepCase kStepCases[] = {
    {"wait 1.5", Kind::wait, "seconds=1.5"},
    {"frames 3", Kind::frames, "count=3"},
    {"until-scene HomeLayer", Kind::untilScene, "text=HomeLayer"},
    {"until-scene HomeLayer 3", Kind::untilScene, "seconds=3 text=HomeLayer"},
    {"expect-scene ChooseCup", Kind::expectScene, "text=ChooseCup"},
    {"tap btn_play", Kind::tap, "from=btn_play"},
    {"tap 100 200.5", Kind::tap, "from=100,200.5"},
    {"press cup", Kind::press, "from=cup"},
    {"move 10 20 0.25", Kind::move, "from=10,20 seconds=0.25"},
    {"move 10 20", Kind::move, "from=10,20"},
    {"move bowl 0.5", Kind::move, "from=bowl seconds=0.5"},
    {"move cupdec +80 -40 0.5", Kind::move, "from=cupdec from+80,-40 seconds=0.5"},
    {"drag sugar -5 +0 to bowl", Kind::drag, "from=sugar from+-5,0 to=bowl"},
    {"release", Kind::release, ""},
    {"drag sugar to bowl 0.8", Kind::drag, "from=sugar to=bowl seconds=0.8"},
    {"drag 1 2 to 3 4", Kind::drag, "from=1,2 to=3,4"},
    {"drag sugar to 3 4", Kind::drag, "from=sugar to=3,4"},
    {"pinch 320 480 1.5 -30", Kind::pinch, "from=320,480 xyz=1.5,-30,0"},
    {"pinch 320 480 0.5 0 1", Kind::pinch, "from=320,480 seconds=1 xyz=0.5,0,0"},
    {"tilt 0.1 -0.2 -0.9", Kind::tilt, "xyz=0.1,-0.2,-0.9"},
    {"back", Kind::back, ""},
    {"background", Kind::background, ""},
    {"foreground", Kind::foreground, ""},
    {"quit", Kind::quit, ""},
    {"shot home", Kind::shot, "text=home"},
    {"photo /tmp/a face.png", Kind::photo, "text=/tmp/a face.png"},
    {"permission grant", Kind::permission, "text=grant flag=1"},
    {"permission deny", Kind::permission, "text=deny"},
    {"ad expanded", Kind::ad, "text=expanded"},
    {"camera busy", Kind::camera, "text=busy"},
    {"expect-node btn_next", Kind::expectNode, "text=btn_next"},
    {"expect-node btn_next hidden", Kind::expectNode, "text=btn_next shown=0"},
    {"expect-node btn_next visible", Kind::expectNode, "text=btn_next shown=1"},
    {"expect-log was not  granted", Kind::expectLog, "text=was not  granted"},
    {"size 768x1024", Kind::size, "size=768x1024"},
    {"expect-effects 0 sound/Voice Over/eat or serve_01.mp3", Kind::expectEffects,
     "text=sound/Voice Over/eat or serve_01.mp3"},
    {"expect-effects 2 sound/ding.mp3", Kind::expectEffects, "text=sound/ding.mp3 count=2"},
    {"  tap   spaced  ", Kind::tap, "from=spaced"},
};

class ScriptStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(ScriptStepTest, ReadsItsArgumentsAndNothingElse) {
  Script script;
  ScriptError error;
  ASSERT_TRUE(script.parse(GetParam().line, error)) << error.message;
  // Stops the test here, since the lines below index the first step.
  ASSERT_EQ(script.steps().size(), 1u);
  EXPECT_EQ(script.steps()[0].kind, GetParam().kind);
  EXPECT_EQ(fieldsOf(script.steps()[0]), GetParam().fields);
}

// Makes a separate test of each row, so one failing line does not hide the others.
INSTANTIATE_TEST_SUITE_P(Lines, ScriptStepTest, ::testing::ValuesIn(kStepCases));

// A new row of the steps' table comes with a case above and a line in docs/automation.md.
TEST(ScriptTest, EveryStepOfTheTableHasACaseAndADocLine) {
  std::ifstream docsFile(std::string(WHISK_HOST_TEST_DATA_DIR) + "/../../../docs/automation.md");
  std::stringstream docs;
  docs << docsFile.rdbuf();
  // A file that could not be opened reads as empty text; stopping here avoids a failure for each
  // word below.
  ASSERT_FALSE(docs.str().empty());
  std::set<Kind> kinds;
  // The row is taken by reference because findScriptStep is checked by address: it must return the
  // table's own row, which a copy would not match.
  for (const StepRow& row : scriptSteps()) {
    // Kinds must be unique because the case check below matches by kind alone; with a shared kind,
    // one row's case would also count for the other.
    EXPECT_TRUE(kinds.insert(row.kind).second) << row.word << " shares its kind with another row";
    EXPECT_EQ(findScriptStep(row.word), &row);
    EXPECT_TRUE(std::any_of(std::begin(kStepCases), std::end(kStepCases),
                            [&](const StepCase& c) { return c.kind == row.kind; }))
        << "no case reads '" << row.word << "'";
    // Looks for the word at the start of a table cell. The closing backtick is not part of the
    // search, so the cell may go on with arguments.
    EXPECT_NE(docs.str().find(std::string("| `") + row.word), std::string::npos)
        << "docs/automation.md has no line for '" << row.word << "'";
  }
  EXPECT_EQ(findScriptStep("jump"), nullptr);
}

// The text has five lines, of which 1, 2 and 4 make no step, so the two steps carry the numbers 3
// and 5 and not 1 and 2.
TEST(ScriptTest, CommentsAndBlankLinesCountInTheLineNumbers) {
  Script script;
  ScriptError error;
  ASSERT_TRUE(script.parse("# a comment\n\nwait 1\n  # indented comment\ntap a\n", error)) << error.message;
  ASSERT_EQ(script.steps().size(), 2u);
  EXPECT_EQ(script.steps()[0].line, 3);
  EXPECT_EQ(script.steps()[1].line, 5);
}

struct BadLine {
  const char* text;
  int line;
  // A part of the expected message, searched for within the whole one.
  const char* message;
};

class ScriptBadLineTest : public ::testing::TestWithParam<BadLine> {};

// A failed parse must also drop the steps read before the bad line: "wait 1" followed by "jump 3"
// leaves none.
TEST_P(ScriptBadLineTest, NamesTheLineAndTheProblem) {
  Script script;
  ScriptError error;
  EXPECT_FALSE(script.parse(GetParam().text, error));
  EXPECT_EQ(error.line, GetParam().line);
  EXPECT_NE(error.message.find(GetParam().message), std::string::npos) << error.message;
  EXPECT_TRUE(script.steps().empty());
}

// The rows fix how a line is split as well as which values are refused. "tap 10" is taken as the
// start of a point and asks for Y, not as a node named 10; in "tap a b" the word left over is an
// error; and in the quoted drag, "a b" counts as one name, so c stands where 'to' is expected.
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
                      BadLine{"expect-effects 1.5 sound/ding.mp3", 1, "whole number, 0 or more"},
                      BadLine{"expect-effects -1 sound/ding.mp3", 1, "whole number, 0 or more"},
                      BadLine{"expect-effects 2", 1, "missing PATH"},
                      BadLine{"camera broken", 1, "present, absent, busy or refused"},
                      BadLine{"tap \"PNG/rainbow cupcake", 1, "unclosed quote"},
                      BadLine{"drag \"a b\" c", 1, "expected 'to'"},
                      // An offset's second number without its sign would read as SECONDS.
                      BadLine{"move cupdec +5 0.5", 1, "two signed numbers"},
                      BadLine{"move cupdec +x -1", 1, "DX is not a number"}));

// Strip items are named by their picture paths, some of which hold a space: such a name is quoted.
TEST(ScriptTest, AQuotedNameMayHoldSpaces) {
  Script script;
  ScriptError error;
  // Quotes are tried in both places of use, targets and the node text of expect-node, and around a
  // single word, where one word both opens and closes the quote. In the last line the number after
  // the closing quote must still be read as seconds.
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
    // The process id and the test's name keep runs at the same time, and the tests of one run, out
    // of each other's folders.
    folder = std::filesystem::temp_directory_path() /
             ("whisk-script-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder / "steps");
    write("steps/to-home.steps", "# the way in\nuntil-scene HomeLayer\ninclude wait.steps\n");
    write("steps/wait.steps", "wait 3\n");
    write("steps/bad.steps", "wait 1\nwait soon\n");
    // Includes itself without end, so only the limit on nesting can stop it.
    write("steps/self.steps", "include self.steps\n");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // The temporary stream closes at the end of the statement, so the file is complete before load
  // reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  // Replaces main.script and loads it through the file system, since includes need a folder to
  // start from. Script and error are the fixture's own and are used again by the next call in the
  // same test.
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

// The error points to where the problem is. A bad step is reported inside the included file, while
// an include that names no file or an unreadable one is reported at its own line in the main
// script, with an empty file name.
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
  // The cases share one script and one error, so a load must also clear what the last one left:
  // the first case sets the file to bad.steps and the second expects it empty.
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
