/*
 * Carries the game's requests to Java and Java's events back. One table gives the name and
 * signature of the methods used on the registered objects, and registerBridge turns a row of it
 * into method identifiers stored beside the object. A call to such an object goes through
 * target(), which gives out env, object and method together or an empty result; calls to static
 * members go through staticEnv() or cameraMethod(). attach() has to run before these, since it
 * supplies the VM and the classes. A call that reaches Java ends with jni::clearException, because
 * a Java exception left pending would break the next JNI call on that thread.
 */
#include "game/platform/android/AndroidHostServices.h"

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "game/platform/android/JniEnvironment.h"
#include "game/platform/android/JniLog.h"

namespace {

// The signature is a JNI descriptor and must match the Java method exactly, or the lookup gives
// null. Its return letter also decides which Call function the callers below use: Z needs
// CallBooleanMethod, F CallFloatMethod, I CallIntMethod and V CallVoidMethod.
struct MethodEntry {
  const char* name;
  const char* signature;
};

struct BridgeSpec {
  const char* className;  // for log lines
  std::vector<MethodEntry> methods;
};

// Method indexes, per bridge, in the order of kBridgeMethods below.
enum { kBannerShow, kBannerRemove };
// Each enum starts again at 0 because it counts within one bridge. kBannerShow and
// kInterstitialShow are both 0, so an index means something only together with its Bridge value.
enum { kInterstitialShow, kInterstitialPreload };
enum { kAnalyticsScreen, kAnalyticsEndSession };
enum { kPermissionRequest };
enum {
  kSystemRateUs,
  kSystemIsTablet,
  kSystemDensity,
  kSystemListAssets,
  kSystemSaveToAlbum,
  kSystemSendEmail,
  kSystemSendEmailAndFilePic,
  kSystemPrivacy
};
enum { kMoreGamesShow };

// Rows follow the order of the Bridge enum and entries the order of the index enums; nothing
// checks this, so change both sides together. For example, kSystemFunction is 4 and kSystemDensity
// is 2, which selects the fifth row and its third entry, densityScale with "()F".
const BridgeSpec kBridgeMethods[AndroidHostServices::kBridgeCount] = {
    {"BannerAdsJni", {{"show", "()V"}, {"remove", "()V"}}},
    {"InterstitialAdsJni", {{"show", "()Z"}, {"preload", "()V"}}},
    {"AnalyticsCenterJni", {{"sendScreenEvent", "(Ljava/lang/String;)V"}, {"endSession", "()V"}}},
    {"PermissionJNI", {{"requestRuntimePermissions", "(IJ)V"}}},
    {"SystemFunction",
     {{"rateUs", "()V"},
      {"isTablet", "()Z"},
      {"densityScale", "()F"},
      {"listAssetFiles", "(Ljava/lang/String;)I"},
      {"saveToAlbum", "(Ljava/lang/String;)Z"},
      {"sendEmail", "(Ljava/lang/String;Ljava/lang/String;)V"},
      {"sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
      {"openPrivacyPage", "()V"}}},
    {"SSCMoreGame", {{"show", "(ILjava/util/HashMap;)V"}}},
};

// The panel kind the game always opens.
constexpr jint kMoreGamesAnimation = 2;

}  // namespace

// C++ runs the initialisation of a local static once, even when several Java threads arrive
// together. The object is never deleted, so no destructor runs at process exit while a Java thread
// may still be calling in.
AndroidHostServices& AndroidHostServices::instance() {
  static AndroidHostServices* services = new AndroidHostServices();  // lives as long as the library
  return *services;
}

// ---------------------------------------------------------------- registration

void AndroidHostServices::attach(JavaVM* vm, JNIEnv* env) {
  // Comes first because jni::env() has nothing to work with until the VM is set. The class lookups
  // belong in this load-time call too: on a thread attached from native code, FindClass sees only
  // the system's classes, not the app's.
  jni::setVm(vm);
  fullAdsStatus_ = jni::findClass(env, "com/common/FullAdsStatus");
  if (fullAdsStatus_) fullAdsIsEnable_ = jni::findStaticMethod(env, fullAdsStatus_, "isEnable", "()Z");

  launchActivity_ = jni::findClass(env, "com/common/android/LaunchActivity");
  if (launchActivity_) {
    activityInstance_ = env->GetStaticFieldID(launchActivity_, "actInstance", "Landroid/app/Activity;");
    if (!activityInstance_) {
      // A failed GetStaticFieldID leaves a NoSuchFieldError pending, and the method lookup that
      // follows may not run with an exception pending.
      env->ExceptionClear();
      jniLog("JNI get Java field actInstance Failed!");
    }
    activityPlatformCode_ = jni::findMethod(env, launchActivity_, "getPlatformCode", "()I");
  }

  glView_ = jni::findClass(env, "com/common/lqview/LQ_glView");
  if (glView_) glViewSetMultTouch_ = jni::findStaticMethod(env, glView_, "setMultTouch", "(Z)V");
  if (!glViewSetMultTouch_) jniLog("not fount======");

  camera_ = jni::findClass(env, "com/common/camera/CameraInterface");  // its methods: on every call
  album_ = jni::findClass(env, "com/common/alumn/AlumnAdapter");
  if (album_) albumOpen_ = jni::findStaticMethod(env, album_, "openAlumn", "()V");
  if (!albumOpen_) jniLog("not fount======");

  hashMap_ = jni::findClass(env, "java/util/HashMap");
  // "<init>" is JNI's name for a constructor, so this is the HashMap constructor without
  // arguments, used by showMoreGames.
  if (hashMap_) hashMapInit_ = jni::findMethod(env, hashMap_, "<init>", "()V");
}

// A null object leaves an earlier registration in place. Otherwise the new entry is built
// completely before the lock is taken, so the Java lookups don't hold up calls on other threads,
// and target() sees either the old entry or the new one, never a mixture.
void AndroidHostServices::registerBridge(Bridge bridge, JNIEnv* env, jobject object) {
  if (!object) {
    jniLog("JNI: %s registered nothing", kBridgeMethods[bridge].className);
    return;
  }
  Registered fresh;
  jclass type = env->GetObjectClass(object);
  for (const MethodEntry& method : kBridgeMethods[bridge].methods) {
    // A null result is stored as well: skipping it would shift the later methods and make their
    // enum indexes pick the wrong ones.
    fresh.methods.push_back(jni::findMethod(env, type, method.name, method.signature));
  }
  env->DeleteLocalRef(type);
  fresh.object = env->NewGlobalRef(object);

  std::lock_guard<std::mutex> lock(mutex_);  // calls in flight hold local references of their own
  // Has to happen under the lock. target() makes its local reference from this global one while
  // holding the same mutex, so it can't be copying a reference that is being deleted.
  if (bridges_[bridge].object) env->DeleteGlobalRef(bridges_[bridge].object);
  bridges_[bridge] = std::move(fresh);
}

// The caller tests the result as a bool before using it. The mutex is held only while the entry is
// read and not during the Java call, so Java may call back into registerBridge from within a call
// without a deadlock.
AndroidHostServices::Target AndroidHostServices::target(Bridge bridge, int method) {
  Target found;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const Registered& registered = bridges_[bridge];
    if (!registered.object) {
      // The flag is guarded by mutex_ and is not reset, so a bridge gets this line at most once in
      // the process, however often its calls are tried.
      if (!reportedUnregistered_[bridge]) {
        reportedUnregistered_[bridge] = true;
        jniLog("JNI: %s has not registered; its calls do nothing", kBridgeMethods[bridge].className);
      }
      return found;
    }
    // A missing method was logged when the object registered.
    found.method = registered.methods[method];
    // With no method, env stays null, so no local reference is made and the result tests false.
    // The same holds when the thread can't get a JNIEnv.
    if (found.method) found.env = jni::env();
    if (found.env) found.object = found.env->NewLocalRef(registered.object);
  }
  return found;
}

