#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/host/HostServices.h"
#include "engine/resources/FileUtils.h"
#include "game/platform/AdsManager.h"
#include "game/platform/Analytics.h"
#include "game/platform/EventMotionCotrol.h"
#include "game/platform/FullAdsStatus.h"
#include "game/platform/JNiLunchActivityClass.h"
#include "game/platform/RuntimePermissionManager.h"
#include "game/platform/SSCInternalLibManager.h"
#include "game/platform/SSCMoreGameManager.h"
#include "tests/jni/JniTestSupport.h"

namespace {

using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

// Writes each delegate call with whether it came on the UI (test) thread.
class ThreadRecordingDelegate : public AdsManagerDelegate {
 public:
  // Keeps a reference to the caller's list, which must outlive the delegate.
  explicit ThreadRecordingDelegate(Calls& lines) : lines_(lines) {}
  void onAdsLoaded(ADS_TYPE type) override { add("loaded", type); }
  void onAdsLoadFailed(const std::string& error, ADS_TYPE type) override { add("failed " + error, type); }
  void onAdsExpanded(ADS_TYPE type) override { add("expanded", type); }
  void onAdsCollapsed(ADS_TYPE type) override { add("collapsed", type); }

 private:
  // Writes one line per event, such as "loaded 2722 (UI thread)", so a single comparison checks
  // the order, the ad type and the thread together.
  void add(const std::string& what, ADS_TYPE type) {
    bool onUiThread = std::this_thread::get_id() == uiThread_;
    lines_.push_back(what + " " + std::to_string(type) + (onUiThread ? " (UI thread)" : " (other thread)"));
  }
  Calls& lines_;
  // Taken when the delegate is built, so it has to be built on the thread that runs the frames.
  std::thread::id uiThread_ = std::this_thread::get_id();
};

class JniBridge : public jni_test::JniTest {};

TEST_F(JniBridge, EveryBridgeAndMethodIsFoundWhenTheAppStarts) {
  // Lookups happen while the library loads, so a Java method that has been renamed or given
  // another signature shows up here as a failed line before any call is made.
  EXPECT_EQ(bootLinesContaining("Failed!"), 0);
  EXPECT_EQ(bootLinesContaining("not fount======"), 0);
  EXPECT_EQ(whisk::HostServices::current() != nullptr, true) << "loading the library installs the Android host";
}

TEST_F(JniBridge, EachBridgeCallReachesItsJavaMethodWithItsArguments) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  fs::path writable = fs::temp_directory_path() / ("jni-bridge-" + std::to_string(::getpid()));
  fs::create_directories(writable);
  whisk::FileUtils::getInstance().setWritablePath(writable.string());
  std::string picture = (writable / "share.png").string();
  // The stream is a temporary, closed at the end of this statement, so the picture is on disk
  // before it is shared.
  std::ofstream(picture) << "png";

