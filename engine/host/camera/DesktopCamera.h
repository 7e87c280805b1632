// DesktopCamera: the desktop's camera service. Opening tries the current camera index (the first webcam at
// start; "switch" moves to the next one that opens, and back); while open, every frame pulls the newest
// picture into the preview drawn behind the game (mirrored, as a selfie camera shows it). A capture writes
// the newest picture as PNG into the writable folder ("camera/capture.png", one file, replaced each time)
// and answers with its path; a capture asked before the first picture is answered with the first one. The
// capture file is deleted when the camera closes: a photo the player keeps is the game's own cut-out.
// No camera, or a busy one: not usable (isEnabled false), with one log line naming why.
// UI thread only (the answer callback runs there too). Depends on: VideoDevice, CameraPreview, Image,
// FileUtils, the director's scheduler.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/host/camera/CameraPreview.h"
#include "engine/host/camera/VideoDevice.h"

namespace whisk {

class DesktopCamera {
 public:
  // Called with the captured file's path (empty when the camera failed before a picture came).
  using Answer = std::function<void(const std::string& path)>;
  static constexpr int kMaxCameras = 4;

  DesktopCamera(VideoDeviceFactory factory, std::string captureFolder);
  ~DesktopCamera();
  DesktopCamera(const DesktopCamera&) = delete;
  DesktopCamera& operator=(const DesktopCamera&) = delete;

  bool open();
  void close();
  // To the next camera that opens; false (staying on this one) when there is none.
  bool switchCamera();
  bool isEnabled() const { return device_ != nullptr; }
  bool isOpen() const { return open_; }
  // Takes a picture; `answer` runs once the file is written (perhaps at a later frame).
  void capture(Answer answer);
  // The once-a-frame pull (scheduled by open; public for tests).
  void update();

  int cameraIndex() const { return index_; }
  const CameraPreview& preview() const { return preview_; }
  std::string capturePath() const { return folder_ + "/capture.png"; }

 private:
  bool openIndex(int index);
  void answerWithFrame();

  VideoDeviceFactory factory_;
  std::string folder_;
  std::unique_ptr<VideoDevice> device_;
  CameraPreview preview_;
  VideoFrame frame_;
  bool hasFrame_ = false;
  bool open_ = false;
  int index_ = 0;
  Answer pending_;
};

}  // namespace whisk
