#include "game/app/AppDelegate.h"

#include <cstdlib>
#include <ctime>

#include "engine/director/Director.h"
#include "engine/host/HostServices.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "game/app/CMVisibleRect.h"
#include "game/app/SceneFlow.h"
#include "game/app/ScreenTable.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/AblumLayer.h"
#include "game/framework/LQ_adLoadingLayer.h"
#include "game/platform/Analytics.h"
#include "game/platform/FullAdsStatus.h"
#include "game/platform/JNiLunchActivityClass.h"
#include "game/screens/LoadingLayer.h"

using namespace whisk;

namespace {
constexpr float kFrameInterval = 0.016666668f;
constexpr int kAmazonPlatform = 33;
constexpr int kGooglePlatform = 32;
}  // namespace

SurfaceAttributes AppDelegate::surfaceAttributes() const { return {8, 8, 8, 8, 24, 8}; }

void AppDelegate::applicationWillOpenSurface() {
  for (const std::string& picture : LoadingLayer::ownPictures()) TextureCache::getInstance().preload(picture);
}

bool AppDelegate::applicationDidFinishLaunching() {
  whisk::HostServices* host = whisk::HostServices::current();
  srand48(host ? host->randomSeed() : static_cast<long>(std::time(nullptr)));
  Director* director = Director::getInstance();
  director->setAnimationInterval(kFrameInterval);
  CMVisibleRect::setupVisibleRect(kDesignWidth, kDesignHeight);

  std::vector<std::string> searchPaths{"scenefiles/"};
  int platform = JNiLunchActivityClass::callIntFun("getPlatformCode");
  if (platform == kAmazonPlatform) searchPaths.push_back("csv_amazon/");
  if (platform == kGooglePlatform) searchPaths.push_back("csv_google/");
  FileUtils::getInstance().setSearchPaths(searchPaths);

  director->setClearColor({0, 0, 0, 0});
  // The album pictures are saved into, and the subject of a shared picture's e-mail.
  AblumLayer::mailTitle = "Frosting Fair";
  registerScreens();
  SceneFlow::runFirst("LoadingLayer");
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  Director::getInstance()->stopAnimation();
  // The music, and the effects too: with the frame loop stopped nothing would end a loop (the mixer's
  // whirr, the oven's hum) while the app is away.
  SoundPlayer::getInstance()->pauseForBackground();
}

void AppDelegate::applicationWillEnterForeground() {
  Director::getInstance()->startAnimation();
  // The loading layer is put up on the next frame, over whatever screen the player comes back to.
  if (FullAdsStatus::isEnable()) {
    AdLoadingLayerBase::showLoading<LQ_adLoadingLayer>(true, nullptr, AdLoadingLayerBase::kZOrder);
  }
  SoundPlayer::getInstance()->resumeFromBackground();
}

void AppDelegate::applicationWillTerminate() { Analytics::getInstance()->endSessionIfOpen(); }