  AdsManager* ads = AdsManager::getInstance();
  EXPECT_TRUE(ads->showAds(ADS_TYPE_INTERSTITIAL));
  ads->preloadAds(ADS_TYPE_INTERSTITIAL);
  EXPECT_TRUE(ads->showAds(ADS_TYPE_BANNER));
  // Answered on the C++ side from the show and remove calls: the list below holds no Java call for
  // it.
  EXPECT_TRUE(ads->isBannerShowing());
  ads->removeAds(ADS_TYPE_BANNER);
  EXPECT_FALSE(ads->isBannerShowing());
  EXPECT_FALSE(FullAdsStatus::isEnable());
  Analytics::getInstance()->sendScreenEvent("food0.0_cupcake_home");
  Analytics::getInstance()->endSession();
  RuntimePermissionManager::getInstance()->requestRuntimePermissions(1, 0x800004);
  // This value and those of isTablet, densityScale and listAssetFiles below come back from Java,
  // so return values of several types are checked as well as arguments.
  EXPECT_EQ(JNiLunchActivityClass::callIntFun("getPlatformCode"), 33);
  EventMotionCotrol::setMultTouch(true);
  SSCInternalLibManager* system = SSCInternalLibManager::getInstance();
  system->rateUs();
  EXPECT_TRUE(system->isTablet());
  EXPECT_FLOAT_EQ(system->densityScale(), 2.625f);
  EXPECT_EQ(system->listAssetFiles("PNG/decoration/icon/candy"), 12);
  // Filled in by the callback through a reference. The answer is read only after a frame has run,
  // so the variable must live until then.
  bool saved = false;
  system->saveToAlbum(picture, [&saved](bool result) { saved = result; });
  system->sendEmail("Frosting Fair", "a cupcake");
  system->sendEmailAndFilePic("Frosting Fair", "my cupcake", picture);
  system->openPrivacyPage();
  SSCMoreGameManager::show(MORE_GAME_ANIMATION_STANDARD);
  whisk::HostServices::current()->requestCameraPicture();
  whisk::HostServices::current()->requestAlbumPicture();

  // The whole list is compared, so a missing, extra or reordered call fails too. The permission
  // mask 0x800004 is written in decimal by Java: 8388608 + 4 = 8388612.
  EXPECT_EQ(takeCalls(), (Calls{"InterstitialAdsJni.show",
                                "InterstitialAdsJni.preload",
                                "BannerAdsJni.show",
                                "BannerAdsJni.remove",
                                "FullAdsStatus.isEnable",
                                "AnalyticsCenterJni.sendScreenEvent food0.0_cupcake_home",
                                "AnalyticsCenterJni.endSession",
                                "PermissionJNI.requestRuntimePermissions 1 8388612",
                                "LaunchActivity.getPlatformCode",
                                "LQ_glView.setMultTouch true",
                                "SystemFunction.rateUs",
                                "SystemFunction.isTablet",
                                "SystemFunction.densityScale",
                                "SystemFunction.listAssetFiles PNG/decoration/icon/candy",
                                "SystemFunction.saveToAlbum " + picture,
                                "SystemFunction.sendEmail Frosting Fair|a cupcake",
                                "SystemFunction.sendEmailAndFilePic Frosting Fair|my cupcake|" + picture,
                                "SystemFunction.openPrivacyPage",
                                "SSCMoreGame.show 2 {}",
                                "CameraInterface.capture",
                                "AlumnAdapter.openAlumn"}));
  // The result of saving to the album comes back with a frame, like the other answers from Java.
  runFrames(1);
  EXPECT_TRUE(saved);
  fs::remove_all(writable);
}

