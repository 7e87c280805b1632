/*
 * Pulls frames from a video device into a preview and turns the newest one into a PNG on request.
 * open() schedules update() for every frame; update() empties the device, feeds the preview and
 * answers a waiting capture. capture() answers at once when a frame is already held, and otherwise
 * leaves its callback in pending_. hasFrame_ tells whether frame_ came from the current device, so
 * it is cleared whenever the device changes or goes.
 */
#include "engine/host/camera/DesktopCamera.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/resources/Image.h"

namespace whisk {

namespace {
const char* const kUpdateKey = "DesktopCamera";
}

DesktopCamera::DesktopCamera(VideoDeviceFactory factory, std::string captureFolder)
    : factory_(std::move(factory)), folder_(std::move(captureFolder)) {}

DesktopCamera::~DesktopCamera() { close(); }

bool DesktopCamera::openIndex(int index) {
  std::unique_ptr<VideoDevice> device = factory_ ? factory_(index) : nullptr;
  if (!device) return false;
  VideoDevice::OpenResult result = device->open();
  if (result != VideoDevice::OpenResult::ok) {
    log("DesktopCamera: the camera %s is %s", device->name().c_str(), openResultName(result));
    return false;
  }
  // The old device is given up only after the new one has opened, so a failed try leaves the
  // current camera running.
  if (device_) device_->close();
  device_ = std::move(device);
  index_ = index;
  hasFrame_ = false;
  return true;
}

bool DesktopCamera::open() {
  open_ = true;
  // Scheduled even when no device opens: update() returns at once while device_ is null.
  Director::getInstance()->getScheduler()->schedule([this](float) { update(); }, this, 0.0f, false, kUpdateKey);
  if (!device_ && !openIndex(index_)) return false;
  preview_.setMirrored(true);
  preview_.show();
  return true;
}

void DesktopCamera::close() {
  if (open_) Director::getInstance()->getScheduler()->unschedule(kUpdateKey, this);
  open_ = false;
  preview_.hide();
  if (device_) device_->close();
  device_.reset();
  hasFrame_ = false;
  if (pending_) {
    // The callback is moved out and pending_ cleared before the call, so a callback that asks for
    // another capture does not have its new request wiped.
    Answer answer = std::move(pending_);
    pending_ = nullptr;
    answer("");  // the camera went before a picture came: the game says it cannot read one
  }
  std::error_code error;
  std::filesystem::remove(capturePath(), error);  // the raw picture never outlives the camera
}

bool DesktopCamera::switchCamera() {
  // Tries every other index once, wrapping round: from 2 it tries 3, 0, 1. index_ changes only
  // when openIndex() succeeds, so the starting point holds during the loop.
  for (int step = 1; step < kMaxCameras; ++step) {
    int next = (index_ + step) % kMaxCameras;
    if (openIndex(next)) return true;
  }
  return false;
}

void DesktopCamera::update() {
  if (!device_) return;
  VideoFrame frame;
  bool got = false;
  // Only the newest of the frames that are ready is shown.
  while (device_->readFrame(frame)) {
    frame_ = std::move(frame);
    got = true;
  }
  if (!got) return;
  hasFrame_ = true;
  preview_.setFrame(frame_.width, frame_.height, frame_.rgba.data());
  if (pending_) answerWithFrame();
}

void DesktopCamera::capture(Answer answer) {
  pending_ = std::move(answer);
  if (!device_) {
    Answer now = std::move(pending_);
    pending_ = nullptr;
    now("");
    return;
  }
  if (hasFrame_) answerWithFrame();
}

void DesktopCamera::answerWithFrame() {
  Answer answer = std::move(pending_);
  pending_ = nullptr;
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  Image picture(frame_.width, frame_.height, frame_.rgba);
  std::string path = capturePath();
  if (!picture.saveToPNG(path, false)) {
    log("DesktopCamera: the picture could not be written");
    path.clear();
  }
  answer(path);
}

}  // namespace whisk
