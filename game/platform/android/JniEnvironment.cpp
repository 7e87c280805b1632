/*
 * Gives native code the JNIEnv of the thread it runs on, and wraps the JNI calls that need tidying
 * up afterwards. setVm must come first: until it has stored the VM, env() logs a line and returns
 * null. The VM pointer is shared between threads through an atomic, while the record of having
 * attached is kept per thread. The class and method lookups turn a Java exception into a log line
 * and a null result.
 */
#include "game/platform/android/JniEnvironment.h"

#include <atomic>

#include "game/platform/android/JniLog.h"

namespace jni {

namespace {
std::atomic<JavaVM*> processVm{nullptr};

// Detaches a thread this file attached, when the thread ends.
struct ThreadAttachment {
  bool attached = false;
  ~ThreadAttachment() {
    if (JavaVM* vm = processVm.load(); attached && vm) vm->DetachCurrentThread();
  }
};
thread_local ThreadAttachment attachment;
}  // namespace

void setVm(JavaVM* vm) { processVm.store(vm); }
JavaVM* vm() { return processVm.load(); }

JNIEnv* env() {
  JavaVM* vm = processVm.load();
  if (!vm) {
    jniLog("JNI: no Java VM yet");
    return nullptr;
  }
  JNIEnv* env = nullptr;
  jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (state == JNI_OK) return env;
  if (state == JNI_EDETACHED && vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
    // Set only when the attach above was made here. A thread the VM already knew returns earlier
    // with JNI_OK, keeps false, and is not detached by the destructor.
    attachment.attached = true;
    return env;
  }
  jniLog("JNI: cannot reach the Java VM from this thread");
  return nullptr;
}

std::string toString(JNIEnv* env, jstring text) {
  if (!text) return {};
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (!chars) return {};
  std::string result(chars);
  env->ReleaseStringUTFChars(text, chars);
  return result;
}

jstring newString(JNIEnv* env, const std::string& text) { return env->NewStringUTF(text.c_str()); }

bool clearException(JNIEnv* env, const char* what) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  jniLog("JNI: %s threw; ignored", what);
  return true;
}

jclass findClass(JNIEnv* env, const char* path) {
  jclass local = env->FindClass(path);
  if (!local) {
    env->ExceptionClear();
    jniLog("JNI get Java class %s Failed!", path);
    return nullptr;
  }
  // A local reference ends when the native call returns to Java, so only the global one can be
  // stored and used from other threads.
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

jmethodID findMethod(JNIEnv* env, jclass type, const char* name, const char* signature) {
  jmethodID method = type ? env->GetMethodID(type, name, signature) : nullptr;
  if (!method) {
    env->ExceptionClear();
    jniLog("JNI get Java method %s Failed!", name);
  }
  return method;
}

jmethodID findStaticMethod(JNIEnv* env, jclass type, const char* name, const char* signature) {
  jmethodID method = type ? env->GetStaticMethodID(type, name, signature) : nullptr;
  if (!method) {
    env->ExceptionClear();
    jniLog("JNI get Java method %s Failed!", name);
  }
  return method;
}

}  // namespace jni
