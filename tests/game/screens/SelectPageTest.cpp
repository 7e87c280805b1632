/*
 * Plays the page with the chef and the two cards through engine frames and finger taps, then
 * checks what shows, what sounds and where it leads. The greeting and choice tests start the page,
 * run time forward to a chosen moment, tap, and read the result from the running screen, FoodData
 * and the recorded calls and sounds. Order in time matters: the cards answer once the greeting is
 * over, the next screen comes about a second after a choice, and the ad loading layer waits for
 * the slide to end.
 */
#include <gtest/gtest.h>

#include "engine/studio/Armature.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/framework/LQ_adLoadingLayer.h"
#include "game/framework/StudioLayer.h"
#include "game/screens/SelectPage.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

class SelectPageTest : public HomeFlowTest {
 protected:
  // Runs one frame after starting the page, so its nodes are up before a test looks at them. A
  // gtest ASSERT can't be used in a function that returns a value, so a missing page is reported
  // but still comes back as null.
  SelectPage* showSelectPage() {
    SceneFlow::runFirst("SelectPage");
    runFrames(1);
    auto* page = screen<SelectPage>();
    EXPECT_NE(page, nullptr);
    return page;
  }
  ui::Widget* card(SelectPage* page, const char* name) {
    return dynamic_cast<ui::Widget*>(page->getStudioLayer()->getNodeByName(name));
  }
  studio::Armature* chef(SelectPage* page) {
    return dynamic_cast<studio::Armature*>(page->getStudioLayer()->getNodeByName("girl"));
  }
  // The greeting: the 1 s walk, then movement "11" (40 frames at 24 a second).
  static constexpr float kGreetingEnds = 1.0f + 40.0f / 24.0f;
};

TEST_F(SelectPageTest, TheChefWalksInReskinnedGreetsThenWavesAndOnlyThenTheCardsAnswer) {
  SelectPage* page = showSelectPage();
  studio::Armature* girl = chef(page);
  ASSERT_NE(girl, nullptr);
  EXPECT_TRUE(girl->isVisible());
  EXPECT_EQ(girl->getAnimation()->getCurrentMovementID(), "3") << "walking";
  EXPECT_EQ(played(SelectPage::kVoice), 1u);
  EXPECT_EQ(girl->getBone("head1")->getDisplayNode()->getSpriteFrame(),
            SpriteFrameCache::getInstance().getSpriteFrameByName("acg/1chef/model1/Resources/head1.png"))
      << "wearing the chef's own pictures";
  float place = girl->getPositionX();
  EXPECT_GT(place, 640) << "starting off the right edge";

  runSeconds(1.05f);
  EXPECT_EQ(girl->getAnimation()->getCurrentMovementID(), "11");
  tap(card(page, "Layer1"));
  // An accepted tap would have led on after about a second, so 1.2 s is long enough to show that
  // this one was dropped, while the clock, near 2.3 s, is still short of the greeting's end at
  // 2.67 s.
  runSeconds(1.2f);
  EXPECT_EQ(SceneFlow::currentScreen(), "SelectPage") << "the card ignores taps during the greeting";

  runSeconds(kGreetingEnds - 1.05f - 1.2f + 0.1f);
  EXPECT_EQ(girl->getAnimation()->getCurrentMovementID(), "10");
  EXPECT_TRUE(card(page, "Layer1")->isTouchEnabled());
  EXPECT_TRUE(card(page, "Layer2")->isTouchEnabled());
}

struct Choice {
  const char* card;
  CupCakeType type;
  const char* next;
  const char* analytics;
};

class SelectPageChoiceTest : public SelectPageTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(SelectPageChoiceTest, ACardSparklesFreezesTheOtherAndLeadsOnWithTheAdLoadingLayer) {
  const Choice& choice = GetParam();
  // The stored type starts as the opposite one, so the later check can't pass on a leftover value:
  // for Layer1 it starts as CUPCAKE_RAINBOW and must become CUPCAKE_NORMAL.
  FoodData::setCakeType(choice.type == CUPCAKE_NORMAL ? CUPCAKE_RAINBOW : CUPCAKE_NORMAL);
  SelectPage* page = showSelectPage();
  runSeconds(kGreetingEnds + 0.1f);
  size_t childrenBefore = page->getChildrenCount();
  tap(card(page, choice.card));
  EXPECT_EQ(page->getChildrenCount(), childrenBefore + 1) << "the sparkle burst";
  EXPECT_EQ(played(SelectPage::kChoiceSound), 1u);
  EXPECT_TRUE(page->getStudioLayer()->getIsChange());
  tap(card(page, std::string(choice.card) == "Layer1" ? "Layer2" : "Layer1"));

  // The two taps used four frames, so this ends about 0.87 s after the first finger went down; the
  // next 0.3 s carries it to about 1.17 s.
  runSeconds(0.8f);
  EXPECT_EQ(SceneFlow::currentScreen(), "SelectPage") << "a second passes first";
  runSeconds(0.3f);
  EXPECT_EQ(SceneFlow::currentScreen(), choice.next);
  EXPECT_EQ(FoodData::getCakeType(), choice.type) << "the other card's tap was ignored";
  EXPECT_EQ(calls(std::string("screen ") + choice.analytics), 1u);
  EXPECT_EQ(AdLoadingLayerBase::s_currentInstance, nullptr) << "not before the slide has ended";

  runSeconds(SceneFlow::kSlideSeconds + 0.1f);
  ASSERT_NE(AdLoadingLayerBase::s_currentInstance, nullptr);
  EXPECT_EQ(AdLoadingLayerBase::s_currentInstance->getParent(), target()->getChildren().front())
      << "on the new screen itself";
  EXPECT_EQ(AdLoadingLayerBase::s_currentInstance->getLocalZOrder(), AdLoadingLayerBase::kZOrder);
}

INSTANTIATE_TEST_SUITE_P(Cards, SelectPageChoiceTest,
                         ::testing::Values(Choice{"Layer1", CUPCAKE_NORMAL, "ChooseLayer",
                                                  "food0.0_cupcake_normalcupcake"},
                                           Choice{"Layer2", CUPCAKE_RAINBOW, "AddIngredients",
                                                  "food0.0_cupcake_rainbowcupcake"}));

TEST_F(SelectPageTest, TheSmallMoreGamesButtonSitsJustUnderTheHomeButton) {
  SelectPage* page = showSelectPage();
  Node* home = page->getStudioLayer()->getNodeByName("btn_home");
  Node* more = page->getChildByName("moreGames");
  ASSERT_NE(home, nullptr);
  ASSERT_NE(more, nullptr);
  // The buttons are found in different parts of the tree, so their anchor points are compared in
  // world space. With a home button 100 high at y 900, the other is expected at 900 - 50 - 10 - 48
  // = 792.
  Vec2 homeWorld = home->convertToWorldSpaceAR({0, 0});
  Vec2 moreWorld = more->convertToWorldSpaceAR({0, 0});
  EXPECT_NEAR(moreWorld.x, homeWorld.x, 0.01);
  EXPECT_NEAR(moreWorld.y, homeWorld.y - home->getContentSize().height / 2 - 10 - 48, 0.01);
  EXPECT_EQ(more->getLocalZOrder(), SelectPage::kMoreGameZOrder);
  tap(more);
  EXPECT_EQ(calls("moreGames"), 1u);
}

}  // namespace
}  // namespace frosting::test
