// Scene files: the fixture screen builds every kind with its properties, follows three screen shapes,
// and broken files give null with exactly one line naming the file and the fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/scene2d/Label.h"
#include "engine/scene2d/Sprite.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/studio/AudioComponent.h"
#include "engine/studio/JsonReader.h"
#include "engine/studio/NodeKinds.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/engine/studio/StudioTest.h"

namespace whisk::test {
namespace {

using studio::SceneReader;
using studio::NodeKind;
using studio::NodeKindRow;
using studio::findNodeKind;
using studio::nodeKindName;
using studio::nodeKindRow;
using studio::nodeKinds;

// Builds on StudioTest, whose set-up empties the scene reader's cache, so no test sees a scene
// parsed by an earlier one. It adds a search path for the stored scene files and writes the
// pictures that the scenes name.
class SceneReaderTest : public StudioTest {
 protected:
  // The base set-up has to come first, since it prepares the engine and the scratch folder that
  // putPicture writes to. The sizes given here are read back by the tests: a button without a size
  // of its own should come out as 100 × 50, and a background as 64 × 96. Changing one means
  // changing the matching expectation.
  void SetUp() override {
    StudioTest::SetUp();
    FileUtils::getInstance().addSearchPath(WHISK_TEST_DATA_DIR "/studio/");
    putPicture("pics/bg.png", 64, 96);
    putPicture("pics/btn.png", 100, 50);
    putPicture("pics/btn_p.png", 100, 50);
    putPicture("pics/box.png", 40, 40);
    putPicture("pics/tick.png", 30, 30);
    putPicture("pics/logo.png", 20, 10);
  }

  // EXPECT_TRUE is used because the ASSERT macros return without a value and so do not compile in
  // a function that returns a pointer. Callers therefore get null after a failure and must stop
  // with their own ASSERT_TRUE before they use the root.
  Node* load() {
    Node* root = SceneReader::getInstance().createNode("fixture.csb");
    EXPECT_TRUE(root);
    return root;
  }
};

TEST_F(SceneReaderTest, BuildsEveryKindWithItsProperties) {
  Node* root = load();
  ASSERT_TRUE(root);
  // The streamed part is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(logLines.empty()) << logLines.front();

  auto* bg = dynamic_cast<Sprite*>(root->getChildByName("bg"));
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->getContentSize(), Size(64, 96));
  EXPECT_EQ(bg->getLocalZOrder(), -1);

  // dynamic_cast gives null both when the name is not found and when the node has another class,
  // so the one ASSERT_TRUE below covers a missing node and a wrong kind. The other kinds are
  // checked the same way.
  auto* play = dynamic_cast<ui::Button*>(root->seekByName("btn_play"));
  ASSERT_TRUE(play);
  EXPECT_EQ(play->getTag(), 7);
  EXPECT_EQ(play->getPosition(), Vec2(320, 300));
  EXPECT_FLOAT_EQ(play->getScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(play->getRotation(), 10);
  // The content size is the unscaled one: it stays 100 × 50 although the node is scaled by 1.5 in
  // x.
  EXPECT_EQ(play->getContentSize(), Size(100, 50));
  EXPECT_EQ(play->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_TRUE(play->isTouchEnabled());
  EXPECT_EQ(play->getTitleText(), "Play");
  EXPECT_EQ(play->getPressedFile(), "pics/btn_p.png");
  // Sound takes two lookups by the same name: a child node called "Audio", and on that node a
  // component called "Audio". Code that plays a button's sound depends on both names.
  Node* audioNode = play->getChildByName("Audio");
  ASSERT_TRUE(audioNode);
  auto* audio = dynamic_cast<studio::AudioComponent*>(audioNode->getComponent("Audio"));
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->getFile(), "sound/click.mp3");
  EXPECT_FLOAT_EQ(audio->getVolume(), 0.5f);
  EXPECT_FALSE(audio->isLoop());

  auto* box = dynamic_cast<ui::CheckBox*>(root->seekByName("music"));
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isSelected());

