// People stand clear of buttons: every built screen is played at the phone, tall-phone and tablet frame
// sizes until its people have walked in (on a step screen the customer too), and then, over a second of
// their idling and jumping, the box of every child on screen is intersected with the box of every button
// a finger can press there. A child under a button hides its face, and a tap on the face would press the
// button instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "engine/studio/Armature.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "game/app/FoodData.h"
#include "game/framework/CocosHelper.h"
#include "game/platform/FilePathUtil.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/screens/EatLayer.h"
#include "game/screens/GamePeopleLayer.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

struct Frame {
  float width, height;
};
const Frame kFrames[] = {{640, 960}, {1080, 1920}, {768, 1024}, {1536, 2048}, {720, 1600}};

struct ScreenCase {
  const char* name;
  float settleSeconds;  // until everyone has walked in
  bool rainbow = false;  // on the rainbow road
};
const ScreenCase kScreens[] = {{"HomeLayer", 4},  {"ChoosePeople", 3.5f}, {"SelectPage", 3},
                               {"ChooseLayer", 4}, {"AddIngredients", 3}, {"MixLayer", 3},
                               {"ChooseCup", 3.5f}, {"BakeLayer", 3},     {"AddCreamLayer", 3},
                               {"EatLayer", 3},    {"ServeLayer", 3.5f}, {"DecorationLayer", 5},
                               {"ChooseRainbowFlavors", 3, true}, {"RainbowChooseCup", 3.5f, true},
                               {"BakeRainbowLayer", 3, true}};

constexpr float kGrowingButton = 20;
constexpr float kEdgeSlack = 6;  // an idling hand may swing a few units past where it was measured  // design units wide, at most
constexpr float kButtonGap = 0;  // the discs of two buttons' boxes may not overlap (their pictures keep a margin)

