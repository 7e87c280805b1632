/*
 * Answers one known name from the host and logs any other before a host is even looked up.
 */
#include "game/platform/JNiLunchActivityClass.h"

#include "engine/base/Log.h"
#include "engine/host/HostServices.h"
#include "game/platform/PlatformHost.h"

int JNiLunchActivityClass::callIntFun(const std::string& name) {
  if (name != "getPlatformCode") {
    whisk::log("JNiLunchActivityClass: the launch activity offers no '%s'; 0", name.c_str());
    return 0;
  }
  whisk::HostServices* host = platformHost("JNiLunchActivityClass::callIntFun");
  return host ? host->platformCode() : 0;
}
