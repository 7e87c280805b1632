// The native methods the Java side calls, exported under their JNI names. All are static native methods
// of their classes. They may run on any Java thread: each one either registers a bridge object or hands
// its event to AndroidHostServices, which moves it to the UI thread (the audio bridge's hand theirs to
// AndroidAudioBackend, which queues a voice's end and pauses or resumes the sound at once).
#include <jni.h>

#include <memory>

#include "engine/host/HostAudio.h"
#include "engine/host/HostServices.h"
#include "game/platform/android/AndroidAudioBackend.h"
#include "game/platform/android/AndroidHostServices.h"
#include "game/platform/android/JniEnvironment.h"
#include "game/platform/android/JniLog.h"

namespace {

// The first call, made from JNI_OnLoad, creates the instance; the later ones return the same
// object.
AndroidHostServices& host() { return AndroidHostServices::instance(); }

// Only the failed events pass a message; for the others it stays empty.
void adEvent(whisk::AdType type, whisk::AdEvent event, std::string message = {}) {
  host().postAdEvent(type, event, std::move(message));
}

void adClicked(const char* kind) {
  // The game has no use for clicks beyond the expanded and collapsed events that follow them.
  jniLog("JNI: %s ad clicked", kind);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  host().attach(vm, env);
  whisk::HostServices::setCurrent(&host());
  // Sound as on every host (assets found through the search paths, the director's frames as the clock);
  // the device opens on the first sound, once the Java audio bridge has registered.
  whisk::installHostAudio(std::make_unique<AndroidAudioBackend>());
  return JNI_VERSION_1_6;
}

// --- interstitial (full-screen) ads

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit(JNIEnv* env, jclass,
                                                                                      jobject bridge) {
  // The object must be registered before the game can show or preload an interstitial: until then
  // showAd returns false and preloadAd does nothing.
  host().registerBridge(AndroidHostServices::kInterstitialAds, env, bridge);
}
// The exported name spells out the Java package, class and method. Renaming either side alone
// still builds, but the first call from Java then throws an UnsatisfiedLinkError. The jclass
// parameter is there because the method is static.
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialLoaded(JNIEnv*, jclass) {
  adEvent(whisk::AdType::interstitial, whisk::AdEvent::loaded);
}
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialFailed(JNIEnv* env, jclass,
                                                                                                     jstring error) {
  // The text is copied into a std::string before queuing, because the jstring is a local reference
  // that is valid only during this call and on this thread.
  adEvent(whisk::AdType::interstitial, whisk::AdEvent::failed, jni::toString(env, error));
}
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialClicked(JNIEnv*, jclass) {
  // Stops at a log line; nothing is queued for the UI thread.
  adClicked("interstitial");
}
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded(JNIEnv*,
                                                                                                       jclass) {
  adEvent(whisk::AdType::interstitial, whisk::AdEvent::expanded);
}
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialCollapsed(JNIEnv*,
                                                                                                        jclass) {
  adEvent(whisk::AdType::interstitial, whisk::AdEvent::collapsed);
}

// --- banner ads

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeInit(JNIEnv* env, jclass, jobject bridge) {
  // Until this runs, hideAd and showAd for a banner change only the visible flag on the native
  // side.
  host().registerBridge(AndroidHostServices::kBannerAds, env, bridge);
}
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerLoaded(JNIEnv*, jclass) {
  adEvent(whisk::AdType::banner, whisk::AdEvent::loaded);
}
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerFailed(JNIEnv* env, jclass,
                                                                                         jstring error) {
  adEvent(whisk::AdType::banner, whisk::AdEvent::failed, jni::toString(env, error));
}
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerClicked(JNIEnv*, jclass) {
  adClicked("banner");
}
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerExpanded(JNIEnv*, jclass) {
  adEvent(whisk::AdType::banner, whisk::AdEvent::expanded);
}
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerCollapsed(JNIEnv*, jclass) {
  adEvent(whisk::AdType::banner, whisk::AdEvent::collapsed);
}

// --- analytics, permissions, system functions, more games

JNIEXPORT void JNICALL Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit(JNIEnv* env, jclass,
                                                                                             jobject bridge) {
  // Screen events sent before this registration are dropped, not stored for later.
  host().registerBridge(AndroidHostServices::kAnalytics, env, bridge);
}
JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeInit(JNIEnv* env, jclass, jobject bridge) {
  // A permission request made before this point never reaches Java, so it gets no answer through
  // nativeNotifyGranted.
  host().registerBridge(AndroidHostServices::kPermission, env, bridge);
}
JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted(JNIEnv*, jclass,
                                                                                            jint requestCode,
                                                                                            jboolean granted) {
  // The request code is passed on unchanged beside the answer. Comparing with JNI_TRUE turns the
  // 8-bit jboolean into a bool, so a value other than 1 counts as refused.
  host().postPermissionAnswer(requestCode, granted == JNI_TRUE);
}
JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeInit(JNIEnv* env, jclass, jobject bridge) {
  // Until this registration the queries give their fallbacks: isTablet and saveToAlbum return
  // false, density and listAssets return 0.
  host().registerBridge(AndroidHostServices::kSystemFunction, env, bridge);
}
JNIEXPORT void JNICALL Java_com_common_android_moregame_SSCMoreGame_nativeInit(JNIEnv* env, jclass, jobject bridge) {
  // showMoreGames does nothing until this object is registered.
  host().registerBridge(AndroidHostServices::kMoreGames, env, bridge);
}

// --- camera and album pictures (the first parameter of the camera's call is not used)

JNIEXPORT void JNICALL Java_com_common_camera_CameraInterface_pictureCaptureNative(JNIEnv* env, jclass, jint,
                                                                                   jstring path) {
  // Completes requestCameraPicture. Unlike the ad and permission events, the path is not queued
  // for the UI thread, so whatever receives it must expect to run elsewhere.
  host().pictureReady(whisk::PictureSource::camera, jni::toString(env, path));
}
JNIEXPORT void JNICALL Java_com_common_alumn_AlumnAdapter_resultPath(JNIEnv* env, jclass, jstring path) {
  // Completes requestAlbumPicture in the same way; the source value is what tells the receiver the
  // two apart.
  host().pictureReady(whisk::PictureSource::album, jni::toString(env, path));
}

// --- sound: the bridge object, a voice's end (any Java thread), the activity's pause and resume

JNIEXPORT void JNICALL Java_com_common_android_audio_AudioBridge_nativeInit(JNIEnv* env, jclass, jobject bridge) {
  AndroidAudioBackend::registerBridge(env, bridge);
}
JNIEXPORT void JNICALL Java_com_common_android_audio_AudioBridge_nativeVoiceFinished(JNIEnv*, jclass, jint voice) {
  AndroidAudioBackend::voiceFinished(voice);
}
JNIEXPORT void JNICALL Java_com_common_android_audio_AudioBridge_nativeOnPause(JNIEnv*, jclass) {
  AndroidAudioBackend::appPaused();
}
JNIEXPORT void JNICALL Java_com_common_android_audio_AudioBridge_nativeOnResume(JNIEnv*, jclass) {
  AndroidAudioBackend::appResumed();
}

}  // extern "C"