  auto* logo = dynamic_cast<ui::ImageView*>(root->seekByName("logo"));
  ASSERT_TRUE(logo);
  // SetUp draws logo.png as 20 × 10, so 200 × 100 can only come from the scene file: a size given
  // there wins over the picture's own.
  EXPECT_EQ(logo->getContentSize(), Size(200, 100));
  // A hidden node is still built and still found by name.
  EXPECT_FALSE(logo->isVisible());
  EXPECT_EQ(logo->getOpacity(), 200);
  EXPECT_EQ(logo->getColor(), (Color3B{0, 255, 0}));
  EXPECT_FALSE(logo->isTouchEnabled());

  auto* title = dynamic_cast<ui::Text*>(root->seekByName("title"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->getString(), "Frosting Fair");
  EXPECT_FLOAT_EQ(title->getFontSize(), 40);
  ASSERT_TRUE(title->getRenderer());  // drawn by a label, which gives the widget the text's size
  // Only a lower bound, because the exact width depends on the font. The next check compares the
  // widget with its renderer instead of with a number.
  EXPECT_GT(title->getContentSize().width, 100);
  EXPECT_EQ(title->getContentSize(), title->getRenderer()->getContentSize());

  auto* list = dynamic_cast<ui::ScrollView*>(root->seekByName("ScrollView"));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->getDirection(), ui::ScrollView::Direction::horizontal);
  EXPECT_EQ(list->getInnerContainerSize(), Size(1280, 200));
  // Children of a scroll view hang on its inner container and not on the view itself, so that they
  // move with the content. The search by name reaches through that extra level.
  EXPECT_EQ(root->seekByName("item1")->getParent(), list->getInnerContainer());

