/*
 * Forwards checked screen names and the end of the session to the host, keeping a flag that the
 * session has ended.
 */
#include "game/platform/Analytics.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/host/HostServices.h"
#include "game/platform/PlatformHost.h"

namespace {
constexpr size_t kLongestScreenName = 64;
}  // namespace

bool Analytics::isScreenName(const std::string& screenName) {
  // A name of 64 characters passes; an empty one or one of 65 does not.
  if (screenName.empty() || screenName.size() > kLongestScreenName) return false;
  return std::all_of(screenName.begin(), screenName.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

void Analytics::sendScreenEvent(const std::string& screenName) {
  if (!isScreenName(screenName)) {
    whisk::log("Analytics: '%.64s' is not a screen name; not sent", screenName.c_str());
    return;
  }
  if (whisk::HostServices* host = platformHost("Analytics::sendScreenEvent")) host->sendScreenEvent(screenName);
}

void Analytics::endSessionIfOpen() {
  if (!ended_) endSession();
}

void Analytics::endSession() {
  // Set before the host is looked up, so the session counts as ended even without one. Only
  // endSessionIfOpen reads it: a second direct call asks the host again.
  ended_ = true;
  if (whisk::HostServices* host = platformHost("Analytics::endSession")) host->endSession();
}
