/*
 * Simulates a camera: isEnabled() combines the granted permission with the scripted state, while
 * open_ remembers that a preview is wanted, so setState() can hide it and show it again.
 */
#include "engine/host/camera/ScriptedCamera.h"

namespace whisk {

void ScriptedCamera::setState(const std::string& state) {
  state_ = state;
  if (!isEnabled()) preview_.hide();
  else if (open_) preview_.show();
}

void ScriptedCamera::permissionAnswered(uint64_t mask, bool granted) {
  // An answer to a request without the camera bit leaves granted_ as it was.
  if (mask & kCameraPermissionBit) granted_ = granted;
}

bool ScriptedCamera::isEnabled() const { return granted_ && state_ == "present"; }

void ScriptedCamera::open() {
  open_ = true;
  if (!isEnabled()) return;  // a phone's camera stays dark; the game asks isCameraEnable before a picture
  showFacing();
  preview_.show();
}

void ScriptedCamera::close() {
  open_ = false;
  preview_.hide();
}

void ScriptedCamera::switchFacing() {
  front_ = !front_;
  if (open_ && isEnabled()) showFacing();
}

void ScriptedCamera::showFacing() {
  std::vector<uint8_t> frame = syntheticCameraFrame(kPreviewWidth, kPreviewHeight, front_ ? 0.0f : 1.0f);
  preview_.setFrame(kPreviewWidth, kPreviewHeight, frame.data());
  preview_.setMirrored(front_);
}

}  // namespace whisk
