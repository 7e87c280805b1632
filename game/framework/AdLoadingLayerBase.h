// AdLoadingLayerBase: the base of the full-screen-ad loading layer. It covers the running screen,
// swallows every touch and the back key, asks the ad manager for an interstitial, and goes away when
// the ad has been shown and closed, when it failed, or when waiting took too long. At most one is
// present at a time (s_currentInstance); showLoading<T> is the only way to put one up.
// Timing is in whole wall-clock seconds read through currentSeconds(), so a short maximum (0.5 s)
// means "until the clock's second changes"; tests replace the clock with s_clock.
// Depends on: AdsManager (the ad and its events), KeyBackEvent, the director (running scene).
#pragma once

#include <functional>

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/platform/AdsManager.h"

class AdLoadingLayerBase : public whisk::Layer, public AdsManagerDelegate {
 public:
  static constexpr const char* ADS_SHOW = "ADS_SHOW";
  static constexpr const char* ADS_CLOSE = "ADS_CLOSE";
  static constexpr int kZOrder = 9999;

  // The layer now present, or null.
  static AdLoadingLayerBase* s_currentInstance;
  // The pending action that will put a layer up at the start of the next frame, or null.
  static whisk::RefPtr<whisk::Action> s_adShowAction;
  // Called once when a layer finishes (cleared when any layer leaves).
  static std::function<void()> loadingDoneCallback;
  // Wall-clock seconds; empty means the system clock. Tests drive the layer through it.
  static std::function<long long()> s_clock;
  static long long currentSeconds();

  // Puts a T up on `parent` (null: the running scene) at z-order `z` on the next frame, unless a
  // full-screen ad is already showing; a layer already present starts waiting again instead.
  template <typename T>
  static void showLoading(bool showAds, whisk::Node* parent, int z);

  // Ad events, each only for the layer's own ad type.
  void onAdsLoaded(ADS_TYPE type) override;
  void onAdsLoadFailed(const std::string& error, ADS_TYPE type) override;
  void onAdsExpanded(ADS_TYPE type) override;
  void onAdsCollapsed(ADS_TYPE type) override;

  virtual void _timeCheckSchedule(float dt);
  virtual void _adLoadInTime();
  virtual void _adLoadTimeOut();
  virtual void _taskDone();
  virtual float getLoadingMaxTime() const { return maxTime_; }
  virtual void setLoadingMaxTime(float seconds) { maxTime_ = seconds; }
  virtual float getLoadingMinTime() const { return minTime_; }
  virtual void setLoadingMinTime(float seconds) { minTime_ = seconds; }

  bool isExpanded() const { return expanded_; }
  bool isWaitingForLoad() const { return waitingForLoad_; }

  bool init() override;
  void onEnter() override;
  void onExit() override;

 protected:
  // The work of the pending action on the layer that is (or has just been) put up.
  void startWaiting(bool showAds);
  void startChecking();
  void showAd();

 private:
  static void runShowAction(whisk::Node* parent, std::function<void(whisk::Node* parent)> putUp);

  float maxTime_ = 5.0f;
  float minTime_ = 0.0f;
  long long startSeconds_ = 0;
  ADS_TYPE adType_ = ADS_TYPE_INTERSTITIAL;
  bool expanded_ = false;
  bool waitingForLoad_ = false;
  bool donePending_ = false;
  bool result_ = false;
  bool finishing_ = false;
};

template <typename T>
void AdLoadingLayerBase::showLoading(bool showAds, whisk::Node* parent, int z) {
  if (AdsManager::getInstance()->isFullScreenShowing()) return;
  runShowAction(parent, [showAds, z](whisk::Node* target) {
    AdLoadingLayerBase* layer = s_currentInstance;
    if (!layer) {
      layer = T::create();
      if (!layer) return;
      target->addChild(layer, z);
    }
    layer->startWaiting(showAds);
  });
}