TEST_F(JniBridge, AdEventsFromJavaThreadsReachTheDelegateOnTheUiThread) {
  Calls delegateCalls;
  ThreadRecordingDelegate delegate(delegateCalls);
  AdsManager* ads = AdsManager::getInstance();
  ads->setDelegate(&delegate);
  ASSERT_TRUE(ads->showAds(ADS_TYPE_INTERSTITIAL));
  const char* fire = "(Ljava/lang/String;)V";
  const char* interstitial = "com/common/android/ads/jni/InterstitialAdsJni";
  // These events come in on Java's threads. Two "expanded" in a row followed by one "collapsed" is
  // deliberate: it tells a count of open ads from a simple flag.
  callStatic(interstitial, "fire", fire, env->NewStringUTF("loaded"));
  callStatic(interstitial, "fire", fire, env->NewStringUTF("expanded"));
  callStatic(interstitial, "fire", fire, env->NewStringUTF("expanded"));
  callStatic(interstitial, "fire", fire, env->NewStringUTF("collapsed"));
  callStatic(interstitial, "fire", fire, env->NewStringUTF("clicked"));
  EXPECT_TRUE(delegateCalls.empty()) << "nothing is delivered on the platform's threads";
  // The manager's own state waits for the frame too, so the game never sees it change in the
  // middle of one.
  EXPECT_FALSE(ads->isFullScreenShowing());
  runFrames(1);
  // The count stands at 2 - 1 = 1, so an ad is still up. A flag cleared by the first collapse
  // would already read false.
  EXPECT_TRUE(ads->isFullScreenShowing()) << "two expanded, one collapsed";
  // The second collapse brings the count to 0, which is what ends the full-screen state after the
  // next frame.
  callStatic(interstitial, "fire", fire, env->NewStringUTF("collapsed"));
  callStatic(interstitial, "fire", fire, env->NewStringUTF("failed"));
  callStatic("com/common/android/ads/jni/BannerAdsJni", "fireLoaded", "()V");
  runFrames(1);
  EXPECT_FALSE(ads->isFullScreenShowing());
  // Events from both frames in the order they were fired. The click has no line because it is only
  // logged. The banner's event, type 2720, reaches the same delegate as the interstitial's, type
  // 2722.
  EXPECT_EQ(delegateCalls, (Calls{"loaded 2722 (UI thread)", "expanded 2722 (UI thread)", "expanded 2722 (UI thread)",
                                  "collapsed 2722 (UI thread)", "collapsed 2722 (UI thread)",
                                  "failed no fill 2722 (UI thread)", "loaded 2720 (UI thread)"}));
  EXPECT_TRUE(loggedContaining("interstitial ad clicked"));
  // The delegate is a local variable, so the manager must let go of the pointer before the test
  // returns.
  ads->setDelegate(nullptr);
}

TEST_F(JniBridge, PermissionAnswersFromJavaReachTheCallBackOnTheUiThread) {
  RuntimePermissionManager* permissions = RuntimePermissionManager::getInstance();
  Calls answers;
  std::thread::id uiThread = std::this_thread::get_id();
  permissions->onPermissionResult = [&](int code, bool granted) {
    answers.push_back(std::to_string(code) + (granted ? " granted" : " refused") +
                      (std::this_thread::get_id() == uiThread ? " (UI thread)" : " (other thread)"));
  };
  // Makes request code 1 a pending one. The answer for code 2 below matches no request and must be
  // dropped.
  permissions->requestRuntimePermissions(1, 0x800004);
  callStatic("com/common/android/permission/PermissionJNI", "answer", "(IZ)V", 2, JNI_TRUE);  // never asked
  callStatic("com/common/android/permission/PermissionJNI", "answer", "(IZ)V", 1, JNI_TRUE);
  EXPECT_TRUE(answers.empty());
  runFrames(1);
  // A single entry shows both that the unasked answer was dropped and that the real one waited for
  // the frame to arrive on the UI thread.
  EXPECT_EQ(answers, (Calls{"1 granted (UI thread)"}));
  EXPECT_TRUE(loggedContaining("----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted"));
  // The callback holds references to local variables and the manager outlives them, so it is
  // cleared here.
  permissions->onPermissionResult = nullptr;
}

TEST_F(JniBridge, CameraPicturesReachThePictureListenerOffTheUiThread) {
  std::string path;
  bool offUiThread = false;
  std::thread::id uiThread = std::this_thread::get_id();
  // Unlike the ad and permission callbacks, this one is called directly on the thread that reports
  // the picture, so a real listener has to do its own hand-over to the UI thread.
  whisk::HostServices::current()->setPictureListener([&](whisk::PictureSource source, const std::string& file) {
    path = std::string(whisk::pictureSourceName(source)) + " " + file;
    offUiThread = std::this_thread::get_id() != uiThread;
  });
  // No frame is run after this. The checks below rely on the listener having finished by the time
  // the call returns.
  callStatic("com/common/camera/CameraInterface", "pictureTaken", "(Ljava/lang/String;)V",
             env->NewStringUTF("/data/pictures/shot.png"));
  EXPECT_EQ(path, "camera /data/pictures/shot.png");
  EXPECT_TRUE(offUiThread);
  // Clears the listener, which refers to local variables, from a host that outlives the test.
  whisk::HostServices::current()->setPictureListener(nullptr);
}

