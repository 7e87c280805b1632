/*
 * Stands in for the phone's platform by pairing the game's requests with the script's answers. For
 * permissions and for pictures, whichever side comes first waits in a queue and the other side
 * takes the oldest entry, so the two queues of a pair are never both filled. An answer to a
 * waiting request is handed on within the script's step, while one that was ready beforehand goes
 * through the scheduler. Interstitials need only a flag, set by the script and used up by showing.
 */
#include "engine/host/automation/HeadlessServices.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/host/automation/EventLog.h"
#include "engine/resources/FileUtils.h"

namespace whisk {

namespace {
// Runs `function` at the start of the next frame: answers never arrive inside the request.
void nextFrame(std::function<void()> function) {
  Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(function));
}
}  // namespace

// --- the script's answers

void HeadlessServices::answerPermission(bool granted) {
  // Requests are answered in the order they were made: with codes 7 and 8 waiting, a grant and
  // then a deny give 7 the grant and 8 the denial.
  if (unansweredPermissions_.empty()) {
    earlyPermissionAnswers_.push_back(granted);
    return;
  }
  int code = unansweredPermissions_.front();
  unansweredPermissions_.pop_front();
  log_.write("permission", {{"op", "answer"}, {"code", code}, {"granted", granted}});
  // The camera learns the answer before the game does, so a handler that opens the camera at once
  // meets the updated state.
  camera_.permissionAnswered(permissionMasks_[code], granted);
  deliverPermission(code, granted);
}

void HeadlessServices::answerPicture(const std::string& path) {
  if (unansweredPictures_.empty()) {
    earlyPictures_.push_back(path);
    return;
  }
  PictureSource source = unansweredPictures_.front();
  unansweredPictures_.pop_front();
  deliverPicture(source, path);
}

// Both ways of answering end here, so the photo line is logged when the picture is delivered, not
// when it was requested or named by the script.
void HeadlessServices::deliverPicture(PictureSource source, const std::string& path) {
  log_.write("photo", {{"source", pictureSourceName(source)}, {"path", path}});
  deliverPictureFromAnotherThread(source, path);
}

void HeadlessServices::answerAd(AdEvent event) {
  // The flag is updated before the event goes out, so a handler that calls showAd() sees the new
  // value. Events other than loaded and failed leave it alone.
  if (event == AdEvent::loaded) interstitialLoaded_ = true;
  if (event == AdEvent::failed) interstitialLoaded_ = false;
  log_.write("ads", {{"op", adEventName(event)}, {"type", int(AdType::interstitial)}});
  deliverAdEvent(AdType::interstitial, event, event == AdEvent::failed ? "failed by the script" : "");
}

// --- ads and analytics

bool HeadlessServices::showAd(AdType type) {
  log_.write("ads", {{"op", "show"}, {"type", int(type)}});
  if (type == AdType::banner) {
    setBannerVisible(true);
    return true;
  }
  if (type != AdType::interstitial) return false;
  // With a full-screen ad already showing, the answer is true and a loaded interstitial stays
  // available.
  if (isFullScreenAdShowing()) return true;
  // Read before it is cleared, since one load pays for one show: after a single load, two calls
  // with no ad showing at either give true, then false.
  bool shown = interstitialLoaded_;
  interstitialLoaded_ = false;
  return shown;
}

void HeadlessServices::hideAd(AdType type) {
  log_.write("ads", {{"op", "hide"}, {"type", int(type)}});
  if (type == AdType::banner) setBannerVisible(false);
}

void HeadlessServices::preloadAd(AdType type) { log_.write("ads", {{"op", "preload"}, {"type", int(type)}}); }

void HeadlessServices::sendScreenEvent(const std::string& screen) { log_.write("analytics", {{"screen", screen}}); }

void HeadlessServices::endSession() { log_.write("analytics", {{"op", "endSession"}}); }

// --- permissions

