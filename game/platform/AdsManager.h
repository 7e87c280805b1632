// AdsManager: the game's ads — the banner, the full-screen (interstitial) ad and their events.
// It asks the host to show or remove an ad and hands the host's ad events to one delegate, the
// full-screen-ad loading layer of the moment. The full-screen count (expanded minus collapsed) and the
// banner flag are the host's, so every host answers them alike.
// Depends on: PlatformHost (engine/host/HostServices). Does not: choose when ads appear (the screens do),
// or keep a delegate alive (a delegate that dies unregisters itself).
#pragma once

#include <string>

#include "game/app/SingleInstance.h"

namespace whisk {
class HostServices;
}

enum ADS_TYPE : int {
  ADS_TYPE_BANNER = 2720,
  ADS_TYPE_INTERSTITIAL = 2722,  // full screen
  ADS_TYPE_REWARDED = 2724,      // not used by the game
};

// Receives the ad events, on the UI thread.
class AdsManagerDelegate {
 public:
  virtual ~AdsManagerDelegate();
  virtual void onAdsLoaded(ADS_TYPE /*type*/) {}
  virtual void onAdsLoadFailed(const std::string& /*error*/, ADS_TYPE /*type*/) {}
  virtual void onAdsClicked(ADS_TYPE /*type*/) {}
  virtual void onAdsExpanded(ADS_TYPE /*type*/) {}
  virtual void onAdsCollapsed(ADS_TYPE /*type*/) {}
};

class AdsManager : public SingleInstance<AdsManager> {
 public:
  // Interstitial: true when one is shown or already showing (then the platform is not asked again). Banner: shows it, true. Rewarded: the
  // host's answer. Anything else: false.
  bool showAds(ADS_TYPE type);
  void removeAds(ADS_TYPE type);
  void preloadAds(ADS_TYPE type);
  bool isFullScreenShowing() const;
  bool isBannerShowing() const;

  // One delegate at a time; each loading layer replaces the last.
  void setDelegate(AdsManagerDelegate* delegate) { delegate_ = delegate; }
  AdsManagerDelegate* getDelegate() const { return delegate_; }

 private:
  friend class SingleInstance<AdsManager>;
  AdsManager() = default;
  // Points the host's ad events at the delegate; done before every request, so a host installed after
  // the first call (or replaced) still reaches it.
  void listenTo(whisk::HostServices* host);

  AdsManagerDelegate* delegate_ = nullptr;
};