JNIEnv* AndroidHostServices::staticEnv(jclass type, jmethodID method) {
  // A missing class or method was logged when the library loaded.
  return type && method ? jni::env() : nullptr;
}

// ---------------------------------------------------------------- from Java

void AndroidHostServices::postAdEvent(whisk::AdType type, whisk::AdEvent event, std::string message) {
  // The closure owns the message, so it outlives the Java call that brought it. Capturing this is
  // sound because the instance is never deleted, however late the scheduler runs the function.
  whisk::Director::getInstance()->getScheduler()->performFunctionInMainThread(
      [this, type, event, message = std::move(message)] { deliverAdEvent(type, event, message); });
}

void AndroidHostServices::postPermissionAnswer(int requestCode, bool granted) {
  whisk::Director::getInstance()->getScheduler()->performFunctionInMainThread(
      [this, requestCode, granted] { deliverPermission(requestCode, granted); });
}

void AndroidHostServices::pictureReady(whisk::PictureSource source, const std::string& path) {
  deliverPictureFromAnotherThread(source, path);
}

// ---------------------------------------------------------------- ads

bool AndroidHostServices::showAd(whisk::AdType type) {
  switch (type) {
    case whisk::AdType::banner: {
      // show is a void method, so Java gives no verdict: the banner is marked visible and true is
      // returned whether or not the bridge was there. The interstitial below returns Java's own
      // answer instead.
      if (Target t = target(kBannerAds, kBannerShow)) {
        t.env->CallVoidMethod(t.object, t.method);
        jni::clearException(t.env, "BannerAdsJni.show");
      }
      setBannerVisible(true);
      return true;
    }
    case whisk::AdType::interstitial: {
      Target t = target(kInterstitialAds, kInterstitialShow);
      if (!t) return false;
      bool shown = t.env->CallBooleanMethod(t.object, t.method);
      // The exception check stands before && so that it runs even when shown is false. After a
      // throw the returned value has no meaning, and the result is false.
      return !jni::clearException(t.env, "InterstitialAdsJni.show") && shown;
    }
    case whisk::AdType::rewarded:
      jniLog("JNI: the game has no rewarded ads");
      return false;
  }
  // Reached only by a value that matches none of the cases, since each of them returns.
  return false;
}