bool shown(const Node* node) {
  for (const Node* n = node; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

Rect toWorld(const Node* node, Rect box) {
  const Node* parent = node->getParent();
  if (!parent) return box;
  Vec2 a = parent->convertToWorldSpace(box.origin), b = parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool meet(const Rect& a, const Rect& b) {
  return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
         b.getMinY() < a.getMaxY();
}

struct Boxed {
  std::string name;
  Rect box;
};

class PeopleClearOfButtonsTest : public HomeFlowTest,
                                 public ::testing::WithParamInterface<std::tuple<ScreenCase, Frame>> {
 protected:
  void TearDown() override {
    FoodData::resetToDefaults();
    EatLayer::isFirstEat = true;
    HomeFlowTest::TearDown();
  }

  // A strawberry cupcake on its way, as the player would have made it up to any step; on a step the
  // customer comes in too (with the first success), and everyone has stopped walking.
  void showScreen(const ScreenCase& which, const Frame& frame) {
    if (GamePeopleLayer* people = openScreen(which, frame)) {
      people->happyAnimal();
      runSeconds(1.2f);
    }
  }

  // The screen with its chef in, and its chef overlay (null on a screen without one). `everyFewFrames`
  // is called every third frame while they walk in.
  GamePeopleLayer* openScreen(const ScreenCase& which, const Frame& frame,
                              const std::function<void(int)>& everyFewFrames = nullptr) {
    setFrame(frame.width, frame.height);
    FoodData::resetToDefaults();
    FoodData::setCakeType(which.rainbow ? CUPCAKE_RAINBOW : CUPCAKE_NORMAL);
    FoodData::setFlavor("Strawberry");
    if (which.rainbow) {
      FoodData::saveRainbowFlavorIndex({3, 5});
      FoodData::saveCupIndexs({2, 7, 11, 14});
      FoodData::saveRainbowCupcakes({{{"red", 0.5f}, {"blue", 1.0f}}, {{"yellow", 1.0f}}, {{"green", 1.0f}},
                                     {{"purple", 1.0f}}});
    } else {
      FoodData::saveCupIndexs({0, 1, 2, 3, 1, 0});
    }
    FoodData::saveDecorationCupindex(2);
    host.assetFiles = 15;
    FilePathUtil::clearCache();
    EatLayer::isFirstEat = false;  // the eating and serving screens set up without the rating question
    SceneFlow::runFirst(which.name);
    if (everyFewFrames) {
      for (int frames = 0; frames < 60 * which.settleSeconds; frames += 3) {
        everyFewFrames(frames);
        runFrames(3);
      }
    } else {
      runSeconds(which.settleSeconds);
    }
    // The customer comes with the first success of a step.
    Scene* scene = Director::getInstance()->getRunningScene();
    GamePeopleLayer* people = nullptr;
    CocosHelper::visitAllNode(scene, [&](Node* n) {
      if (auto* layer = dynamic_cast<GamePeopleLayer*>(n)) people = layer;
    });
    return people;
  }

  // The children on screen: every shown armature, and the home screen's chef, a picture.
  std::vector<Boxed> people() {
    std::vector<Boxed> found;
    CocosHelper::visitAllNode(Director::getInstance()->getRunningScene(), [&](Node* n) {
      if (!shown(n)) return;
      if (auto* armature = dynamic_cast<studio::Armature*>(n)) {
        found.push_back({armature->getName(), toWorld(armature, armature->getBoundingBox())});
      } else if (n->getName() == "girl") {
        found.push_back({n->getName(), toWorld(n, n->getBoundingBox())});
      }
    });
    return found;
  }

  // What a finger can press: shown buttons and check boxes, the more-games button, and the navigation
  // buttons, which come and go during a step and so count while hidden.
  std::vector<Boxed> buttons() {
    std::vector<Boxed> found;
    const Rect screen(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
    CocosHelper::visitAllNode(Director::getInstance()->getRunningScene(), [&](Node* n) {
      bool pressable = dynamic_cast<ui::Button*>(n) || dynamic_cast<ui::CheckBox*>(n) ||
                       dynamic_cast<SSCMoreGameButton*>(n);
      if (!pressable) return;
      bool navigation = n->getName().rfind("btn_", 0) == 0 && n->getParent() && shown(n->getParent());
      if (!shown(n) && !navigation) return;
      Rect box = toWorld(n, n->getBoundingBox());
      // A button still growing from a dot (the home screen's play button) is not in the way yet.
      if (box.size.width < kGrowingButton) return;
      if (meet(box, screen)) found.push_back({n->getName(), box});
    });
    return found;
  }
};

TEST_P(PeopleClearOfButtonsTest, NoChildOverlapsAButton) {
  const auto& [which, frame] = GetParam();
  showScreen(which, frame);
  std::vector<Boxed> kids = people();
  ASSERT_FALSE(kids.empty()) << which.name << " shows no child";
  std::vector<Boxed> pressable = buttons();
  ASSERT_FALSE(pressable.empty()) << which.name << " shows no button";
  std::ostringstream overlaps;
  // A second of idling and jumping, looked at every sixth frame.
  for (int look = 0; look < 10; ++look) {
    for (const Boxed& kid : people()) {
      for (const Boxed& button : buttons()) {
        if (meet(kid.box, button.box)) {
          overlaps << " \"" << kid.name << "\" (" << kid.box.origin.x << ", " << kid.box.origin.y << ", "
                   << kid.box.size.width << " x " << kid.box.size.height << ") under \"" << button.name << "\" ("
                   << button.box.origin.x << ", " << button.box.origin.y << ", " << button.box.size.width << " x "
                   << button.box.size.height << ") after " << look * 6 << " frames;";
        }
      }
    }
    runFrames(6);
  }
  EXPECT_EQ(overlaps.str(), "") << which.name << " at " << frame.width << " x " << frame.height;
}

// The customer who comes in with a step's first success walks in clear of the buttons too: a child
// passing behind a corner button for a moment is seen, if only for a moment.
class CustomerWalkInTest : public PeopleClearOfButtonsTest {};

TEST_P(CustomerWalkInTest, TheCustomerWalksInClearOfTheButtons) {
  const auto& [which, frame] = GetParam();
  GamePeopleLayer* overlay = openScreen(which, frame);
  ASSERT_NE(overlay, nullptr) << which.name << " has no chef overlay";
  const size_t before = people().size();
  overlay->happyAnimal();
  std::ostringstream overlaps;
  for (int look = 0; look * 3 < 60 * GamePeopleLayer::kWalkSeconds + 6; ++look) {
    std::vector<Boxed> kids = people();
    for (size_t k = before; k < kids.size(); ++k) {
      for (const Boxed& button : buttons()) {
        if (meet(kids[k].box, button.box)) overlaps << " behind \"" << button.name << "\" after " << look * 3 << " frames;";
      }
    }
    runFrames(3);
  }
  EXPECT_EQ(overlaps.str(), "") << which.name << " at " << frame.width << " x " << frame.height;
}

// The chef and the people of the people screen walk in clear of the buttons as well.
TEST_P(PeopleClearOfButtonsTest, EveryoneWalksInClearOfTheButtons) {
  const auto& [which, frame] = GetParam();
  std::ostringstream overlaps;
  openScreen(which, frame, [&](int frames) {
    for (const Boxed& kid : people()) {
      for (const Boxed& button : buttons()) {
        if (meet(kid.box, button.box)) overlaps << " \"" << kid.name << "\" behind \"" << button.name << "\" after " << frames << " frames;";
      }
    }
  });
  EXPECT_EQ(overlaps.str(), "") << which.name << " at " << frame.width << " x " << frame.height;
}

// Buttons stand apart from one another: two round buttons that touch read as one thing, and a finger
// aimed at one may press the other. Each shown button is taken as the disc inside its box (our buttons
// are round), so a button's turning or rocking does not grow it. The round buttons are the navigation
// and corner buttons ("btn_...") and the more-games button; a shelf of jars is not round.
TEST_P(PeopleClearOfButtonsTest, NoButtonTouchesAnother) {
  const auto& [which, frame] = GetParam();
  showScreen(which, frame);
  struct Disc {
    std::string name;
    Vec2 centre;
    float radius;
  };
  std::vector<Disc> discs;
  CocosHelper::visitAllNode(Director::getInstance()->getRunningScene(), [&](Node* n) {
    bool round = (dynamic_cast<ui::Button*>(n) && n->getName().rfind("btn_", 0) == 0) ||
                 dynamic_cast<SSCMoreGameButton*>(n);
    if (!round || !shown(n)) return;
    const Size& size = n->getContentSize();
    Vec2 centre = n->convertToWorldSpace({size.width / 2, size.height / 2});
    Vec2 edge = n->convertToWorldSpace({size.width / 2 + std::min(size.width, size.height) / 2, size.height / 2});
    discs.push_back({n->getName(), centre, centre.distance(edge)});
  });
  std::ostringstream touching;
  for (size_t i = 0; i < discs.size(); ++i) {
    for (size_t j = i + 1; j < discs.size(); ++j) {
      const float gap = discs[i].centre.distance(discs[j].centre) - discs[i].radius - discs[j].radius;
      if (gap < kButtonGap) touching << " \"" << discs[i].name << "\" and \"" << discs[j].name << "\" " << gap << " apart;";
    }
  }
  EXPECT_EQ(touching.str(), "") << which.name << " at " << frame.width << " x " << frame.height;
}

// Nobody stands cut off by the screen's edge: every child at rest is on the screen from side to side.
TEST_P(PeopleClearOfButtonsTest, EveryChildStandsWhollyOnScreen) {
  const auto& [which, frame] = GetParam();
  showScreen(which, frame);
  const Rect screen(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
  std::ostringstream cut;
  for (const Boxed& kid : people()) {
    if (kid.box.getMinX() < screen.getMinX() - kEdgeSlack || kid.box.getMaxX() > screen.getMaxX() + kEdgeSlack) {
      cut << " \"" << kid.name << "\" from " << kid.box.getMinX() << " to " << kid.box.getMaxX() << ";";
    }
  }
  EXPECT_EQ(cut.str(), "") << which.name << " at " << frame.width << " x " << frame.height;
}

// No title covers a face: a screen's title ribbon stays until the first tap, and a child whose face is
// under it is the first thing a player sees hidden. Each shown child's face (the head's picture) is
// intersected with every shown title, over a second of the children's idling and jumping.
TEST_P(PeopleClearOfButtonsTest, NoTitleCoversAFace) {
  const auto& [which, frame] = GetParam();
  showScreen(which, frame);
  std::ostringstream covered;
  for (int look = 0; look < 10; ++look) {
    std::vector<Boxed> faces, titles;
    CocosHelper::visitAllNode(Director::getInstance()->getRunningScene(), [&](Node* n) {
      if (!shown(n)) return;
      if (n->getName() == "title") titles.push_back({n->getName(), toWorld(n, n->getBoundingBox())});
      auto* armature = dynamic_cast<studio::Armature*>(n);
      studio::Bone* head = armature ? armature->getBone("head1") : nullptr;
      if (!head || head->getDisplayBoundingBox().size.width <= 0) return;
      Rect box = head->getDisplayBoundingBox();
      Vec2 a = armature->convertToWorldSpace(box.origin), b = armature->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
      faces.push_back({armature->getName(), {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}});
    });
    for (const Boxed& face : faces) {
      for (const Boxed& title : titles) {
        if (meet(face.box, title.box)) {
          covered << " the face of \"" << face.name << "\" (" << face.box.origin.x << ", " << face.box.origin.y << ", "
                  << face.box.size.width << " x " << face.box.size.height << ") under the title (" << title.box.origin.x
                  << ", " << title.box.origin.y << ", " << title.box.size.width << " x " << title.box.size.height
                  << ") after " << look * 6 << " frames;";
        }
      }
    }
    runFrames(6);
  }
  EXPECT_EQ(covered.str(), "") << which.name << " at " << frame.width << " x " << frame.height;
}

// The more-games button comes with the corner buttons: on a screen whose home button comes in a while
// after the screen (the eating and serving screens bring theirs with the cupcake or the chef), a
// more-games button shown before it stood alone in the corner for most of a second. Looked at every
// third frame while everyone walks in: it is first shown no earlier than the home button, and where the
// home button flies in to its place, it flies in too rather than appearing in its own.
class MoreGamesComesWithTheButtonsTest : public PeopleClearOfButtonsTest {};

TEST_P(MoreGamesComesWithTheButtonsTest, TheMoreGamesButtonShowsWithTheHomeButton) {
  const auto& [which, frame] = GetParam();
  int moreFrom = -1, homeFrom = -1;
  std::vector<Vec2> moreWhenShown, homeWhenShown;
  openScreen(which, frame, [&](int frames) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    Node* more = scene->seekByName("moreGames");
    Node* home = scene->seekByName("btn_home");
    if (more && shown(more)) {
      if (moreFrom < 0) moreFrom = frames;
      moreWhenShown.push_back(more->convertToWorldSpaceAR({0, 0}));
    }
    if (home && shown(home)) {
      if (homeFrom < 0) homeFrom = frames;
      homeWhenShown.push_back(home->convertToWorldSpaceAR({0, 0}));
    }
  });
  ASSERT_GE(moreFrom, 0) << which.name << " shows no more-games button";
  ASSERT_GE(homeFrom, 0) << which.name << " shows no home button";
  EXPECT_GE(moreFrom, homeFrom) << which.name << ": the more-games button shows " << (homeFrom - moreFrom) / 60.0f
                                << " s before the home button";
  constexpr float kFlight = 50;  // a button flying in from the side moves at least this far once shown
  if (homeWhenShown.front().distance(homeWhenShown.back()) > kFlight) {
    EXPECT_GT(moreWhenShown.front().distance(moreWhenShown.back()), kFlight)
        << which.name << ": the more-games button appears in its place instead of flying in";
  }
}

// The people screen's bench moves clear of the corner buttons as a row: its three children keep their
// order and even spacing instead of the left one crowding the middle one.
class BenchRowTest : public PeopleClearOfButtonsTest {};

TEST_P(BenchRowTest, TheBenchChildrenStayEvenlySpaced) {
  const auto& [which, frame] = GetParam();
  showScreen(which, frame);
  std::vector<float> xs;
  CocosHelper::visitAllNode(Director::getInstance()->getRunningScene(), [&](Node* n) {
    auto* child = dynamic_cast<studio::Armature*>(n);
    if (child && child->getScaleY() < 0.9f) xs.push_back(child->convertToWorldSpaceAR({0, 0}).x);
  });
  ASSERT_EQ(xs.size(), 3u) << "three on the bench";
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs[1] - xs[0], xs[2] - xs[1], 2.0f) << frame.width << " x " << frame.height;
  EXPECT_GT(xs[1] - xs[0], 150.0f) << "room for a child between";
}

INSTANTIATE_TEST_SUITE_P(EveryFrame, BenchRowTest,
                         ::testing::Combine(::testing::Values(ScreenCase{"ChoosePeople", 3.5f}),
                                            ::testing::ValuesIn(kFrames)),
                         [](const auto& testCase) {
                           const Frame& frame = std::get<1>(testCase.param);
                           return std::to_string(static_cast<int>(frame.width)) + "x" +
                                  std::to_string(static_cast<int>(frame.height));
                         });

std::string caseName(const ::testing::TestParamInfo<std::tuple<ScreenCase, Frame>>& info) {
  const auto& [which, frame] = info.param;
  return std::string(which.name) + "_" + std::to_string(static_cast<int>(frame.width)) + "x" +
         std::to_string(static_cast<int>(frame.height));
}

INSTANTIATE_TEST_SUITE_P(EveryScreenAndFrame, PeopleClearOfButtonsTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kFrames)), caseName);

// The step screens, whose chef overlay brings a customer with the first success.
const ScreenCase kStepScreens[] = {{"ChooseLayer", 4},      {"AddIngredients", 3}, {"MixLayer", 3},
                                   {"ChooseCup", 3.5f},     {"BakeLayer", 3},      {"AddCreamLayer", 3},
                                   {"DecorationLayer", 5},  {"ChooseRainbowFlavors", 3, true},
                                   {"RainbowChooseCup", 3.5f, true}, {"BakeRainbowLayer", 3, true}};

INSTANTIATE_TEST_SUITE_P(EveryStepAndFrame, CustomerWalkInTest,
                         ::testing::Combine(::testing::ValuesIn(kStepScreens), ::testing::ValuesIn(kFrames)), caseName);

// Every screen but the home screen, which has no home button (its more-games button stands alone).
std::vector<ScreenCase> screensWithAHomeButton() {
  std::vector<ScreenCase> screens;
  for (const ScreenCase& which : kScreens) {
    if (std::string(which.name) != "HomeLayer") screens.push_back(which);
  }
  return screens;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, MoreGamesComesWithTheButtonsTest,
                         ::testing::Combine(::testing::ValuesIn(screensWithAHomeButton()),
                                            ::testing::Values(Frame{640, 960})),
                         caseName);

}  // namespace
}  // namespace frosting::test