void HeadlessServices::requestPermissions(int requestCode, uint64_t mask) {
  log_.write("permission", {{"code", requestCode}, {"mask", mask}});
  // Stored before the branch because both ways of answering look the mask up by code. Asking again
  // with the same code replaces it.
  permissionMasks_[requestCode] = mask;
  if (earlyPermissionAnswers_.empty()) {
    unansweredPermissions_.push_back(requestCode);
    return;
  }
  // The answer is taken out now, not when the function runs, so a second request in the same frame
  // gets the next one.
  bool granted = earlyPermissionAnswers_.front();
  earlyPermissionAnswers_.pop_front();
  // The queued function holds a pointer to this object, which must still exist when the scheduler
  // runs it.
  nextFrame([this, requestCode, granted] {
    log_.write("permission", {{"op", "answer"}, {"code", requestCode}, {"granted", granted}});
    camera_.permissionAnswered(permissionMasks_[requestCode], granted);
    deliverPermission(requestCode, granted);
  });
}

// --- platform and system

void HeadlessServices::platformCall(const char* call) { log_.write("platform", {{"call", call}}); }

int HeadlessServices::platformCode() {
  log_.write("platform", {{"call", "platformCode"}, {"answer", platformCode_}});
  return platformCode_;
}

void HeadlessServices::rateUs() { platformCall("rateUs"); }

bool HeadlessServices::saveToAlbum(const std::string& path) {
  // The file is not looked at: the call is logged and reported as a success whatever the path.
  log_.write("platform", {{"call", "saveToAlbum"}, {"path", path}});
  return true;
}

void HeadlessServices::sendEmail(const std::string& subject, const std::string& body,
                                 const std::string& attachmentPath) {
  log_.write("platform",
             {{"call", "sendEmail"}, {"subject", subject}, {"body", body}, {"attachment", attachmentPath}});
}

bool HeadlessServices::isTablet() {
  Size frame = Director::getInstance()->getFrameSize();
  float shortSide = std::min(frame.width, frame.height), longSide = std::max(frame.width, frame.height);
  // Sorting the sides makes the result the same in portrait and landscape: 768 x 1024 gives 0.75
  // and true, 1080 x 1920 gives 0.5625 and false. The first test avoids dividing by zero for an
  // empty frame.
  return longSide > 0 && shortSide / longSide >= 0.7f;
}

int HeadlessServices::listAssets(const std::string& folder) {
  return FileUtils::getInstance().getFileCountInFolder(folder);
}

void HeadlessServices::showMoreGames() { platformCall("showMoreGames"); }

void HeadlessServices::openPrivacyPage() { platformCall("openPrivacyPage"); }

void HeadlessServices::setMultiTouchEnabled(bool enabled) {
  log_.write("platform", {{"call", "setMultiTouch"}, {"enabled", enabled}});
  HostServices::setMultiTouchEnabled(enabled);
}

// --- camera and album

void HeadlessServices::requestPicture(PictureSource source) {
  log_.write("platform", {{"call", source == PictureSource::camera ? "requestCameraPicture" : "requestAlbumPicture"}});
  // A request waits for the script only when there is neither an early picture nor a default one.
  if (earlyPictures_.empty() && defaultPicture_.empty()) {
    unansweredPictures_.push_back(source);
    return;
  }
  // An early picture wins over the default and is used up, while the default stays. With one early
  // picture, the first request gets that and the second gets the default.
  std::string path = defaultPicture_;
  if (!earlyPictures_.empty()) {
    path = earlyPictures_.front();
    earlyPictures_.pop_front();
  }
  nextFrame([this, source, path] { deliverPicture(source, path); });
}

void HeadlessServices::setCameraState(const std::string& state) {
  log_.write("platform", {{"call", "cameraState"}, {"state", state}});
  camera_.setState(state);
}

bool HeadlessServices::openCamera() {
  platformCall("openCamera");
  camera_.open();
  return true;
}

bool HeadlessServices::closeCamera() {
  platformCall("closeCamera");
  camera_.close();
  return true;
}

bool HeadlessServices::switchCamera() {
  // Switched before logging, so "front" records the side now in use.
  camera_.switchFacing();
  log_.write("platform", {{"call", "switchCamera"}, {"front", camera_.isFront()}});
  return true;
}

bool HeadlessServices::isCameraEnable() {
  bool enabled = camera_.isEnabled();
  log_.write("platform", {{"call", "isCameraEnable"}, {"answer", enabled}});
  return enabled;
}

void HeadlessServices::requestCameraPicture() { requestPicture(PictureSource::camera); }
void HeadlessServices::requestAlbumPicture() { requestPicture(PictureSource::album); }

}  // namespace whisk
