/*
 * Passes the multi-touch switch straight to the host; without one, nothing changes.
 */
#include "game/platform/EventMotionCotrol.h"

#include "engine/host/HostServices.h"
#include "game/platform/PlatformHost.h"

void EventMotionCotrol::setMultTouch(bool enabled) {
  if (whisk::HostServices* host = platformHost("EventMotionCotrol::setMultTouch")) host->setMultiTouchEnabled(enabled);
}
