// The button-clearance rule on a small stage: a child whose spot is under a button moves sideways by the
// least distance, towards the middle first, and never off screen; a bench keeps its spacing; a child
// with nowhere to go stays and says so; a hidden navigation button still counts, a hidden jar does not.
#include "game/framework/ButtonClearance.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/Button.h"
#include "tests/game/support/ScreenTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

class ButtonClearanceTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    runFrames(1);
  }
  // A 100 × 100 button centred on `at`.
  ui::Button* button(const std::string& name, Vec2 at) {
    auto* b = ui::Button::create();
    b->setName(name);
    b->setContentSize({100, 100});
    b->setPosition(at);
    scene->addChild(b);
    return b;
  }
  // A 120 × 200 child standing with its feet (bottom middle) on `at`.
  Node* child(Vec2 at) {
    auto* c = Node::create();
    c->setContentSize({120, 200});
    c->setAnchorPoint({0.5f, 0});
    c->setPosition(at);
    scene->addChild(c);
    return c;
  }
  Scene* scene = nullptr;
};

TEST_F(ButtonClearanceTest, AClearSpotStaysWhereItIs) {
  button("btn_home", {60, 900});
  Node* kid = child({320, 400});
  EXPECT_EQ(ButtonClearance::clearSpot(kid, {320, 400}), Vec2(320, 400));
}

TEST_F(ButtonClearanceTest, ASpotUnderAButtonMovesSidewaysTowardsTheMiddleByTheLeastDistance) {
  button("btn_home", {60, 860});  // 10..110 × 810..910
  Node* kid = child({100, 700});  // 40..160 × 700..900 (+ room for its jump and swing)
  Vec2 spot = ButtonClearance::clearSpot(kid, {100, 700});
  EXPECT_EQ(spot.y, 700) << "sideways only";
  Rect box = ButtonClearance::personBoxAt(kid, spot);
  float swing = box.size.width * ButtonClearance::kSwingRoom;
  EXPECT_GE(box.getMinX() - swing, 110 + ButtonClearance::kMargin) << "clear of the button";
  EXPECT_LT(box.getMinX() - swing, 110 + ButtonClearance::kMargin + ButtonClearance::kStep + 1) << "no further";

  // On the right the middle is to the left.
  button("btn_reset", {580, 860});  // 530..630
  Node* chef = child({560, 700});
  EXPECT_LT(ButtonClearance::clearSpot(chef, {560, 700}).x, 560);
}

TEST_F(ButtonClearanceTest, ABenchKeepsItsOrderAndEvenSpacing) {
  button("btn_more", {60, 860});
  Node* kid = child({0, 0});
  std::vector<Vec2> row = ButtonClearance::clearRow(kid, {{500, 700}, {320, 700}, {140, 700}});
  ASSERT_EQ(row.size(), 3u);
  EXPECT_EQ(row[0].x, 500) << "the clear end stays";
  EXPECT_GT(row[2].x, 140) << "the end under the button moves";
  EXPECT_NEAR(row[0].x - row[1].x, row[1].x - row[2].x, 0.01f);
}

TEST_F(ButtonClearanceTest, WithNowhereClearTheChildStaysAndTheLogSaysSo) {
  for (float x = 50; x < 640; x += 100) button("jar", {x, 800});
  Node* kid = child({320, 700});
  kid->setName("chef");
  std::vector<std::string> lines;
  LogSink previous = setLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(ButtonClearance::clearSpot(kid, {320, 700}), Vec2(320, 700));
  setLogSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no spot clear of the buttons for \"chef\""), std::string::npos) << lines[0];
}

TEST_F(ButtonClearanceTest, AHiddenNavigationButtonCountsAHiddenJarDoesNot) {
  button("btn_next", {320, 860})->setVisible(false);
  button("Vanilla", {320, 500})->setVisible(false);
  std::vector<Rect> boxes = ButtonClearance::buttonBoxes(scene);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].getMidY(), 860);
  button("offScreen", {900, 500});
  EXPECT_EQ(ButtonClearance::buttonBoxes(scene).size(), 1u) << "a button off screen does not count";
}

}  // namespace
}  // namespace frosting::test
