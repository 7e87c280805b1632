/*
 * Checks where the "more games" button sits and what a tap on it does. The placement cases call
 * cornerPosition directly with made-up screens, so they need no scene. The other tests put a real
 * button into a running scene, with a scratch asset folder deciding whether its picture exists,
 * and follow a tap through clickCall and the manager to the fake host.
 */
#include "game/platform/SSCMoreGameButton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/director/Director.h"
#include "engine/events/TouchInput.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/platform/SSCMoreGameManager.h"
#include "tests/engine/support/EngineTest.h"
#include "tests/game/platform/FakeHostServices.h"

namespace {

using Screen = SSCMoreGameButton::Screen;

struct PlacementCase {
  // Shown when a case fails. The names hold spaces and commas, which GoogleTest does not accept in
  // test names, so the suite names its cases by index instead.
  const char* name;
  Screen screen;
  bool roomForBanner;
  // For the portrait phone with a banner the scale is 960 × 3 ÷ 1920 = 1.5, so the room is 60 ×
  // 1.5 = 90 and y is 90 + 71 = 161. Without a banner the plain margin gives 10 + 71 = 81 on each
  // kind of screen.
  float expectedY;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

// x is the same everywhere: 640 − 18 − 103 / 2.
constexpr float kCornerX = 570.5f;

class SSCMoreGameButtonPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(SSCMoreGameButtonPlacement, SitsInTheBottomRightCornerAboveTheBannerWhenAsked) {
  const PlacementCase& c = GetParam();
  whisk::Vec2 position = SSCMoreGameButton::cornerPosition(640, c.roomForBanner, c.screen);
  EXPECT_FLOAT_EQ(position.x, kCornerX);
  EXPECT_NEAR(position.y, c.expectedY, 1e-3) << c.name;
}

// visible height × density ÷ frame height scales the banner room; the plain margin is 10.
INSTANTIATE_TEST_SUITE_P(
    Screens, SSCMoreGameButtonPlacement,
    ::testing::Values(PlacementCase{"tablet, banner", {true, false, 960, 2048, 2}, true, 100 * 960 / 1024.0f + 71},
                      PlacementCase{"tablet, no banner", {true, false, 960, 2048, 2}, false, 81},
                      PlacementCase{"landscape phone, banner", {false, true, 640, 1080, 3}, true,
                                    92 * 640 / 360.0f + 71},
                      PlacementCase{"landscape phone, no banner", {false, true, 640, 1080, 3}, false, 81},
                      PlacementCase{"portrait phone, banner", {false, false, 960, 1920, 3}, true, 60 * 1.5f + 71},
                      PlacementCase{"portrait phone, no banner", {false, false, 960, 1920, 3}, false, 81},
                      PlacementCase{"unknown density counts as 1", {false, false, 960, 960, 0}, true, 60 + 71}),
    [](const ::testing::TestParamInfo<PlacementCase>& testCase) { return std::to_string(testCase.index); });

class SSCMoreGameButtonTest : public whisk::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folders.
    root = fs::temp_directory_path() / ("more-games-" + std::to_string(::getpid()));
    fs::create_directories(root / "ui");
    whisk::FileUtils& files = whisk::FileUtils::getInstance();
    // The asset root belongs to the shared FileUtils, so the old one is kept and put back in
    // TearDown before the folder is deleted.
    oldRoot = files.getAssetRoot();
    files.setAssetRoot(root.string());
    scene = whisk::Scene::create();
    whisk::Director::getInstance()->runWithScene(scene);
    runFrames(1);
  }
  void TearDown() override {
    whisk::FileUtils::getInstance().setAssetRoot(oldRoot);
    EngineTest::TearDown();
    std::filesystem::remove_all(root);
  }
  // The content is plain text, not an image: hasPictures answers true with this file, so it does
  // not depend on a decodable picture. Call this before creating the button. The ui folder must
  // already exist, because ofstream does not create folders.
  void providePicture() { std::ofstream(root / "ui" / "btn_more.png") << "picture"; }
  void tap(const whisk::Vec2& at) {
    whisk::TouchInput& touches = whisk::Director::getInstance()->getTouchInput();
    touches.began(1, at);
    touches.ended(1, at);
  }

  std::filesystem::path root;
  std::string oldRoot;
  whisk::Scene* scene = nullptr;
};

TEST_F(SSCMoreGameButtonTest, ShowButtonPlacesItInTheCornerOfItsParentAndTapsCallItsCallBack) {
  providePicture();
  bridges_test::FakeHostServices host;
  // Density 1 with a frame as high as the parent gives a scale of 960 × 1 ÷ 960 = 1, so the banner
  // room is exactly 60.
  host.densityAnswer = 1;
  whisk::Director::getInstance()->setFrameSize({640, 960});
  SSCMoreGameButton* button = SSCMoreGameButton::create(false);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->hasPictures());
  int clicks = 0;
  button->clickCall = [&clicks](SSCMoreGameButton*) {
    ++clicks;
    SSCMoreGameManager::show(MORE_GAME_ANIMATION_STANDARD);
  };
  whisk::Node* parent = whisk::Node::create();
  parent->setContentSize({640, 960});
  scene->addChild(parent);
  button->showButton(parent, false);
  ASSERT_EQ(button->getParent(), parent);
  EXPECT_EQ(button->getLocalZOrder(), 9999);
  EXPECT_FLOAT_EQ(button->getPosition().x, kCornerX);
  EXPECT_FLOAT_EQ(button->getPosition().y, 81);
  runFrames(1);

  // The button is centred here, so this tap hits it and the next one, far to the left, misses. One
  // click and one "moreGames" are expected from the two taps.
  tap({kCornerX, 81});
  tap({100, 500});  // elsewhere on the screen
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"moreGames"}));

  // Shown again (with the banner now): moved, not added twice.
  button->showButton(parent, true);
  EXPECT_EQ(parent->getChildrenCount(), 1u);
  // The banner room replaces the margin of 10, so the button moves up from 81 to 131.
  EXPECT_FLOAT_EQ(button->getPosition().y, 60 + 71);
}

TEST_F(SSCMoreGameButtonTest, WithoutItsPictureTheButtonLetsTapsThrough) {
  SSCMoreGameButton* button = SSCMoreGameButton::create(true);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->hasPictures());
  // With no picture to measure, the button falls back to a fixed size of 90 × 96.
  EXPECT_EQ(button->getContentSize().width, 90);
  EXPECT_EQ(button->getContentSize().height, 96);
  bool clicked = false;
  button->clickCall = [&clicked](SSCMoreGameButton*) { clicked = true; };
  button->setPosition({100, 100});
  scene->addChild(button);
  runFrames(1);
  // The tap lands on the button's own position, so a missing click is not a matter of aim.
  tap({100, 100});
  EXPECT_FALSE(clicked);
}

TEST_F(SSCMoreGameButtonTest, OnlyTheStandardPanelOpens) {
  bridges_test::FakeHostServices host;
  // Neither another animation type nor the standard one with extra parameters reaches the host.
  // The plain standard call below does, which shows the host was listening.
  SSCMoreGameManager::show(static_cast<MoreGameAnimationType>(1));
  SSCMoreGameManager::show(MORE_GAME_ANIMATION_STANDARD, {{"url", "somewhere"}});
  EXPECT_TRUE(host.calls.empty());
  SSCMoreGameManager::show(MORE_GAME_ANIMATION_STANDARD);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"moreGames"}));
}

}  // namespace
