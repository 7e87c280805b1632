// JNiLunchActivityClass: integer answers of the app's launch activity. The game asks only for
// "getPlatformCode" (32 = the Google store build, 33 = the Amazon one, 0 when the host has none).
// Depends on: PlatformHost. Does not: call any other method: a name the host does not offer answers 0,
// so no caller can reach arbitrary methods of the activity.
#pragma once

#include <string>

class JNiLunchActivityClass {
 public:
  static int callIntFun(const std::string& name);
};