void AndroidHostServices::hideAd(whisk::AdType type) {
  if (type != whisk::AdType::banner) return;  // full-screen ads are closed by the player
  if (Target t = target(kBannerAds, kBannerRemove)) {
    t.env->CallVoidMethod(t.object, t.method);
    jni::clearException(t.env, "BannerAdsJni.remove");
  }
  setBannerVisible(false);
}

void AndroidHostServices::preloadAd(whisk::AdType type) {
  if (type != whisk::AdType::interstitial) return;  // the banner loads when it is shown
  if (Target t = target(kInterstitialAds, kInterstitialPreload)) {
    t.env->CallVoidMethod(t.object, t.method);
    jni::clearException(t.env, "InterstitialAdsJni.preload");
  }
}

bool AndroidHostServices::fullAdsEnabled() {
  JNIEnv* env = staticEnv(fullAdsStatus_, fullAdsIsEnable_);
  if (!env) return true;  // allowed unless the platform says otherwise
  bool enabled = env->CallStaticBooleanMethod(fullAdsStatus_, fullAdsIsEnable_);
  // A throw counts as enabled, in line with the default above. Only a normal return of false gives
  // false.
  return jni::clearException(env, "FullAdsStatus.isEnable") || enabled;
}

// ---------------------------------------------------------------- analytics and permissions

void AndroidHostServices::sendScreenEvent(const std::string& screen) {
  Target t = target(kAnalytics, kAnalyticsScreen);
  if (!t) return;
  jstring name = jni::newString(t.env, screen);
  t.env->CallVoidMethod(t.object, t.method, name);
  jni::clearException(t.env, "AnalyticsCenterJni.sendScreenEvent");
  // Released by hand because on a thread attached from native code local references pile up until
  // it detaches.
  t.env->DeleteLocalRef(name);
}

void AndroidHostServices::endSession() {
  if (Target t = target(kAnalytics, kAnalyticsEndSession)) {
    t.env->CallVoidMethod(t.object, t.method);
    jni::clearException(t.env, "AnalyticsCenterJni.endSession");
  }
}

void AndroidHostServices::requestPermissions(int requestCode, uint64_t mask) {
  if (Target t = target(kPermission, kPermissionRequest)) {
    // The arguments are variadic, so the casts must give exactly the int and long that "(IJ)V"
    // names. The mask's 64 bits pass unchanged; with the top bit set, Java sees a negative long.
    t.env->CallVoidMethod(t.object, t.method, static_cast<jint>(requestCode), static_cast<jlong>(mask));
    jni::clearException(t.env, "PermissionJNI.requestRuntimePermissions");
  }
}

// ---------------------------------------------------------------- launch activity and system functions

