/*
 * Runs the ad manager against a fake host. A test requests ads with showAds, plays platform events
 * back through host.adEvent, and then compares two records: the requests in host.calls and the
 * lines a recording delegate wrote. The manager comes from getInstance, so the fixture detaches
 * its delegate after each test, while the list of lines starts empty with every new fixture.
 */
#include "game/platform/AdsManager.h"

#include <gtest/gtest.h>

#include "game/platform/FullAdsStatus.h"
#include "tests/engine/support/EngineTest.h"
#include "tests/game/platform/FakeHostServices.h"

namespace {

using whisk::AdEvent;
using whisk::AdType;

// Writes each delegate call as one line.
class RecordingDelegate : public AdsManagerDelegate {
 public:
  // Keeps a reference to the caller's list, so the lines can still be read after the delegate is
  // destroyed. The list must outlive the delegate.
  explicit RecordingDelegate(std::vector<std::string>& lines) : lines_(lines) {}
  void onAdsLoaded(ADS_TYPE type) override { add("loaded", type); }
  void onAdsLoadFailed(const std::string& error, ADS_TYPE type) override { add("failed " + error, type); }
  void onAdsExpanded(ADS_TYPE type) override { add("expanded", type); }
  void onAdsCollapsed(ADS_TYPE type) override { add("collapsed", type); }

 private:
  // The type is written as its number, so a loaded interstitial becomes "loaded 2722".
  void add(const std::string& what, ADS_TYPE type) { lines_.push_back(what + " " + std::to_string(type)); }
  std::vector<std::string>& lines_;
};

class AdsManagerTest : public whisk::test::EngineTest {
 protected:
  void TearDown() override {
    ads->setDelegate(nullptr);
    EngineTest::TearDown();
  }
  AdsManager* ads = AdsManager::getInstance();
  std::vector<std::string> delegateCalls;
};

TEST_F(AdsManagerTest, TheFullScreenCountFollowsExpandedAndCollapsedEvents) {
  bridges_test::FakeHostServices host;
  RecordingDelegate delegate(delegateCalls);
  ads->setDelegate(&delegate);
  EXPECT_TRUE(ads->showAds(ADS_TYPE_INTERSTITIAL));
  host.adEvent(AdType::interstitial, AdEvent::loaded);
  host.adEvent(AdType::interstitial, AdEvent::expanded);
  host.adEvent(AdType::interstitial, AdEvent::expanded);
  // Two expanded events came before this one, so the first collapse leaves one open and the ad
  // still counts as showing. The second collapse brings it back to none.
  host.adEvent(AdType::interstitial, AdEvent::collapsed);
  EXPECT_TRUE(ads->isFullScreenShowing());
  host.adEvent(AdType::interstitial, AdEvent::collapsed);
  EXPECT_FALSE(ads->isFullScreenShowing());
  host.adEvent(AdType::interstitial, AdEvent::failed, "no fill");
  EXPECT_EQ(delegateCalls, (std::vector<std::string>{"loaded 2722", "expanded 2722", "expanded 2722",
                                                     "collapsed 2722", "collapsed 2722", "failed no fill 2722"}));
  // The events caused no further request: showAds alone reached the host.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"showAd 2722"}));
}

TEST_F(AdsManagerTest, ShowAnswersWhatThePlatformSaysExceptForTheBanner) {
  bridges_test::FakeHostServices host;
  host.interstitialShows = false;
  EXPECT_FALSE(ads->showAds(ADS_TYPE_INTERSTITIAL));
  EXPECT_TRUE(ads->showAds(ADS_TYPE_BANNER));
  EXPECT_TRUE(ads->isBannerShowing());
  ads->removeAds(ADS_TYPE_BANNER);
  EXPECT_FALSE(ads->isBannerShowing());
  // A type the manager does not know answers false and adds no line to host.calls.
  EXPECT_FALSE(ads->showAds(static_cast<ADS_TYPE>(1234)));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"showAd 2722", "showAd 2720", "hideAd 2720"}));
}

TEST_F(AdsManagerTest, AFullScreenAdAlreadyUpAnswersTheNextRequestWithoutAskingAgain) {
  bridges_test::FakeHostServices host;
  EXPECT_TRUE(ads->showAds(ADS_TYPE_INTERSTITIAL));
  host.adEvent(AdType::interstitial, AdEvent::expanded);
  EXPECT_TRUE(ads->showAds(ADS_TYPE_INTERSTITIAL));  // still up: answered, not sent
  host.adEvent(AdType::interstitial, AdEvent::collapsed);
  EXPECT_TRUE(ads->showAds(ADS_TYPE_INTERSTITIAL));  // gone: the next one is asked for
  EXPECT_EQ(host.calls, (std::vector<std::string>{"showAd 2722", "showAd 2722"}));
}

TEST_F(AdsManagerTest, ADelegateThatDiesIsNoLongerCalled) {
  bridges_test::FakeHostServices host;
  {
    RecordingDelegate layer(delegateCalls);
    ads->setDelegate(&layer);
    ads->showAds(ADS_TYPE_INTERSTITIAL);
  }
  // Nobody called setDelegate(nullptr) here. The end of the inner block destroyed the delegate,
  // and that alone cleared the manager's pointer.
  EXPECT_EQ(ads->getDelegate(), nullptr);
  host.adEvent(AdType::interstitial, AdEvent::expanded);  // must not reach the dead layer
  EXPECT_TRUE(delegateCalls.empty());
  // The showing state is kept without a delegate, so the event still counts.
  EXPECT_TRUE(ads->isFullScreenShowing());
}

TEST_F(AdsManagerTest, WithoutAHostAdsAreOffButFullScreenAdsCountAsAllowed) {
  EXPECT_FALSE(ads->showAds(ADS_TYPE_BANNER));
  EXPECT_FALSE(ads->showAds(ADS_TYPE_BANNER));
  EXPECT_FALSE(ads->isFullScreenShowing());
  EXPECT_TRUE(FullAdsStatus::isEnable());
  int lines = 0;
  // Each matching line adds one. Zero passes too, so the test does not depend on the report being
  // made during this test.
  for (const std::string& line : logLines) lines += line.find("showAds does nothing") != std::string::npos;
  EXPECT_LE(lines, 1) << "the missing host is reported once, not per call";

  bridges_test::FakeHostServices host;
  host.fullAds = false;
  EXPECT_FALSE(FullAdsStatus::isEnable());
}

}  // namespace