  Node* part = root->getChildByName("part");
  ASSERT_TRUE(part);
  EXPECT_EQ(part->getPosition(), Vec2(10, 10));
  ASSERT_TRUE(part->getChildByName("inner"));
  // Positions are relative to the parent: "inner" keeps its own (5, 6) and does not become (15,
  // 16) under a part placed at (10, 10).
  EXPECT_EQ(part->getChildByName("inner")->getPosition(), Vec2(5, 6));
}

// The count is read after the first load, which may decode pictures. The two further loads must
// then leave it unchanged, so the comparison does not depend on how many pictures the scene has.
TEST_F(SceneReaderTest, TheParsedFileIsReusedAndNoPictureIsDecodedTwice) {
  ASSERT_TRUE(load());
  size_t decodes = TextureCache::getInstance().getDecodeCount();
  ASSERT_TRUE(load());
  ASSERT_TRUE(load());
  EXPECT_EQ(TextureCache::getInstance().getDecodeCount(), decodes);
}

// One screen shape with the layout it should give. All values but the bar's width and the visible
// area are positions in the root's coordinates, with y growing upwards.
struct ShapeCase {
  Size visible;
  // Lower left corner of the bar. With 10 kept free above it, 960 - 10 - 870 leaves a bar 80 high,
  // and 1138 - 10 - 1048 gives the same 80, so a taller screen moves the bar and does not stretch
  // it.
  Vec2 topBarPosition;
  // The visible width less 20 on both sides: 640 - 40 = 600, and 720 - 40 = 680.
  float topBarWidth;
  // Centre of the box, so half its 40 is added to each margin: x is 640 - 40 - 20 = 580 and y is
  // 20 + 20 = 40, whatever the screen's height.
  Vec2 checkBoxPosition;
  // Half the visible area in both directions, for example 1138 / 2 = 569.
  Vec2 backgroundPosition;
};

// Taking the fixture from SceneReaderTest gives each shape its own SetUp and a newly loaded scene,
// so one shape's layout cannot leak into the next.
class SceneLayoutTest : public SceneReaderTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(SceneLayoutTest, EdgeAndPercentRulesFollowTheVisibleArea) {
  const ShapeCase& c = GetParam();
  Node* root = load();
  ASSERT_TRUE(root);
  // The rules are worked out from the root's size, so it has to be set before doLayout runs; the
  // other way round, the nodes would be placed for the old size.
  root->setContentSize(c.visible);
  ui::Helper::doLayout(root);
  Node* bar = root->getChildByName("top_bar");
  // Positions are compared with a tolerance of 0.01 because margins and percentages go through
  // float arithmetic.
  EXPECT_TRUE(bar->getPosition().fuzzyEquals(c.topBarPosition, 0.01f)) << bar->getPosition().x << "," << bar->getPosition().y;
  EXPECT_FLOAT_EQ(bar->getContentSize().width, c.topBarWidth);
  EXPECT_TRUE(root->getChildByName("music")->getPosition().fuzzyEquals(c.checkBoxPosition, 0.01f));
  EXPECT_TRUE(root->getChildByName("bg")->getPosition().fuzzyEquals(c.backgroundPosition, 0.01f));
  // A node without a rule keeps the position its file gives.
  EXPECT_EQ(root->getChildByName("title")->getPosition(), Vec2(320, 800));
}

// The bar keeps 20 from both sides and 10 from the top; the 40 × 40 check box keeps 40 from the
// right and 20 from the bottom (its anchor is its centre); the background stays centred.
INSTANTIATE_TEST_SUITE_P(Shapes, SceneLayoutTest,
                         ::testing::Values(ShapeCase{{640, 960}, {20, 870}, 600, {580, 40}, {320, 480}},
                                           ShapeCase{{720, 960}, {20, 870}, 680, {660, 40}, {360, 480}},
                                           ShapeCase{{640, 1138}, {20, 1048}, 600, {580, 40}, {320, 569}}));

// A faulty scene text and the words that its log line must contain.
struct BrokenCase {
  const char* text;
  const char* expected;  // part of the one log line
};

class BrokenSceneTest : public SceneReaderTest, public ::testing::WithParamInterface<BrokenCase> {};

// Each case writes its text under the same name, which works because every test starts with an
// emptied scene cache. The exact count matters as much as the words: a fault that also set off
// follow-up messages would fail here.
TEST_P(BrokenSceneTest, GivesNullAndOneClearLine) {
  putText("broken.csb", GetParam().text);
  EXPECT_EQ(SceneReader::getInstance().createNode("broken.csb"), nullptr);
  // An ASSERT, because the lines below index the first entry and must not run on an empty list.
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("broken.csb"), std::string::npos) << logLines[0];
  EXPECT_NE(logLines[0].find(GetParam().expected), std::string::npos) << logLines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"{\"format\": \"whisk-scene\",\n \"version\": 1,\n \"root\": {\"name\": \"r\",}\n}", "broken.csb:3:"},
        BrokenCase{"", "broken.csb:1:1:"},
        BrokenCase{"[1, 2]", "one JSON object"},
        BrokenCase{"{\"format\": \"other\", \"version\": 1, \"root\": {}}", "\"format\" must be \"whisk-scene\""},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 9, \"root\": {}}", "version 9 is not supported"},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1}", "no \"root\""},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"r\", \"children\": [{\"kind\": \"node\"}]}}",
                   "every node needs a \"name\""},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"r\", \"children\": [{\"name\": \"a\", \"kind\": \"blob\"}]}}",
                   "node r/a: unknown kind \"blob\""},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"r\", \"position\": [1]}}",
                   "\"position\" must be an array of two numbers"},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"r\", \"postion\": [1, 2]}}",
                   "unknown key \"postion\""},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"r\", \"opacity\": 300}}",
                   "\"opacity\" must lie in 0..255"},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"b\", \"kind\": \"button\"}}",
                   "a button needs a \"normal\" picture"},
        // Each kind takes its own keys besides the common ones, and names what it cannot do without.
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"s\", \"kind\": \"sprite\", \"picture\": {\"file\": \"a\"}, \"selected\": true}}",
                   "node s: unknown key \"selected\" for a sprite"},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"t\", \"kind\": \"text\", \"title\": {\"text\": \"hi\"}}}",
                   "unknown key \"title\" for a text"},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"c\", \"kind\": \"checkBox\", \"normal\": {\"file\": \"a\"}}}",
                   "a check box needs \"normal\" and \"cross\" pictures"},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"a\", \"kind\": \"armature\", \"file\": \"x.ExportJson\"}}",
                   "an armature needs \"file\" and \"armature\""},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"i\", \"kind\": \"image\"}}",
                   "an image needs a \"picture\""},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"t\", \"kind\": \"text\"}}",
                   "a text node needs \"text\""},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"s\", \"kind\": \"sprite\", \"picture\": {\"file\": \"a\", \"frame\": \"b\"}}}",
                   "exactly one non-empty \"file\" or \"frame\""},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"r\"}, \"timeline\": {\"tracks\": [{\"node\": \"r\", \"property\": \"position\", \"frames\": [{\"frame\": 5, \"value\": [0, 0]}, {\"frame\": 2, \"value\": [1, 1]}]}]}}",
                   "key frame 2 is not after frame 5"},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"r\"}, \"timeline\": {\"animations\": [{\"name\": \"in\", \"start\": 9, \"end\": 3}]}}",
                   "needs 0 <= start <= end"},
        BrokenCase{"{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"r\"}, \"timeline\": {\"tracks\": [{\"node\": \"r\", \"property\": \"scale\", \"frames\": [{\"frame\": 0, \"value\": 1, \"ease\": \"wobbly\"}]}]}}",
                   "unknown ease \"wobbly\""}));