int AndroidHostServices::platformCode() {
  // Checked separately because staticEnv covers only the class and the method, and the field may
  // be missing when both were found.
  if (!activityInstance_) return 0;
  JNIEnv* env = staticEnv(launchActivity_, activityPlatformCode_);
  if (!env) return 0;
  // Read anew on each call, so the code comes from the activity the field holds at that moment.
  jobject activity = env->GetStaticObjectField(launchActivity_, activityInstance_);
  if (!activity) {
    jniLog("JNI: the launch activity is not running; platform code 0");
    return 0;
  }
  jint code = env->CallIntMethod(activity, activityPlatformCode_);
  env->DeleteLocalRef(activity);
  return jni::clearException(env, "LaunchActivity.getPlatformCode") ? 0 : code;
}

void AndroidHostServices::rateUs() {
  if (Target t = target(kSystemFunction, kSystemRateUs)) {
    t.env->CallVoidMethod(t.object, t.method);
    jni::clearException(t.env, "SystemFunction.rateUs");
  }
}

bool AndroidHostServices::saveToAlbum(const std::string& path) {
  Target t = target(kSystemFunction, kSystemSaveToAlbum);
  if (!t) return false;
  jstring file = jni::newString(t.env, path);
  bool saved = t.env->CallBooleanMethod(t.object, t.method, file);
  // DeleteLocalRef is one of the few JNI functions allowed while an exception is pending, so it
  // may come before the check.
  t.env->DeleteLocalRef(file);
  return !jni::clearException(t.env, "SystemFunction.saveToAlbum") && saved;
}

void AndroidHostServices::sendEmail(const std::string& subject, const std::string& body,
                                    const std::string& attachmentPath) {
  bool withPicture = !attachmentPath.empty();
  // withPicture picks the method here and the number of arguments below, and the two must agree,
  // because JNI reads as many arguments as the signature names. An empty path gives sendEmail with
  // two strings; "a.png" gives sendEmailAndFilePic with three.
  Target t = target(kSystemFunction, withPicture ? kSystemSendEmailAndFilePic : kSystemSendEmail);
  if (!t) return;
  jstring subjectText = jni::newString(t.env, subject);
  jstring bodyText = jni::newString(t.env, body);
  if (withPicture) {
    jstring file = jni::newString(t.env, attachmentPath);
    t.env->CallVoidMethod(t.object, t.method, subjectText, bodyText, file);
    t.env->DeleteLocalRef(file);
  } else {
    t.env->CallVoidMethod(t.object, t.method, subjectText, bodyText);
  }
  jni::clearException(t.env, "SystemFunction.sendEmail");
  t.env->DeleteLocalRef(bodyText);
  t.env->DeleteLocalRef(subjectText);
}

bool AndroidHostServices::isTablet() {
  Target t = target(kSystemFunction, kSystemIsTablet);
  if (!t) return false;
  bool tablet = t.env->CallBooleanMethod(t.object, t.method);
  return !jni::clearException(t.env, "SystemFunction.isTablet") && tablet;
}

// Returns 0 when the bridge or method is missing or Java throws, so a caller that divides by the
// scale must check for it.
float AndroidHostServices::density() {
  Target t = target(kSystemFunction, kSystemDensity);
  if (!t) return 0;
  float scale = t.env->CallFloatMethod(t.object, t.method);
  return jni::clearException(t.env, "SystemFunction.densityScale") ? 0 : scale;
}

// Java hands back only a number. A 0 may be its answer or may mean that the call failed; the two
// can't be told apart here.
int AndroidHostServices::listAssets(const std::string& folder) {
  Target t = target(kSystemFunction, kSystemListAssets);
  if (!t) return 0;
  jstring name = jni::newString(t.env, folder);
  jint count = t.env->CallIntMethod(t.object, t.method, name);
  t.env->DeleteLocalRef(name);
  return jni::clearException(t.env, "SystemFunction.listAssetFiles") ? 0 : count;
}

void AndroidHostServices::showMoreGames() {
  Target t = target(kMoreGames, kMoreGamesShow);
  // hashMapInit_ is looked up only after hashMap_ was found, so testing it covers both.
  if (!t || !hashMapInit_) return;
  // The signature asks for a HashMap, so an empty one is passed.
  jobject entries = t.env->NewObject(hashMap_, hashMapInit_);
  if (jni::clearException(t.env, "new HashMap")) return;
  t.env->CallVoidMethod(t.object, t.method, kMoreGamesAnimation, entries);
  jni::clearException(t.env, "SSCMoreGame.show");
  t.env->DeleteLocalRef(entries);
}

