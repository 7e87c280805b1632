/*
 * Follows the loading layer that covers a screen while a full-screen ad is fetched. Tests show it
 * over a plain layer, then move three things separately: frames, the wall clock in wallSeconds,
 * and ad events from the fake host. The order of show, done and close is collected in events, and
 * s_currentInstance tells whether a layer is present.
 */
#include <gtest/gtest.h>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "game/framework/LQ_adLoadingLayer.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

class AdLoadingLayerTest : public HomeFlowTest {
 protected:
  void SetUp() override {
    HomeFlowTest::SetUp();
    screenLayer = Layer::create();
    Scene* scene = Scene::create();
    scene->addChild(screenLayer);
    Director::getInstance()->runWithScene(scene);
    runFrames(1);
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addCustomEventListener(AdLoadingLayerBase::ADS_SHOW, [this](EventCustom*) { events.push_back("show"); });
    dispatcher->addCustomEventListener(AdLoadingLayerBase::ADS_CLOSE, [this](EventCustom*) { events.push_back("close"); });
    AdLoadingLayerBase::loadingDoneCallback = [this] { events.push_back("done"); };
  }
  void TearDown() override {
    // The listeners capture the fixture and the dispatcher would keep them, so they are removed
    // before the base class is torn down.
    Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(AdLoadingLayerBase::ADS_SHOW);
    Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(AdLoadingLayerBase::ADS_CLOSE);
    HomeFlowTest::TearDown();
  }
  AdLoadingLayerBase* present() const { return AdLoadingLayerBase::s_currentInstance; }
  void showLayer() {
    AdLoadingLayerBase::showLoading<LQ_adLoadingLayer>(true, screenLayer, AdLoadingLayerBase::kZOrder);
    runFrames(1);
  }
  void ad(AdEvent event) { host.adEvent(AdType::interstitial, event); }

  Layer* screenLayer = nullptr;
};

TEST_F(AdLoadingLayerTest, AsksForTheAdAfterATenthAndGivesUpWhenTheSecondChanges) {
  host.interstitialShows = false;
  showLayer();
  ASSERT_NE(present(), nullptr);
  EXPECT_EQ(present()->getParent(), screenLayer);
  EXPECT_EQ(events, (std::vector<std::string>{"show"}));
  // The request waits for a tenth of a second, so the frame run by showLayer sends nothing yet.
  EXPECT_EQ(calls("showAd 2722"), 0u);
  runSeconds(0.1f);
  EXPECT_EQ(calls("showAd 2722"), 1u);
  EXPECT_TRUE(present()->isWaitingForLoad());
  // Running frames for three seconds does not end the layer, because its time limit follows the
  // wall clock. One changed second does, and the done call back then comes before the close event.
  runSeconds(3.0f);
  EXPECT_NE(present(), nullptr) << "the clock's second has not changed";
  wallSeconds += 1;
  runFrames(2);
  EXPECT_EQ(present(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"show", "done", "close"}));
}

TEST_F(AdLoadingLayerTest, AnAdThatLoadsLateIsShownThen) {
  host.interstitialShows = false;
  showLayer();
  runSeconds(0.1f);
  host.interstitialShows = true;
  ad(AdEvent::loaded);
  // The first request came from the timer and was turned down. The loaded event makes the layer
  // ask a second time.
  EXPECT_EQ(calls("showAd 2722"), 2u);
  EXPECT_FALSE(present()->isWaitingForLoad());
}

// How each way of the ad ends the layer, at the same wall-clock second.
struct Ending {
  const char* name;
  std::vector<AdEvent> events;
  // Whether the layer is still there once the events have been played, with two frames after each.
  bool presentAfter;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the fixture's own.
class AdLoadingEndings : public AdLoadingLayerTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(AdLoadingEndings, EndAsTheAdGoes) {
  showLayer();
  // Longer than the tenth of a second before the request, so the ad has been asked for when the
  // events arrive. The wall clock stands still, so a layer that ends here was ended by an event
  // and not by its time limit.
  runSeconds(0.2f);
  for (AdEvent event : GetParam().events) {
    ad(event);
    runFrames(2);
  }
  EXPECT_EQ(present() != nullptr, GetParam().presentAfter);
  // The failed and the closed ad are finished here. The expanded one goes on to show that the time
  // limit no longer applies.
  if (!GetParam().presentAfter) return;
  wallSeconds += 5;
  runFrames(2);
  EXPECT_NE(present(), nullptr) << "an ad on screen holds the layer past its time";
  ad(AdEvent::collapsed);
  runFrames(2);
  EXPECT_EQ(present(), nullptr) << "until it closes";
}

// The case names become part of the test names, so they may hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Ads, AdLoadingEndings,
                         ::testing::Values(Ending{"failed", {AdEvent::failed}, false},
                                           Ending{"expanded", {AdEvent::expanded}, true},
                                           Ending{"shownAndClosed", {AdEvent::expanded, AdEvent::collapsed}, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AdLoadingLayerTest, SwallowsTouchesAndTheBackKeyWhilePresent) {
  int touches = 0;
  auto* below = EventListenerTouchOneByOne::create();
  below->onTouchBegan = [&](Touch*, Event*) {
    ++touches;
    // True claims the touch, so this listener would count the tap if the layer above let it
    // through.
    return true;
  };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, screenLayer);
  int backs = 0;
  KeyBackEvent::getInstance()->addBackEvent(
      [&] {
        ++backs;
        return true;
      },
      screenLayer);
  showLayer();
  tapAt({320, 480});
  pressBack();
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(backs, 0);
  // Ends the layer by its time limit. The same tap and back key now arrive, which proves that both
  // listeners worked and the layer had held them off.
  wallSeconds += 1;
  runFrames(2);
  tapAt({320, 480});
  pressBack();
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(backs, 1);
}

TEST_F(AdLoadingLayerTest, OneLayerAtATimeAndNoneWhileAFullScreenAdShows) {
  showLayer();
  AdLoadingLayerBase* first = present();
  showLayer();
  // A second call while a layer is present keeps the first one and adds no child.
  EXPECT_EQ(present(), first);
  size_t layers = 0;
  for (Node* child : screenLayer->getChildren()) layers += dynamic_cast<AdLoadingLayerBase*>(child) != nullptr;
  EXPECT_EQ(layers, 1u);

  runSeconds(0.1f);  // the ad is asked for
  ad(AdEvent::expanded);
  ad(AdEvent::collapsed);
  runFrames(2);
  ASSERT_EQ(present(), nullptr);
  // This ad opens with no layer present, so the next showLayer meets a full-screen ad that is
  // already up.
  ad(AdEvent::expanded);
  showLayer();
  EXPECT_EQ(present(), nullptr) << "an ad already on screen";
  // The refused call leaves no delayed ad request behind either.
  EXPECT_EQ(AdLoadingLayerBase::s_adShowAction.get(), nullptr);
}

}  // namespace
}  // namespace frosting::test