// The kinds' table: one row per kind, found by its name, whose required keys are keys it takes.
TEST_F(SceneReaderTest, EveryKindHasOneRowThatTakesTheKeysItRequires) {
  std::set<std::string> names;
  for (const NodeKindRow& row : nodeKinds()) {
    // insert reports false in second when the name is already in the set, which is how a duplicate
    // row shows up.
    EXPECT_TRUE(names.insert(row.name).second) << row.name << " has two rows";
    // Addresses are compared, not contents: the lookups by name and by kind must both lead to this
    // very row of the table, not to a copy or to another row that looks alike.
    EXPECT_EQ(findNodeKind(row.name), &row);
    EXPECT_EQ(&nodeKindRow(row.kind), &row);
    EXPECT_STREQ(nodeKindName(row.kind), row.name);
    for (const char* key : row.requiredKeys) {
      // The keys are C strings, so one side is made a std::string to compare the text; a plain ==
      // would compare pointers.
      EXPECT_TRUE(std::any_of(row.ownKeys.begin(), row.ownKeys.end(), [&](const char* own) { return key == std::string(own); }))
          << row.name << " requires \"" << key << "\" but does not take it";
    }
    // A kind has wording for a missing key exactly when it requires some key. Without that wording
    // a refused file would be logged with no reason, and wording without a required key could
    // never be used.
    EXPECT_EQ(row.requiredKeys.empty(), std::string(row.missing).empty()) << row.name;
  }
  // This counts on scene being the last enumerator and on the values running from 0 without gaps,
  // so that its value plus one is the number of kinds. A kind added after scene has to take its
  // place here.
  EXPECT_EQ(names.size(), size_t(NodeKind::scene) + 1) << "a kind without a row";
  EXPECT_EQ(findNodeKind("blob"), nullptr);
}

TEST_F(SceneReaderTest, AMissingFileGivesNullAndOneLine) {
  // No file of this name is written by the fixture, so the reader fails before there is any text
  // to parse.
  EXPECT_EQ(SceneReader::getInstance().createNode("nowhere.csb"), nullptr);
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("nowhere.csb"), std::string::npos);
}

// The child "again" names the very file being built. The reader has to notice this on the first
// nested reference, drop that child and still return the outer root, since following the reference
// would never end.
TEST_F(SceneReaderTest, AFileThatNestsItselfIsBuiltOnceWithoutTheNestingNode) {
  putText("loop.csb", "{\"format\": \"whisk-scene\", \"version\": 1, \"root\": {\"name\": \"r\", \"children\": "
                      "[{\"name\": \"again\", \"kind\": \"scene\", \"file\": \"loop.csb\"}]}}");
  Node* root = SceneReader::getInstance().createNode("loop.csb");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->getName(), "r");
  EXPECT_TRUE(root->getChildren().empty());
  EXPECT_TRUE(loggedContaining("contains itself"));
}

// The text is valid, so this fails while building and not while parsing. A child that fails is
// left out of its parent, but a root has no parent to stand in for it, so the whole result is
// null.
TEST_F(SceneReaderTest, ARootThatCannotBeBuiltGivesNull) {
  putText("lone.csb", "{\"format\": \"whisk-scene\", \"version\": 1, \"root\": "
                      "{\"name\": \"fx\", \"kind\": \"particle\", \"file\": \"nowhere.plist\"}}");
  EXPECT_EQ(SceneReader::getInstance().createNode("lone.csb"), nullptr);
  EXPECT_TRUE(loggedContaining("lone.csb: node \"fx\" (particle) could not be built"));
}