void AndroidHostServices::openPrivacyPage() {
  if (Target t = target(kSystemFunction, kSystemPrivacy)) {
    t.env->CallVoidMethod(t.object, t.method);
    jni::clearException(t.env, "SystemFunction.openPrivacyPage");
  }
}

void AndroidHostServices::setMultiTouchEnabled(bool enabled) {
  // The base class's part runs first, and also when the Java view's class or method is missing.
  HostServices::setMultiTouchEnabled(enabled);
  JNIEnv* env = staticEnv(glView_, glViewSetMultTouch_);
  if (!env) return;
  env->CallStaticVoidMethod(glView_, glViewSetMultTouch_, static_cast<jboolean>(enabled));
  jni::clearException(env, "LQ_glView.setMultTouch");
}

// ---------------------------------------------------------------- camera and album

// The camera's methods are looked up on every call (the camera class may change what it offers while the
// app runs, e.g. after a permission dialog): each call logs "JNI: NAME method exit!" or "... not exit!".
jmethodID AndroidHostServices::cameraMethod(JNIEnv*& env, const char* label, const char* name, const char* signature) {
  // env is set only when the camera class was found, and a method is found only with an env. A
  // non-null result therefore means env is usable, which is why the callers test the method alone.
  env = camera_ ? jni::env() : nullptr;
  jmethodID method = env ? env->GetStaticMethodID(camera_, name, signature) : nullptr;
  if (env && !method && env->ExceptionCheck()) env->ExceptionClear();  // NoSuchMethodError
  jniLog("JNI: %s method %s", label, method ? "exit!" : "not exit!");
  return method;
}

// True means that the method exists and was called, not that the camera opened: an exception is
// logged and cleared and the result is still true. closeCamera and switchCamera answer in the same
// way.
bool AndroidHostServices::openCamera() {
  JNIEnv* env = nullptr;
  jmethodID method = cameraMethod(env, "open", "openCamera", "()V");
  if (!method) return false;
  env->CallStaticVoidMethod(camera_, method);
  jni::clearException(env, "CameraInterface.openCamera");
  return true;
}

bool AndroidHostServices::closeCamera() {
  JNIEnv* env = nullptr;
  jmethodID method = cameraMethod(env, "close", "closeCamera", "()V");
  if (!method) return false;
  env->CallStaticVoidMethod(camera_, method);
  jni::clearException(env, "CameraInterface.closeCamera");
  return true;
}

bool AndroidHostServices::switchCamera() {
  JNIEnv* env = nullptr;
  // The first string is only the label in the log line; the Java method looked up is switchCamera.
  jmethodID method = cameraMethod(env, "swapFrontAndBackCameras", "switchCamera", "()V");
  if (!method) return false;
  env->CallStaticVoidMethod(camera_, method);
  jni::clearException(env, "CameraInterface.switchCamera");
  return true;
}

bool AndroidHostServices::isCameraEnable() {
  JNIEnv* env = nullptr;
  jmethodID method = cameraMethod(env, "isCameraEnable", "isCameraEnable", "()Z");
  if (!method) return false;
  bool enabled = env->CallStaticBooleanMethod(camera_, method);
  // Unlike the three calls above, a throw gives false here, because the answer itself is what the
  // caller wants.
  return !jni::clearException(env, "CameraInterface.isCameraEnable") && enabled;
}

// Only starts the capture. The picture's path comes back later through
// CameraInterface.pictureCaptureNative and pictureReady; if the method is missing, nothing is
// started and the caller gets no sign of it beyond the log.
void AndroidHostServices::requestCameraPicture() {
  JNIEnv* env = nullptr;
  jmethodID method = cameraMethod(env, "capture", "capture", "()V");
  if (!method) return;
  env->CallStaticVoidMethod(camera_, method);
  jni::clearException(env, "CameraInterface.capture");
}

// The chosen picture comes back through AlumnAdapter.resultPath, which calls pictureReady with the
// album as its source.
void AndroidHostServices::requestAlbumPicture() {
  JNIEnv* env = staticEnv(album_, albumOpen_);
  if (!env) return;
  env->CallStaticVoidMethod(album_, albumOpen_);
  jni::clearException(env, "AlumnAdapter.openAlumn");
}
