// AndroidHostServices: the host services of the phone app, reached through JNI.
// Java bridge objects (ads, analytics, permissions, system functions, more games) register themselves
// through their class's native nativeInit(Object): a global reference is kept and every method identifier
// is looked up once, then; classes reached through static members (the full-screen-ad switch, the launch
// activity, the GL view, the camera and the album) are looked up when the library loads. Whatever is
// missing is logged once, with tag "from jni", and its calls then do nothing. The camera's methods are the
// exception: looked up on every call, each call logging whether its method exists.
// Events from Java (ads, permission answers) may come on any Java thread; they are handed to the UI thread
// with Scheduler::performFunctionInMainThread. Pictures are handed to the picture listener off the UI
// thread, as every host does.
// Depends on: HostServices, JniEnvironment, the director's scheduler. Does not: own any Java object
// beyond the global references of the registered bridges.
#pragma once

#include <jni.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/host/HostServices.h"

class AndroidHostServices final : public whisk::HostServices {
 public:
  // The Java classes that register an object of theirs.
  enum Bridge { kBannerAds, kInterstitialAds, kAnalytics, kPermission, kSystemFunction, kMoreGames, kBridgeCount };

  // The one instance of the process (the entry points reach it here).
  static AndroidHostServices& instance();

  // When the library loads: keeps the VM and looks up the classes with static members.
  void attach(JavaVM* vm, JNIEnv* env);
  // nativeInit(Object) of a bridge class; a second registration replaces the first.
  void registerBridge(Bridge bridge, JNIEnv* env, jobject object);

  // --- from Java, on any thread
  void postAdEvent(whisk::AdType type, whisk::AdEvent event, std::string message);
  void postPermissionAnswer(int requestCode, bool granted);
  void pictureReady(whisk::PictureSource source, const std::string& path);

  // --- HostServices
  bool showAd(whisk::AdType type) override;
  void hideAd(whisk::AdType type) override;
  void preloadAd(whisk::AdType type) override;
  bool fullAdsEnabled() override;
  void sendScreenEvent(const std::string& screen) override;
  void endSession() override;
  void requestPermissions(int requestCode, uint64_t mask) override;
  int platformCode() override;
  void rateUs() override;
  bool saveToAlbum(const std::string& path) override;
  void sendEmail(const std::string& subject, const std::string& body, const std::string& attachmentPath) override;
  bool isTablet() override;
  float density() override;
  int listAssets(const std::string& folder) override;
  void showMoreGames() override;
  void openPrivacyPage() override;
  void setMultiTouchEnabled(bool enabled) override;
  bool openCamera() override;
  bool closeCamera() override;
  bool switchCamera() override;
  bool isCameraEnable() override;
  void requestCameraPicture() override;
  void requestAlbumPicture() override;

 private:
  struct Registered {
    jobject object = nullptr;  // global reference
    std::vector<jmethodID> methods;
  };
  // The object is a local reference of the call's own, so a new registration on another thread (which
  // deletes the old global reference) cannot pull it away mid-call.
  struct Target {
    JNIEnv* env = nullptr;
    jobject object = nullptr;
    jmethodID method = nullptr;
    Target() = default;
    Target(Target&& other) noexcept : env(other.env), object(other.object), method(other.method) {
      other.object = nullptr;
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    Target& operator=(Target&&) = delete;
    ~Target() {
      if (object) env->DeleteLocalRef(object);
    }
    explicit operator bool() const { return env && object && method; }
  };

  AndroidHostServices() = default;
  // The registered object and one of its methods (indexes of the bridge's method table); empty when
  // either is missing.
  Target target(Bridge bridge, int method);
  JNIEnv* staticEnv(jclass type, jmethodID method);
  // The camera class's static method, looked up now; null (logged) when missing. Sets env.
  jmethodID cameraMethod(JNIEnv*& env, const char* label, const char* name, const char* signature);

  std::mutex mutex_;  // registrations come from Java threads
  Registered bridges_[kBridgeCount];
  bool reportedUnregistered_[kBridgeCount] = {};

  // Looked up when the library loads.
  jclass fullAdsStatus_ = nullptr;
  jmethodID fullAdsIsEnable_ = nullptr;
  jclass launchActivity_ = nullptr;
  jfieldID activityInstance_ = nullptr;
  jmethodID activityPlatformCode_ = nullptr;
  jclass glView_ = nullptr;
  jmethodID glViewSetMultTouch_ = nullptr;
  jclass camera_ = nullptr;
  jclass album_ = nullptr;
  jmethodID albumOpen_ = nullptr;
  jclass hashMap_ = nullptr;
  jmethodID hashMapInit_ = nullptr;
};
