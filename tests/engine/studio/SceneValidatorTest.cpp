// The build-time check: a good tree passes; each missing file or name is reported with file and node.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/resources/TestSupport.h"
#include "tools/scenes/SceneValidator.h"

namespace whisk::test {
namespace {

// A scene with one reference of each sort that the validator follows: a picture, a sprite frame, a
// sound, a particle file, an armature with its movement, and a timeline track. The button's size
// of 4 × 2 has to match the header that SetUp writes for btn.png.
constexpr const char* kScene = R"({"format": "whisk-scene", "version": 1, "root": {"name": "root", "children": [
  {"kind": "sprite", "name": "bg", "picture": {"file": "bg.png"}},
  {"kind": "image", "name": "icon", "picture": {"frame": "icon.png"}},
  {"kind": "button", "name": "btn", "size": [4, 2], "normal": {"file": "btn.png"}, "children": [
    {"name": "Audio", "audio": {"file": "click.mp3"}}]},
  {"kind": "particle", "name": "sparkles", "file": "sparkle.plist"},
  {"kind": "armature", "name": "girl", "file": "girl.ExportJson", "armature": "girl", "movement": "3"}
]}, "timeline": {"tracks": [{"node": "bg", "property": "opacity", "frames": [{"frame": 0, "value": 0}]}]}})";

// The armature name "girl" and the movement "3" are what the scene asks for, so renaming either
// here breaks the good tree.
constexpr const char* kArmature = R"({"format": "whisk-armature", "version": 1, "armatures": [{"name": "girl",
  "bones": [{"name": "body", "displays": ["body.png"]}],
  "movements": [{"name": "3", "duration": 5}]}]})";

// The frame's own dictionary is empty because only its name is looked up.
constexpr const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict><key>icon.png</key><dict></dict></dict></dict></plist>)";

class SceneValidatorTest : public ::testing::Test {
 protected:
  // Writes a complete, valid tree; the tests then spoil one thing at a time. A single "x" is
  // enough for files that only have to exist, whereas btn.png needs a header from which a size can
  // be read.
  void SetUp() override {
    for (const char* name : {"bg.png", "click.mp3", "sparkle.plist", "body.png"}) put(name, "x");
    put("btn.png", pngHeader(4, 2));
    put("sheet.plist", kSheet);
    put("screen.csb", kScene);
    put("girl.ExportJson", kArmature);
  }
  // The start of a PNG of that size: all the validator reads of a button's picture.
  static std::string pngHeader(uint8_t width, uint8_t height) {
    // PNG stores width and height as four bytes each, highest first. Three zero bytes and one
    // value byte therefore cover sizes up to 255.
    const std::string zeros(3, '\0');
    // The length of 16 must be given because the text contains zero bytes, at which a plain C
    // string would end. It is made up of 8 bytes of signature, 4 of chunk length and 4 of chunk
    // name.
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0d" "IHDR", 16) + zeros + char(width) + zeros + char(height);
  }
  void put(const std::string& name, const std::string& text) { whisk::testing::putFile(scratch / name, text); }
  // A new validator per call, so it sees the files as they are now.
  std::vector<std::string> validate() { return tools::SceneValidator(scratch.path()).validateTree(); }

  whisk::testing::ScratchDirectory scratch;
};

TEST_F(SceneValidatorTest, AGoodTreePasses) {
  auto problems = validate();
  EXPECT_TRUE(problems.empty()) << problems.front();
}

struct MissingCase {
  const char* remove;
  const char* expected;
};

class SceneValidatorMissingTest : public SceneValidatorTest, public ::testing::WithParamInterface<MissingCase> {};

// Removing one file may cause several problems, so the expected text only has to be among them.
TEST_P(SceneValidatorMissingTest, NamesTheFileAndTheNode) {
  std::filesystem::remove(scratch / GetParam().remove);
  auto problems = validate();
  ASSERT_FALSE(problems.empty());
  bool found = std::any_of(problems.begin(), problems.end(),
                           [](const std::string& p) { return p.find(GetParam().expected) != std::string::npos; });
  EXPECT_TRUE(found) << problems.front();
}

// A missing display is reported against girl.ExportJson, since that file names it and not the
// scene.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneValidatorMissingTest,
    ::testing::Values(MissingCase{"bg.png", "screen.csb: node root/bg: picture file \"bg.png\" is missing"},
                      MissingCase{"sheet.plist", "screen.csb: node root/icon: sprite frame \"icon.png\" is in no sprite sheet"},
                      MissingCase{"click.mp3", "screen.csb: node root/btn/Audio: sound \"click.mp3\" is missing"},
                      MissingCase{"sparkle.plist", "node root/sparkles: particle file \"sparkle.plist\" is missing"},
                      MissingCase{"girl.ExportJson", "node root/girl: armature file \"girl.ExportJson\" is missing"},
                      MissingCase{"body.png", "girl.ExportJson: armature \"girl\" bone \"body\": display \"body.png\""}));

// The rest of the tree stays valid, so the single problem comes from b.csb, which the second round
// overwrites. There a height of 3 meets a picture 2 high.
TEST_F(SceneValidatorTest, AButtonNeedsItsPicturesSize) {
  for (auto [text, expected] : {std::pair{"", "node root/b: a button needs a \"size\""},
                                std::pair{"\"size\": [4, 3], ", "node root/b: the button's \"size\" is not its picture's (4 x 2)"}}) {
    put("b.csb", std::string(R"({"format": "whisk-scene", "version": 1, "root": {"name": "root", "children": [
      {"kind": "button", "name": "b", )") + text + R"("normal": {"file": "btn.png"}}]}})");
    auto problems = validate();
    ASSERT_EQ(problems.size(), 1u) << expected;
    EXPECT_NE(problems[0].find(expected), std::string::npos) << problems[0];
  }
}

TEST_F(SceneValidatorTest, TracksOfUnknownNodesAndMissingMovementsAreReported) {
  std::string scene = kScene;
  // The 12 is the length of the text searched for, as is the 15 below. Should kScene change so
  // that it is not found, replace throws.
  scene.replace(scene.find("\"node\": \"bg\""), 12, "\"node\": \"bq\"");
  scene.replace(scene.find("\"movement\": \"3\""), 15, "\"movement\": \"9\"");
  put("screen.csb", scene);
  auto problems = validate();
  // The order is fixed too: nodes are reported before the timeline.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("armature \"girl\" has no movement \"9\""), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("timeline track \"bq\" opacity: no node has that name"), std::string::npos) << problems[1];
}

TEST_F(SceneValidatorTest, ABrokenFileIsReportedWithItsLine) {
  put("broken.csb", "{\n\"format\": \"whisk-scene\",\n oops\n}");
  auto problems = validate();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind("broken.csb:3:", 0), 0u) << problems[0];
}

}  // namespace
}  // namespace whisk::test
