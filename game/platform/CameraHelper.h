// CameraHelper: the game's side of the device camera. The capture screen opens it, switches between the
// front and back cameras, asks for a picture and closes it again; the host shows the live preview behind
// the game (the screen leaves a face-shaped hole in its own picture) and answers a capture with a file,
// which MainThreadCall hands to captureEnd on the UI thread. The picture reaches the delegate — the capture
// screen while it is on stage — as a texture; with no delegate it is dropped.
// Depends on: PlatformHost (HostServices' camera), MainThreadCall, Image, Texture2D, Sprite.
// Does not: draw the preview (the host does), keep the picture, or write it anywhere.
#pragma once

#include <string>

namespace whisk {
class Image;
class Texture2D;
}  // namespace whisk

// Implemented by the capture screen.
class CaptureCallback {
 public:
  virtual ~CaptureCallback() = default;
  // A captured picture is ready; null when its file could not be read.
  virtual void completeCapture(whisk::Texture2D* texture) = 0;
  virtual void saveToAlbum(bool saved) = 0;
};

// The picture file as a texture (longer side at most kMaxPhotoSide), alive until the end of the frame;
// null (logged, naming only the source) when it cannot be read.
whisk::Texture2D* loadPictureTexture(const std::string& path, const char* source);
constexpr int kMaxPhotoSide = 2048;

class CameraHelper {
 public:
  static CameraHelper* getInstance();
  virtual ~CameraHelper() = default;

  virtual void open();
  virtual void close();
  // True when the platform could switch.
  virtual bool swapFrontAndBackCameras();
  virtual void capture();
  // UI thread, from MainThreadCall: the last captured file to the delegate.
  virtual void captureEnd();
  virtual void saveToAlbum(whisk::Image* /*image*/) {}
  virtual void saveCall(bool /*saved*/) {}
  virtual bool isCameraEnable();
  virtual whisk::Texture2D* getCaptureTex() { return nullptr; }

  // The receiver of captured pictures; set only while a capture screen is on stage.
  CaptureCallback* delegate = nullptr;

 protected:
  CameraHelper() = default;
};
