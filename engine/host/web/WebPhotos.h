// WebPhotos: the camera and the album of the game's page, for WebServices.
// - The camera is the browser's (getUserMedia, front camera first, "switch" to the other facing): the live
//   picture plays in a video element off the page, and every frame the newest picture is copied into the
//   camera preview drawn behind the game (mirrored for the front camera, as a selfie camera shows it). A
//   capture writes the newest picture as PNG ("<folder>/capture.png", replaced each time) and answers with
//   its path; one asked before the first picture is answered with the first one. A camera the player or
//   the browser refuses (permission), that is missing or held by another program answers a pending capture
//   with nothing (the game says it cannot read a picture) and is not usable from then on (isCameraEnabled
//   false: the game shows its no-camera message), with one log line naming why.
// - The album is the browser's file chooser (a hidden <input type=file accept="image/*">): the chosen
//   picture is decoded by the browser (createImageBitmap, which also turns it upright by its EXIF
//   orientation), at most 2048 pixels on its longer side, and written as JPEG ("<folder>/album.jpg"); a
//   file the browser cannot decode is handed over as it came, so the game's own loader refuses it the
//   same way as on the desktop. A cancel answers nothing.
// Pictures live in the memory file system only (<folder> is outside the saved folder): the raw picture
// never reaches IndexedDB, the capture is deleted when the camera closes; the game keeps its own cut-out.
// Answers come on the UI thread, in a later frame (the browser's calls are asynchronous).
// UI thread only. Depends on: CameraPreview, Image, FileUtils, the director's scheduler, emscripten
// (WebPhotos.js). Does not: ask for the camera before the game opens it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/host/HostServices.h"
#include "engine/host/camera/CameraPreview.h"

namespace whisk {

class WebPhotos {
 public:
  using Answer = std::function<void(PictureSource source, const std::string& path)>;
  static constexpr const char* kDefaultFolder = "/tmp/photos";

  explicit WebPhotos(Answer answer, std::string folder = kDefaultFolder);
  ~WebPhotos();
  WebPhotos(const WebPhotos&) = delete;
  WebPhotos& operator=(const WebPhotos&) = delete;

  // --- the camera
  bool openCamera();
  void closeCamera();
  bool switchCamera();
  bool isCameraEnabled() const;
  bool isCameraOpen() const { return open_; }
  void requestCameraPicture();

  // --- the album
  void requestAlbumPicture();
  // The browser has no album to save into: the picture is offered as a download named
  // kDownloadPrefix + its file name. False, with a log line, when there is no such file.
  static constexpr const char* kDownloadPrefix = "frosting-fair-";
  bool offerAsDownload(const std::string& path);

  // The once-a-frame pull while the camera is open or the album is awaited (public for tests).
  void update();
  const CameraPreview& preview() const { return preview_; }
  std::string capturePath() const { return folder_ + "/capture.png"; }
  std::string albumPath() const { return folder_ + "/album.jpg"; }

 private:
  void schedule();
  void unscheduleWhenIdle();
  void answerCapture();
  void answerLater(PictureSource source);  // with no picture, on the next frame

  Answer answer_;
  std::string folder_;
  CameraPreview preview_;
  std::vector<uint8_t> frame_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  bool open_ = false;
  bool front_ = true;
  bool capturePending_ = false;
  bool albumPending_ = false;
  bool scheduled_ = false;
};

}  // namespace whisk
