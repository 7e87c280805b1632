// The JNI test's fixture: one JVM per process over the stand-in classes named by FROSTING_JNI_CLASSES,
// started the way the phone app starts (Boot.start loads the library, then each bridge registers), and
// small helpers to call the stand-ins and read what they were asked.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "tests/engine/support/EngineTest.h"

namespace jni_test {

class JniTest : public whisk::test::EngineTest {
 public:
  // The log lines written while the library loaded and the bridges registered.
  static std::vector<std::string> bootLog;

 protected:
  void SetUp() override;

  JNIEnv* env = nullptr;

  // The stand-ins' calls since the last take, one line each.
  std::vector<std::string> takeCalls();
  // Calls a static void method of a stand-in (Java exceptions fail the test).
  void callStatic(const char* type, const char* name, const char* signature, ...);
  void setStaticBoolean(const char* type, const char* name, bool value);
  static int bootLinesContaining(const std::string& text);
};

}  // namespace jni_test
