#include "tests/jni/JniTestSupport.h"

#include <cstdarg>
#include <cstdlib>

#include "engine/base/Log.h"

// The JVM looks for this when Boot.start loads "frosting" and finds it in the program itself; it starts
// the library as the phone's loader would.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_frosting(JavaVM* vm, void* reserved) {
  jint version = JNI_OnLoad(vm, reserved);
  // A library linked into the program itself must report at least JNI 1.8, or the JVM refuses it;
  // a lower answer, such as 1.6, is raised.
  return version < JNI_VERSION_1_8 ? JNI_VERSION_1_8 : version;
}

namespace jni_test {

std::vector<std::string> JniTest::bootLog;

namespace {

JNIEnv* startJvm() {
  static JNIEnv* env = nullptr;
  if (env) return env;
  const char* classes = std::getenv("FROSTING_JNI_CLASSES");
  if (!classes) {
    ADD_FAILURE() << "FROSTING_JNI_CLASSES names no stand-in classes (run through CTest)";
    return nullptr;
  }
  // The option points into this string's own buffer, so the string has to live until
  // JNI_CreateJavaVM returns.
  std::string classPath = std::string("-Djava.class.path=") + classes;
  JavaVMOption options[2];
  options[0].optionString = classPath.data();
  options[1].optionString = const_cast<char*>("-Xcheck:jni");  // the JVM checks every JNI call
  JavaVMInitArgs arguments{};
  arguments.version = JNI_VERSION_10;
  arguments.nOptions = 2;
  arguments.options = options;
  arguments.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &arguments) != JNI_OK) {
    ADD_FAILURE() << "the JVM did not start";
    // With env back at null, the next call tries again instead of handing out a half-made
    // environment.
    return env = nullptr;
  }
  // The sink is swapped only around the boot, and the previous one is put back even when
  // Boot.start throws.
  whisk::LogSink previous = whisk::setLogSink([](std::string_view line) { JniTest::bootLog.emplace_back(line); });
  jclass boot = env->FindClass("com/frostingfair/jnitest/Boot");
  if (boot) env->CallStaticVoidMethod(boot, env->GetStaticMethodID(boot, "start", "()V"));
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    ADD_FAILURE() << "Boot.start failed";
  }
  whisk::setLogSink(previous);
  return env;
}

}  // namespace

void JniTest::SetUp() {
  EngineTest::SetUp();
  env = startJvm();
  ASSERT_NE(env, nullptr);
  takeCalls();  // what the boot itself asked is not the test's
}

std::vector<std::string> JniTest::takeCalls() {
  jclass log = env->FindClass("com/frostingfair/jnitest/CallLog");
  auto text = static_cast<jstring>(env->CallStaticObjectMethod(log, env->GetStaticMethodID(log, "take", "()Ljava/lang/String;")));
  if (env->ExceptionCheck()) {  // checked before the next JNI call, as -Xcheck:jni requires
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << "CallLog.take threw";
    env->DeleteLocalRef(log);
    return {};
  }
  const char* chars = env->GetStringUTFChars(text, nullptr);
  std::string all(chars);
  env->ReleaseStringUTFChars(text, chars);
  env->DeleteLocalRef(text);
  env->DeleteLocalRef(log);
  std::vector<std::string> lines;
  size_t start = 0;
  // "a\nb" gives "a" and "b": after the last piece start is 4, past the size of 3, and the loop
  // ends. Empty text gives no lines, not one empty line.
  while (!all.empty() && start <= all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    lines.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Calls static void methods only. The variadic arguments must match the signature, as nothing here
// converts them; a Java exception becomes a test failure and is cleared so that later JNI calls
// are allowed.
void JniTest::callStatic(const char* type, const char* name, const char* signature, ...) {
  jclass found = env->FindClass(type);
  ASSERT_NE(found, nullptr) << type;
  jmethodID method = env->GetStaticMethodID(found, name, signature);
  ASSERT_NE(method, nullptr) << name;
  va_list arguments;
  va_start(arguments, signature);
  env->CallStaticVoidMethodV(found, method, arguments);
  va_end(arguments);
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << type << "." << name << " threw";
  }
  env->DeleteLocalRef(found);
}

void JniTest::setStaticBoolean(const char* type, const char* name, bool value) {
  jclass found = env->FindClass(type);
  ASSERT_NE(found, nullptr) << type;
  env->SetStaticBooleanField(found, env->GetStaticFieldID(found, name, "Z"), value);
  env->DeleteLocalRef(found);
}

int JniTest::bootLinesContaining(const std::string& text) {
  int count = 0;
  // Counts lines, not occurrences: a line holding the text twice adds one.
  for (const std::string& line : bootLog) count += line.find(text) != std::string::npos;
  return count;
}

}  // namespace jni_test