TEST_F(JniBridge, ABridgeObjectWithoutTheMethodsIsLoggedOnceAndDoesNothing) {
  callStatic("com/frostingfair/jnitest/Boot", "registerBrokenInterstitial", "()V");
  EXPECT_TRUE(loggedContaining("from jni: JNI get Java method show Failed!"));
  EXPECT_TRUE(loggedContaining("from jni: JNI get Java method preload Failed!"));
  // Forgets the lines from registration, so the last check can show that the calls themselves add
  // none.
  logLines.clear();
  // With no show method to call, the answer is false, so the game does not wait for an ad that
  // never comes.
  EXPECT_FALSE(AdsManager::getInstance()->showAds(ADS_TYPE_INTERSTITIAL));
  AdsManager::getInstance()->preloadAds(ADS_TYPE_INTERSTITIAL);
  EXPECT_TRUE(takeCalls().empty());
  EXPECT_TRUE(logLines.empty()) << "the failure was logged at registration, not again per call";
}

TEST_F(JniBridge, CallsInFlightWhileTheBridgesRegisterAgainReachJava) {
  const char* analytics = "com/common/android/analyticscenter/AnalyticsCenterJni";
  // Starts registering the bridge again and again from Java while the loop below calls through it,
  // so a call may find its bridge being replaced under it.
  callStatic(analytics, "startStorm", "()V");
  constexpr int kEvents = 3000;
  for (int i = 0; i < kEvents; ++i) Analytics::getInstance()->sendScreenEvent("food0.0_cupcake_home");
  // The storm is ended before the calls are read, so nothing is still registering while they are
  // counted.
  callStatic(analytics, "stopStorm", "()V");
  Calls calls = takeCalls();
  // The count must match exactly: fewer means a call was lost during a change of bridge, more
  // means one was sent twice.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "AnalyticsCenterJni.sendScreenEvent food0.0_cupcake_home"), kEvents);
}

// The partial set of stand-ins has no FullAdsStatus and no LQ_glView.
class JniMissing : public jni_test::JniTest {};

TEST_F(JniMissing, MissingClassesAreLoggedOnceAndTheirCallsFallBack) {
  EXPECT_EQ(bootLinesContaining("JNI get Java class com/common/FullAdsStatus Failed!"), 1);
  // One line for each class that is missing, and below none about methods, since methods of a
  // class that was not found are not looked up.
  EXPECT_EQ(bootLinesContaining("JNI get Java class com/common/lqview/LQ_glView Failed!"), 1);
  EXPECT_EQ(bootLinesContaining("not fount======"), 1);
  EXPECT_EQ(bootLinesContaining("JNI get Java method"), 0) << "the classes that exist are complete";

  EXPECT_TRUE(FullAdsStatus::isEnable()) << "full-screen ads are allowed when the platform cannot say";
  EventMotionCotrol::setMultTouch(true);
  // Called twice with different values, to show that neither the first call nor a repeated one
  // logs or reaches Java.
  EventMotionCotrol::setMultTouch(false);
  EXPECT_TRUE(takeCalls().empty());
  // The failures were logged while the library loaded, and those lines are kept apart from the
  // ones checked here, so only new lines would be found.
  EXPECT_FALSE(loggedContaining("Failed!"));
  EXPECT_FALSE(loggedContaining("not fount======"));
  // The rest of the platform still works.
  EXPECT_TRUE(AdsManager::getInstance()->showAds(ADS_TYPE_INTERSTITIAL));
  // One missing class must not disable the others: the ad call still arrives, and it is the only
  // one.
  EXPECT_EQ(takeCalls(), (Calls{"InterstitialAdsJni.show"}));
}

}  // namespace