// One node that cannot be built is left out with its line; everything around it is built.
struct LeftOutCase {
  const char* node;   // the node left out of broken-parts.csb
  const char* cause;  // part of the line its own loader writes
};

// Runs one case per broken node. All cases load the same broken-parts.csb, so each of them meets
// all the faults and checks only its own.
class LeftOutNodeTest : public SceneReaderTest, public ::testing::WithParamInterface<LeftOutCase> {};

TEST_P(LeftOutNodeTest, IsLoggedWithItsFileAndLeftOutWhileTheRestIsBuilt) {
  const LeftOutCase& c = GetParam();
  Node* root = SceneReader::getInstance().createNode("broken-parts.csb");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->seekByName(c.node), nullptr);
  // Two separate lines are expected: this one says which node of which file is left out, and the
  // one checked next, written by the loader that failed, says why.
  EXPECT_TRUE(loggedContaining(std::string("scene file broken-parts.csb: node \"") + c.node + "\""));
  EXPECT_TRUE(loggedContaining(c.cause)) << c.cause;
  // The two buttons belong to the kept nodes although their picture is missing: that costs a
  // button its look, not its place in the tree.
  for (const char* kept : {"before", "holder", "deep_keep", "btn_sized", "btn_unsized", "part", "inner", "after"}) {
    EXPECT_TRUE(root->seekByName(kept)) << kept;
  }
  // A kept node must also keep its properties, not just its name.
  EXPECT_EQ(root->seekByName("deep_keep")->getPosition(), Vec2(1, 2));
}

// The six nodes cover particles, armatures and nested scenes, with files that are absent, cut
// short or nested in themselves. "sparkles_missing" and "deep_sparkles" share one cause on
// purpose, which the line count in the next test relies on.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LeftOutNodeTest,
    ::testing::Values(LeftOutCase{"sparkles_missing", "'nowhere.plist' not found"},
                      LeftOutCase{"sparkles_cut", "cut.plist"},
                      LeftOutCase{"chef_cut", "armature file cut.ExportJson"},
                      LeftOutCase{"part_missing", "scene file \"gone.csb\" not found"},
                      LeftOutCase{"part_loop", "broken-parts.csb: it contains itself"},
                      LeftOutCase{"deep_sparkles", "'nowhere.plist' not found"}));

// Twelve lines are expected: six for the nodes, five for the causes and one for the buttons'
// picture. Six nodes have only five causes because two of them miss the same particle file. The
// count holds in any test order because EngineTest::SetUp forgets which lines were already logged
// once.
TEST_F(SceneReaderTest, EachLeftOutNodeHasOneLineAndNoOtherLinesAppear) {
  ASSERT_TRUE(SceneReader::getInstance().createNode("broken-parts.csb"));
  int placeLines = 0;
  for (const std::string& line : logLines) {
    if (line.find("could not be built and is left out") != std::string::npos) ++placeLines;
  }
  // The same six nodes as in the table above; a broken node added to the scene file changes the
  // table and both counts.
  EXPECT_EQ(placeLines, 6);
  // Where it was, per node; each cause once, though two nodes share 'nowhere.plist' and the two buttons
  // their missing picture.
  EXPECT_EQ(logLines.size(), 6u + 5 + 1) << ::testing::PrintToString(logLines);
}

TEST_F(SceneReaderTest, AButtonWhosePictureIsMissingKeepsItsSizeAndCanBeTapped) {
  Node* root = SceneReader::getInstance().createNode("broken-parts.csb");
  ASSERT_TRUE(root);
  // Touches reach only the running scene, so the tree has to be attached before the presses below
  // can hit anything.
  scene->addChild(root);
  auto* sized = dynamic_cast<ui::Button*>(root->seekByName("btn_sized"));
  ASSERT_TRUE(sized);
  // With no picture to measure, 120 × 60 can only be the size written in the scene file.
  EXPECT_EQ(sized->getContentSize(), Size(120, 60));
  EXPECT_TRUE(sized->isTouchEnabled());
  std::vector<TouchPhase> seen;
  sized->addTouchEventListener([&](Ref*, TouchPhase phase) { seen.push_back(phase); });
  // The button's centre is (320, 480), so this point lies 50 to the right of it, within the half
  // width of 60. A button that had shrunk to nothing would be missed.
  press({370, 500});  // inside 260..380 × 450..510
  release({370, 500});
  EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::began, TouchPhase::ended}));
  // Without a size in its file there is nothing to keep: the validator asks every button for one.
  EXPECT_EQ(dynamic_cast<ui::Button*>(root->seekByName("btn_unsized"))->getContentSize(), Size(0, 0));
}

