/*
 * Asks the host on each call and keeps no answer of its own.
 */
#include "game/platform/FullAdsStatus.h"

#include "engine/host/HostServices.h"
#include "game/platform/PlatformHost.h"

bool FullAdsStatus::isEnable() {
  whisk::HostServices* host = platformHost("FullAdsStatus::isEnable");
  return host ? host->fullAdsEnabled() : true;
}
