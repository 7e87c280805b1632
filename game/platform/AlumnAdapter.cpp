/*
 * Asks the host for an album picture; without a host it only logs, and the request ends there.
 */
#include "game/platform/AlumnAdapter.h"

#include "engine/base/Log.h"
#include "engine/host/HostServices.h"
#include "game/platform/MainThreadCall.h"
#include "game/platform/PlatformHost.h"

AlumnAdapter* AlumnAdapter::getInstance() {
  static AlumnAdapter instance;
  return &instance;
}

void AlumnAdapter::openAlumn() {
  // Comes before the request, because the picture returns through MainThreadCall.
  MainThreadCall::getInstance()->attach();
  if (whisk::HostServices* host = platformHost("AlumnAdapter::openAlumn")) {
    host->requestAlbumPicture();
  } else {
    whisk::log("not fount======");
  }
}
