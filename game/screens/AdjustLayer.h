// AdjustLayer: fitting a new photo into the face window. The picture lies in a face-shaped window over a
// soft backdrop; one finger moves it, two turn and zoom it (CamerSprite). "btn_ok" cuts the face out with
// the head mask and keeps it as the person's face photo, which the people screens show when they come back;
// "btn_close" leaves without keeping anything; "btn_reset" asks for the camera again and goes back to the
// capture screen. Multi-touch is on while this screen is up.
// Depends on: BaseStepLayer, CamerSprite, PeopleData (savePeople), RuntimePermissionManager,
// EventMotionCotrol, CamerLayer (back to the capture screen), RenderTexture, ClippingNode.
#pragma once

#include "game/framework/BaseStepLayer.h"

namespace whisk {
class ClippingNode;
class RenderTexture;
class Sprite;
}  // namespace whisk

class CamerSprite;

class AdjustLayer : public BaseStepLayer {
 public:
  static constexpr const char* kScene = "AdjustLayer.csb";
  static constexpr const char* kStencil = "PNG/photo/take_photo_bg1.png";
  static constexpr const char* kBackground = "ui/ui_takephoto/takephoto_bg.jpg";
  static constexpr const char* kBackdrop = "PNG/photo/bg(1).jpg";
  static constexpr const char* kHeadMask = "PNG/photo/head.png";
  static constexpr const char* kVoice = "sound/Voice Over/adjust photo.mp3";
  // The corner of the cut-out in "optionLayer": the part of the photo lying there on screen comes to the
  // lower-left corner of the head mask.
  static constexpr float kCutX = 158.19f;
  static constexpr float kCutY = 306.27f;
  static constexpr float kMaskScale = 1.3f;

  static AdjustLayer* create();
  bool init() override;

  void setPicSprite(CamerSprite* picture);
  void touchEnd(whisk::ui::Widget* widget) override;
  bool onBack() override;
  void openCamera();
  void onPermissionGrantedResult(int requestCode, bool granted);

  void onEnter() override;
  void onExit() override;

  CamerSprite* getPicture() const { return picture_; }
  // The work rect: where fingers start and the picture's centre stays (world).
  static whisk::Rect workRect();
  // The face cut out of the picture as it lies now, the size of the head mask; null without a picture.
  whisk::RenderTexture* makeFace();

 private:
  whisk::ClippingNode* window_ = nullptr;
  whisk::Sprite* windowStencil_ = nullptr;
  CamerSprite* picture_ = nullptr;
  whisk::Sprite* backdrop_ = nullptr;
};
