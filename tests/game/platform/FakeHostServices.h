// A host for the bridge tests: records each call as one line and answers from its fields; the test
// delivers ad events and permission answers itself, as a platform would.
#pragma once

#include <string>
#include <vector>

#include "engine/host/HostServices.h"

namespace bridges_test {

// Makes itself the current host for as long as it lives, so a local variable in a test is enough.
// The destructor sets the current host to null and doesn't bring back an earlier one, so two of
// them must not overlap.
class FakeHostServices final : public whisk::HostServices {
 public:
  FakeHostServices() { setCurrent(this); }
  ~FakeHostServices() override { setCurrent(nullptr); }

  // Calls in the order they came. The plain questions fullAdsEnabled, platformCode, isTablet and
  // density leave no line here, so tests can compare the whole list without counting them.
  std::vector<std::string> calls;
  bool interstitialShows = true;
  bool fullAds = true;
  bool tablet = false;
  float densityAnswer = 2.0f;
  int assetFiles = 0;
  int platformCodeAnswer = 32;
  bool albumSaves = true;

  // The platform's side.
  void adEvent(whisk::AdType type, whisk::AdEvent event, const std::string& message = "") {
    deliverAdEvent(type, event, message);
  }
  void permissionAnswer(int code, bool granted) { deliverPermission(code, granted); }

  // Just the interstitial can answer true. A banner is marked visible but still answers false,
  // which lets a test tell the host's answer from the manager's.
  bool showAd(whisk::AdType type) override {
    record("showAd " + std::to_string(static_cast<int>(type)));
    if (type == whisk::AdType::banner) setBannerVisible(true);
    return type == whisk::AdType::interstitial && interstitialShows;
  }
  void hideAd(whisk::AdType type) override {
    record("hideAd " + std::to_string(static_cast<int>(type)));
    if (type == whisk::AdType::banner) setBannerVisible(false);
  }
  void preloadAd(whisk::AdType type) override { record("preloadAd " + std::to_string(static_cast<int>(type))); }
  bool fullAdsEnabled() override { return fullAds; }
  void sendScreenEvent(const std::string& screen) override { record("screen " + screen); }
  void endSession() override { record("endSession"); }
  void requestPermissions(int code, uint64_t mask) override {
    // The mask is written in decimal: 0x800004 appears as 8388612.
    record("permissions " + std::to_string(code) + " " + std::to_string(mask));
  }
  int platformCode() override { return platformCodeAnswer; }
  void rateUs() override { record("rateUs"); }
  bool saveToAlbum(const std::string& path) override {
    record("album " + path);
    return albumSaves;
  }
  void sendEmail(const std::string& subject, const std::string& body, const std::string& attachment) override {
    // The three texts are joined by bars, as in "mail subject|body|attachment", so an empty one
    // still shows as a gap between them.
    record("mail " + subject + "|" + body + "|" + attachment);
  }
  bool isTablet() override { return tablet; }
  float density() override { return densityAnswer; }
  int listAssets(const std::string& folder) override {
    record("listAssets " + folder);
    return assetFiles;
  }
  void showMoreGames() override { record("moreGames"); }
  void openPrivacyPage() override { record("privacy"); }
  void setMultiTouchEnabled(bool enabled) override {
    record(enabled ? "multiTouch on" : "multiTouch off");
    // Unlike the other overrides, this one also runs the base method, so the setting takes effect
    // besides being recorded.
    HostServices::setMultiTouchEnabled(enabled);
  }
  // Records the request and delivers no picture; the same holds for the album below.
  void requestCameraPicture() override { record("camera"); }
  void requestAlbumPicture() override { record("albumPicker"); }

 private:
  void record(std::string call) { calls.push_back(std::move(call)); }
};

}  // namespace bridges_test
