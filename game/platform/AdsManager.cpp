#include "game/platform/AdsManager.h"

#include "engine/base/Log.h"
#include "engine/host/HostServices.h"
#include "game/platform/PlatformHost.h"

namespace {

// On false, hostType is left unset, so callers must return before using it.
bool toHostType(ADS_TYPE type, whisk::AdType& hostType) {
  switch (type) {
    case ADS_TYPE_BANNER: hostType = whisk::AdType::banner; return true;
    case ADS_TYPE_INTERSTITIAL: hostType = whisk::AdType::interstitial; return true;
    case ADS_TYPE_REWARDED: hostType = whisk::AdType::rewarded; return true;
  }
  whisk::log("AdsManager: %d is not an ad type", static_cast<int>(type));
  return false;
}

}  // namespace

AdsManagerDelegate::~AdsManagerDelegate() {
  // A layer that dies while still the delegate must not receive a late ad event.
  AdsManager* manager = AdsManager::getInstance();
  // The check matters when layers overlap: if B has replaced A and A dies afterwards, clearing
  // without it would cut off B.
  if (manager->getDelegate() == this) manager->setDelegate(nullptr);
}

void AdsManager::listenTo(whisk::HostServices* host) {
  host->setAdListener([this](whisk::AdType hostType, whisk::AdEvent event, const std::string& message) {
    if (!delegate_) return;
    // Requests are mapped by a switch but events by number, so this cast relies on both enums
    // using equal values.
    ADS_TYPE type = static_cast<ADS_TYPE>(static_cast<int>(hostType));
    switch (event) {
      case whisk::AdEvent::loaded: delegate_->onAdsLoaded(type); break;
      case whisk::AdEvent::failed: delegate_->onAdsLoadFailed(message, type); break;
      case whisk::AdEvent::expanded: delegate_->onAdsExpanded(type); break;
      case whisk::AdEvent::collapsed: delegate_->onAdsCollapsed(type); break;
    }
  });
}

bool AdsManager::showAds(ADS_TYPE type) {
  whisk::AdType hostType;
  if (!toHostType(type, hostType)) return false;
  whisk::HostServices* host = platformHost("showAds");
  if (!host) return false;
  // One full-screen ad at a time: a second request while one is up is answered as showing and never
  // reaches the platform (it would stack a second ad over the first).
  if (hostType == whisk::AdType::interstitial && host->isFullScreenAdShowing()) return true;
  listenTo(host);
  bool shown = host->showAd(hostType);
  // The banner is placed by the platform whatever it says about loading.
  return hostType == whisk::AdType::banner ? true : shown;
}

void AdsManager::removeAds(ADS_TYPE type) {
  whisk::AdType hostType;
  if (!toHostType(type, hostType)) return;
  if (whisk::HostServices* host = platformHost("removeAds")) host->hideAd(hostType);
}

void AdsManager::preloadAds(ADS_TYPE type) {
  whisk::AdType hostType;
  if (!toHostType(type, hostType)) return;
  whisk::HostServices* host = platformHost("preloadAds");
  if (!host) return;
  listenTo(host);
  host->preloadAd(hostType);
}

bool AdsManager::isFullScreenShowing() const {
  whisk::HostServices* host = platformHost("isFullScreenShowing");
  return host && host->isFullScreenAdShowing();
}

bool AdsManager::isBannerShowing() const {
  whisk::HostServices* host = platformHost("isBannerShowing");
  return host && host->isBannerVisible();
}