// The brackets are balanced, so depth is what the parser meets first. A shallower text of this
// form would be refused as well, for not being an object, which is why the message is checked and
// not only the null.
TEST_F(SceneReaderTest, FilesNestedTooDeepAreRefusedWithoutOverflowingTheStack) {
  // A million levels crashed the recursive JSON parser; a file nesting more than the cap is refused.
  for (int levels : {1'000'000, studio::JsonReader::kMaxNesting + 1}) {
    // Without this the second round could pass on the line logged by the first.
    logLines.clear();
    putText("deep.csb", std::string(size_t(levels), '[') + std::string(size_t(levels), ']'));
    // Both rounds use the same file name, so anything remembered about the first text has to go
    // before the second is read.
    SceneReader::getInstance().purgeCache();
    EXPECT_EQ(SceneReader::getInstance().createNode("deep.csb"), nullptr) << levels;
    EXPECT_TRUE(loggedContaining("more than 200")) << levels;
  }
}

// Loads the dialogs from the asset sources and checks the names that code looks up in them.
// Renaming a node or an animation there makes this test fail.
TEST_F(SceneReaderTest, TheShippedDialogsHaveTheirNodesAndAnimations) {
  FileUtils::getInstance().addSearchPath(WHISK_TEST_DATA_DIR "/../../assets-src/scenes/");
  putPicture("popLayer/popup_bg.png", 52, 36);
  // Plain pictures under the names the dialogs use are enough, because the test looks at nodes and
  // not at drawing. A name missing here would be logged and fail the last check.
  for (const char* name : {"btn_ok", "btn_yes", "btn_no", "btn_close"}) {
    putPicture(std::string("ui/") + name + ".png");
    putPicture(std::string("ui/") + name + "_p.png");
  }
  struct Dialog {
    const char* file;
    std::vector<const char*> buttons;
  };
  // Both dialogs share the text, background, sound and animations, and differ only in their
  // buttons.
  for (const Dialog& d : {Dialog{"popLayer/pop_ok.csb", {"btn_ok", "btn_close"}},
                          Dialog{"popLayer/pop_yesno.csb", {"btn_yes", "btn_no", "btn_close"}}}) {
    Node* root = SceneReader::getInstance().createNode(d.file);
    ASSERT_TRUE(root) << d.file;
    EXPECT_TRUE(dynamic_cast<ui::Text*>(root->seekByName("pop_Text")));
    EXPECT_TRUE(dynamic_cast<ui::Widget*>(root->seekByName("popup_bg")));
    for (const char* button : d.buttons) EXPECT_TRUE(dynamic_cast<ui::Button*>(root->seekByName(button))) << button;
    Node* audio = root->seekByName("showAudio")->getChildByName("Audio");
    ASSERT_TRUE(audio);
    auto* component = dynamic_cast<studio::AudioComponent*>(audio->getComponent("Audio"));
    ASSERT_TRUE(component);
    EXPECT_EQ(component->getFile(), "sound/general/pop_up_open.mp3");
    // The timeline is asked for separately, by the same file name; createNode returns only the
    // tree.
    auto* timeline = SceneReader::getInstance().createTimeline(d.file);
    ASSERT_TRUE(timeline);
    EXPECT_TRUE(timeline->isAnimationInfoExists("in"));
    EXPECT_TRUE(timeline->isAnimationInfoExists("out"));
  }
  // Checked once after both dialogs, so a message from either of them fails the test.
  EXPECT_TRUE(logLines.empty()) << logLines.front();
}

}  // namespace
}  // namespace whisk::test
