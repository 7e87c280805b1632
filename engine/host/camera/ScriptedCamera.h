// ScriptedCamera: the camera of automation runs. It is there, free and allowed once a permission request
// that asked for the camera (mask bit 2, kCameraPermissionBit) was granted; the script's `camera` step
// takes it away (absent: no camera; busy: another program holds it; refused: the permission withdrawn in
// the system settings) or gives it back (present). While open it shows a synthetic preview — a drawn face,
// a sky backdrop for the front camera and a lemon one for the back — behind the game. The pictures it
// "takes" are the script's `photo FILE` answers (HeadlessServices).
// UI thread only. Depends on: CameraPreview.
#pragma once

#include <cstdint>
#include <string>

#include "engine/host/camera/CameraPreview.h"

namespace whisk {

class ScriptedCamera {
 public:
  static constexpr uint64_t kCameraPermissionBit = 0x4;
  static constexpr int kPreviewWidth = 360;
  static constexpr int kPreviewHeight = 480;

  // present | absent | busy | refused (the script's words).
  void setState(const std::string& state);
  void permissionAnswered(uint64_t mask, bool granted);

  bool isEnabled() const;
  void open();
  void close();
  void switchFacing();
  bool isOpen() const { return open_; }
  bool isFront() const { return front_; }
  const CameraPreview& preview() const { return preview_; }

 private:
  void showFacing();

  CameraPreview preview_;
  std::string state_ = "present";
  bool granted_ = false;
  bool open_ = false;
  bool front_ = true;
};

}  // namespace whisk
