/*
 * Bridges picture notifications to the scheduler's update. pictureReady writes a path and its
 * message under lock_; update swaps the queue out and then calls the camera or album side with the
 * lock released. attach connects both ends, the timer and the host's listener, so it must have run
 * against the current scheduler and host before an answer can arrive.
 */
#include "game/platform/MainThreadCall.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Image.h"
#include "game/platform/AlumnAdapter.h"
#include "game/platform/CameraHelper.h"

using namespace whisk;

std::string androidCameraSavePath;

namespace {
const char* const kUpdateKey = "MainThreadCall";
}  // namespace

MainThreadCall::MainThreadCall() { attach(); }

MainThreadCall::~MainThreadCall() {
  if (scheduler_) scheduler_->unschedule(kUpdateKey, this);
}

void MainThreadCall::attach() {
  // Asked of the scheduler itself, so a scheduler replaced meanwhile (tests) is picked up without a stale
  // pointer being compared. An every-frame timer, so asking again never disturbs a running update.
  Scheduler* scheduler = Director::getInstance()->getScheduler();
  if (!scheduler->isScheduled(kUpdateKey, this)) {
    scheduler->schedule([this](float dt) { update(dt); }, this, 0.0f, false, kUpdateKey);
  }
  scheduler_ = scheduler;
  // With no host only the timer is set, so attach has to run again once one is installed.
  if (HostServices* host = HostServices::current()) {
    host->setPictureListener([this](PictureSource source, const std::string& path) { pictureReady(source, path); });
  }
}

void MainThreadCall::pushMesssage(kMessage message) {
  std::lock_guard<std::mutex> guard(lock_);
  pending_.push_back(message);
}

void MainThreadCall::pictureReady(PictureSource source, const std::string& path) {
  std::lock_guard<std::mutex> guard(lock_);
  if (source == PictureSource::camera) {
    androidCameraSavePath = path;
    pending_.push_back(kCameraPictureReady);
  } else {
    albumPath_ = path;
    pending_.push_back(kAlbumPictureReady);
  }
}

std::string MainThreadCall::getAlbumPath() {
  std::lock_guard<std::mutex> guard(lock_);
  return albumPath_;
}

std::string MainThreadCall::getCameraPath() {
  std::lock_guard<std::mutex> guard(lock_);
  return androidCameraSavePath;
}

size_t MainThreadCall::pendingCount() {
  std::lock_guard<std::mutex> guard(lock_);
  return pending_.size();
}

void MainThreadCall::update(float) {
  std::vector<kMessage> messages;
  std::string albumPath;
  {
    // Held only for the swap: lock_ is not recursive, so a handler calling getCameraPath or
    // pushMesssage under it would deadlock. Messages queued while handling wait for the next
    // update.
    std::lock_guard<std::mutex> guard(lock_);
    if (pending_.empty()) return;
    messages.swap(pending_);
    // One path serves the whole batch: two album messages taken together both get the path stored
    // last.
    albumPath = albumPath_;
  }
  for (kMessage message : messages) {
    if (message == kCameraPictureReady) {
      CameraHelper::getInstance()->captureEnd();
    } else {
      albumPictureReady(albumPath);
    }
  }
}

void MainThreadCall::albumPictureReady(const std::string& path) {
  AlumnAdapter* album = AlumnAdapter::getInstance();
  // With nobody listening, the file is not even loaded.
  if (!album->callback) return;
  // The callee may replace the call-back (a new screen); this answer goes to the one that asked.
  auto callback = album->callback;
  Texture2D* texture = loadPictureTexture(path, "album");
  callback(texture);
}
