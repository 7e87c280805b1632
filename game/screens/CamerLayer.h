// CamerLayer: the capture screen, pushed over the people screen for one person (PeopleData::getCamerPeopele).
// Its backdrop covers everything except a face-shaped hole, which opens with a little overshoot; the host's
// camera preview shows through the hole. A person who has a photo sees it in the hole instead, with the
// camera closed, and may delete it (the file goes) or take a new one. The camera button takes one picture
// (input stays off until it arrives; a second quick press does nothing), the album button picks one, the
// switch button turns between the front and back cameras. A picture goes on to the adjusting screen, in the
// same scene; a camera that may not be used or a picture that cannot be read shows its message. However the
// screen is left, a camera it opened is closed.
// Depends on: BaseStepLayer, CameraHelper (CaptureCallback), AlumnAdapter, PeopleData, MyDialog, AdjustLayer.
#pragma once

#include "engine/base/RefPtr.h"
#include "game/framework/BaseStepLayer.h"
#include "game/platform/CameraHelper.h"

namespace whisk {
class ClippingNode;
class Sprite;
class Texture2D;
}  // namespace whisk

class CamerLayer : public BaseStepLayer, public CaptureCallback {
 public:
  static constexpr const char* kScene = "CamerLayer.csb";
  static constexpr const char* kStencil = "PNG/photo/take_photo_bg1.png";
  static constexpr const char* kBackground = "ui/ui_takephoto/takephoto_bg.jpg";
  static constexpr const char* kBackdrop = "PNG/photo/bg(1).jpg";
  static constexpr const char* kCameraVoice = "sound/Voice Over/take picture pop up.mp3";
  static constexpr const char* kDeleteVoice = "sound/Voice Over/delete photo.mp3";
  static constexpr const char* kCameraMessage =
      "You have no access to the camera. Please check your device settings and try again";
  static constexpr const char* kStorageMessage =
      "You have no access to the storage. Please check your device settings and try again";
  static constexpr float kOpenSeconds = 0.5f;
  static constexpr float kHoleScaleX = 1.17f;
  static constexpr float kHoleScaleY = 1.3f;
  // The saved face is drawn small (the people's heads); in the hole it is shown this much bigger.
  static constexpr float kShownPhotoScale = 2.0f;

  static CamerLayer* create();
  ~CamerLayer() override;
  bool init() override;

  void touchEnd(whisk::ui::Widget* widget) override;
  bool onBack() override;
  void completeCapture(whisk::Texture2D* texture) override;
  void saveToAlbum(bool) override {}

  void onEnter() override;
  void onExit() override;

  bool isCapturing() const { return capturing_; }
  bool isCameraOpen() const { return cameraOpen_; }
  whisk::Sprite* getShownPhoto() const { return shownPhoto_; }

  // Shows the one-button message over the running scene, without the dimming panel.
  static void showMessage(const char* message);
  // Puts a screen in place of everything in the running scene (the camera screens replace each other).
  static void replaceRunningScreen(whisk::Node* screen);

 private:
  void albumAnswer(whisk::Texture2D* texture);
  void goAdjust(whisk::Texture2D* texture);
  void startCamera();
  void forgetPhoto();
  void showButton(const char* name, bool visible);
  void leave();

  whisk::ClippingNode* cover_ = nullptr;
  whisk::Sprite* stencil_ = nullptr;
  whisk::ClippingNode* photoWindow_ = nullptr;  // the backdrop behind a shown photo
  whisk::Sprite* shownPhoto_ = nullptr;
  bool capturing_ = false;
  bool cameraOpen_ = false;
  bool albumAsked_ = false;
};
