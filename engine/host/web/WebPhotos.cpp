/*
 * Runs the page's camera and file chooser by polling: the JavaScript half keeps the state, and
 * update() asks it for news once a frame. openCamera and requestAlbumPicture start that polling,
 * and it stops itself once the camera is closed and no album answer is awaited. A capture request
 * only sets a flag when no picture has arrived yet, and update() answers it with the first one.
 * Camera pictures pass through frame_, which feeds both the preview and the PNG. An empty path in
 * a camera answer means there is no picture.
 */
#include "engine/host/web/WebPhotos.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"

// The JavaScript half (WebPhotos.js).
extern "C" {
void whisk_photos_camera_open(int front);
void whisk_photos_camera_close();
int whisk_photos_camera_state();
int whisk_photos_camera_usable();
int whisk_photos_camera_frame_size(int* width, int* height);
void whisk_photos_camera_read(std::uint8_t* rgba, int width, int height);
void whisk_photos_album_choose(const char* path);
int whisk_photos_album_take();
int whisk_photos_save(const char* path, const char* name);
}

namespace whisk {

namespace {

const char* const kUpdateKey = "WebPhotos";

// What whisk_photos_camera_state answers.
enum CameraState { closed = 0, opening = 1, live = 2, refused = 3, absent = 4, busy = 5, failed = 6 };
// What whisk_photos_album_take answers.
enum AlbumAnswer { nothingYet = 0, chosen = 1, cancelled = 2 };

}  // namespace

WebPhotos::WebPhotos(Answer answer, std::string folder) : answer_(std::move(answer)), folder_(std::move(folder)) {}

WebPhotos::~WebPhotos() {
  if (open_) whisk_photos_camera_close();
  // The scheduled function holds this object's pointer, so it must not stay in the scheduler after
  // the object is gone.
  if (scheduled_) Director::getInstance()->getScheduler()->unschedule(kUpdateKey, this);
}

void WebPhotos::schedule() {
  // The camera and the album share one scheduled update, so a second request must not add another.
  if (scheduled_) return;
  scheduled_ = true;
  Director::getInstance()->getScheduler()->schedule([this](float) { update(); }, this, 0.0f, false, kUpdateKey);
}

void WebPhotos::unscheduleWhenIdle() {
  if (!scheduled_ || open_ || albumPending_) return;
  scheduled_ = false;
  Director::getInstance()->getScheduler()->unschedule(kUpdateKey, this);
}

// ---- the camera

bool WebPhotos::openCamera() {
  if (!open_) {
    open_ = true;
    // A zero width marks that this opening has not delivered a picture yet; requestCameraPicture
    // relies on it.
    frameWidth_ = frameHeight_ = 0;
    whisk_photos_camera_open(front_ ? 1 : 0);  // the browser may ask the player first
  }
  // Opening a camera that is already open skips the browser request and only refreshes the preview
  // and the schedule.
  preview_.setMirrored(front_);
  preview_.show();
  schedule();
  return true;
}

void WebPhotos::closeCamera() {
  if (!open_) return;
  open_ = false;
  whisk_photos_camera_close();
  preview_.hide();
  frame_.clear();
  frameWidth_ = frameHeight_ = 0;
  // A capture still waiting gets its empty answer here, since update() no longer looks at the
  // camera once open_ is false.
  if (capturePending_) {
    capturePending_ = false;
    answerLater(PictureSource::camera);  // the camera went before a picture came
  }
  // The raw picture never outlives the camera.
  if (FileUtils::getInstance().isFileExist(capturePath())) FileUtils::getInstance().removeFile(capturePath());
  unscheduleWhenIdle();
}

bool WebPhotos::switchCamera() {
  if (!open_ || !isCameraEnabled()) return false;
  front_ = !front_;
  whisk_photos_camera_close();
  whisk_photos_camera_open(front_ ? 1 : 0);
  preview_.setMirrored(front_);
  return true;
}

bool WebPhotos::isCameraEnabled() const { return whisk_photos_camera_usable() != 0; }

// An answer that would come inside the game's own call waits for the next frame, as every host's does.
void WebPhotos::answerLater(PictureSource source) {
  // The function takes a copy of the callback instead of this object, so it does not depend on the
  // WebPhotos still existing when it runs.
  Director::getInstance()->getScheduler()->performFunctionInMainThread([answer = answer_, source] { answer(source, ""); });
}

void WebPhotos::requestCameraPicture() {
  if (!open_ || !isCameraEnabled()) {
    log("WebPhotos: no camera to take a picture with");
    answerLater(PictureSource::camera);
    return;
  }
  capturePending_ = true;
  // With a picture already in frame_ the answer comes at once; otherwise the flag stays set until
  // update() copies one.
  if (frameWidth_ > 0) answerCapture();
}

void WebPhotos::answerCapture() {
  // Cleared before the callback runs, so a new request made from inside it is not lost.
  capturePending_ = false;
  FileUtils::getInstance().createDirectory(folder_);
  Image picture(frameWidth_, frameHeight_, frame_);
  std::string path = capturePath();
  if (!picture.saveToPNG(path, false)) {
    log("WebPhotos: the picture could not be written");
    path.clear();
  }
  answer_(PictureSource::camera, path);
}

// ---- the album

void WebPhotos::requestAlbumPicture() {
  FileUtils::getInstance().createDirectory(folder_);
  albumPending_ = true;
  whisk_photos_album_choose(albumPath().c_str());
  schedule();
}

// ---- saving

bool WebPhotos::offerAsDownload(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // For example, "/data/cakes/one.png" is offered as "frosting-fair-one.png"; a path without a
  // slash is used whole.
  const std::string name = std::string(kDownloadPrefix) + (slash == std::string::npos ? path : path.substr(slash + 1));
  if (!whisk_photos_save(path.c_str(), name.c_str())) {
    log("WebPhotos: %s cannot be saved: it is not there", path.c_str());
    return false;
  }
  log("WebPhotos: %s offered as the download %s", path.c_str(), name.c_str());
  return true;
}

// ---- every frame

void WebPhotos::update() {
  if (albumPending_) {
    int taken = whisk_photos_album_take();
    if (taken != nothingYet) {
      // A cancel ends the wait as well, but only a chosen picture calls the game back.
      albumPending_ = false;
      if (taken == chosen) answer_(PictureSource::album, albumPath());
    }
  }
  if (open_) {
    // The order of CameraState matters below: values from refused (3) to failed (6) end a pending
    // capture, while closed and opening leave it waiting.
    int state = whisk_photos_camera_state();
    int width = 0, height = 0;
    if (state == live && whisk_photos_camera_frame_size(&width, &height)) {
      // Four bytes per RGBA pixel, so a 640 by 480 picture takes 1,228,800 bytes. The cast comes
      // first so that the whole product is computed as size_t.
      frame_.resize(static_cast<size_t>(width) * height * 4);
      whisk_photos_camera_read(frame_.data(), width, height);
      frameWidth_ = width;
      frameHeight_ = height;
      preview_.setFrame(width, height, frame_.data());
      if (capturePending_) answerCapture();
    } else if (state >= refused && capturePending_) {
      capturePending_ = false;
      answer_(PictureSource::camera, "");  // refused, missing or busy: the game says it has no picture
    }
  }
  // Comes last because the callbacks above may have closed the camera or asked for another
  // picture.
  unscheduleWhenIdle();
}

}  // namespace whisk
