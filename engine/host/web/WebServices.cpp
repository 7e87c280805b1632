/*
 * Answers the game's host service calls with what a browser page can offer. Ads, e-mail, rating
 * and more games have no counterpart here and are logged, with full-screen style requests reported
 * as failed through an event. Permissions are granted at once, and the screen name and privacy
 * page go to small JavaScript functions. Camera, album and download calls are passed to one
 * WebPhotos, made on first use. Ad and permission results are queued with nextFrame, so they reach
 * the game after its own call has returned.
 */
#include "engine/host/web/WebServices.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/resources/FileUtils.h"

namespace whisk {

namespace {

// Callers queue functions that hold their this pointer, so the WebServices must still exist when
// the scheduler runs them.
void nextFrame(std::function<void()> function) {
  Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(function));
}

// The page's hook: the screen the game shows now, for the page's tests and anything else on it.
EM_JS(void, whisk_screen_shown, (const char* name), {
  const screen = UTF8ToString(name);
  Module['whiskScreen'] = screen;
  window.dispatchEvent(new CustomEvent('whisk-screen', {detail: {screen: screen}}));
});

// A fixed page of the site itself: nothing the game says can change where it goes.
EM_JS(void, whisk_open_privacy_page, (), {
  window.open('privacy.html', '_blank', 'noopener');
});

}  // namespace

WebServices::WebServices(std::function<Size()> canvasSize, std::function<float()> density)
    : canvasSize_(std::move(canvasSize)), density_(std::move(density)) {}

bool WebServices::showAd(AdType type) {
  // A banner is refused by the return value alone; the other types also get a failed event, so a
  // game waiting for the ad to end can go on.
  if (type == AdType::banner) {
    log("WebServices: no ads in the browser (banner not shown)");
    return false;
  }
  log("WebServices: no ads in the browser (type %d)", int(type));
  nextFrame([this, type] { deliverAdEvent(type, AdEvent::failed, "no ads in the browser"); });
  return false;
}

void WebServices::hideAd(AdType type) {
  if (type == AdType::banner) setBannerVisible(false);
}

void WebServices::preloadAd(AdType type) {
  // Preloading follows the same rule as showAd: a failed event for other types, silence for
  // banners.
  if (type != AdType::banner) {
    nextFrame([this, type] { deliverAdEvent(type, AdEvent::failed, "no ads in the browser"); });
  }
}

void WebServices::sendScreenEvent(const std::string& screen) {
  log("WebServices: screen %s", screen.c_str());
  whisk_screen_shown(screen.c_str());
}

void WebServices::endSession() { log("WebServices: end of session"); }

void WebServices::requestPermissions(int requestCode, uint64_t mask) {
  log("WebServices: permissions %d (mask %llu) granted in the browser", requestCode, (unsigned long long)mask);
  // The whole request is granted whatever the mask holds. The browser puts its own camera question
  // to the player when the camera is opened.
  nextFrame([this, requestCode] { deliverPermission(requestCode, true); });
}

void WebServices::rateUs() { log("WebServices: rating the game has no page in the browser; nothing opened"); }

void WebServices::showMoreGames() { log("WebServices: more games has no page in the browser; nothing opened"); }

void WebServices::openPrivacyPage() {
  log("WebServices: opening the site's privacy page");
  whisk_open_privacy_page();
}

bool WebServices::saveToAlbum(const std::string& path) { return photos().offerAsDownload(path); }

void WebServices::sendEmail(const std::string& subject, const std::string&, const std::string&) {
  log("WebServices: the browser sends no e-mail (\"%s\" not sent)", subject.c_str());
}

bool WebServices::isTablet() {
  Size canvas = canvasSize_ ? canvasSize_() : Director::getInstance()->getFrameSize();
  float shortSide = std::min(canvas.width, canvas.height), longSide = std::max(canvas.width, canvas.height);
  // Judged by shape alone, not by size: 1024 by 768 gives 0.75 and counts as a tablet, 1920 by
  // 1080 gives about 0.56 and does not. An empty canvas is no tablet, and testing the long side
  // first avoids dividing by zero.
  return longSide > 0 && shortSide / longSide >= 0.7f;
}

// Without a density function one canvas pixel is taken as one unit.
float WebServices::density() { return density_ ? density_() : 1.0f; }

int WebServices::listAssets(const std::string& folder) { return FileUtils::getInstance().getFileCountInFolder(folder); }

WebPhotos& WebServices::photos() {
  // Created on the first camera, album or download call, so a game that uses none of them never
  // builds it.
  if (!photos_) {
    // No threads in the page: the picture goes to the game's listener here, which hands it to the next frame.
    photos_ = std::make_unique<WebPhotos>(
        [this](PictureSource source, const std::string& path) { deliverPictureOnThisThread(source, path); });
  }
  return *photos_;
}

bool WebServices::openCamera() { return photos().openCamera(); }

bool WebServices::closeCamera() {
  // Closing a camera that is not open does nothing, so the game may call this at any time.
  photos().closeCamera();
  return true;
}

bool WebServices::switchCamera() {
  photos().switchCamera();
  return true;
}

bool WebServices::isCameraEnable() { return photos().isCameraEnabled(); }

void WebServices::requestCameraPicture() { photos().requestCameraPicture(); }

void WebServices::requestAlbumPicture() { photos().requestAlbumPicture(); }

}  // namespace whisk
