/*
 * Gives the bridge classes their host pointer, looked up afresh on each call, and a way to
 * postpone work to the scheduler.
 */
#include "game/platform/PlatformHost.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/host/HostServices.h"

whisk::HostServices* platformHost(const char* operation) {
  whisk::HostServices* host = whisk::HostServices::current();
  if (host) return host;
  static std::mutex mutex;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> lock(mutex);
  // insert reports true only for a new text, so five calls with "removeAds" log one line; the lock
  // keeps the shared set whole if threads meet here.
  if (reported.insert(operation).second) {
    whisk::log("platform: no host services are installed; %s does nothing", operation);
  }
  return nullptr;
}

void runOnNextFrame(std::function<void()> function) {
  whisk::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(function));
}
