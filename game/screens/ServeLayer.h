// ServeLayer: the serving screen, pushed over the decoration screen when the player chooses to serve.
// The chef (the chosen child, wearing the player's face photo) walks in on the left; then, one after
// another without end, the finished cupcake ("fileImageCup.png", saved by the decoration screen) arcs
// in on its plate and a customer walks in from the right. The player drags the plate onto the customer's
// spot: the customer takes the cupcake and walks away waving while the chef cheers, and the next one
// comes. Tapping a customer's face (after the photo permission) takes a photo for that customer through
// the camera screen. "btn_next" comes in after the first cupcake served; "btn_camer" opens the album pop-up.
// Depends on: LQ_Model and PeopleData (the children, their photos), TouchMoveComponent (the plate),
// EatLayer (the rating question and the buttons' entrance, shared), AblumLayer, SceneFlow.
// Does not: keep count of the customers, or keep a customer's photo once that customer has left.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "game/framework/BaseStepLayer.h"

namespace whisk {
class RenderTexture;
class Texture2D;
}  // namespace whisk
class LQ_Model;
class TouchMoveComponent;

class ServeLayer : public BaseStepLayer {
 public:
  static constexpr const char* kScene = "ServeLayer.csb";
  static constexpr const char* kDefaultHead = "PNG/photo/head.png";
  static constexpr const char* kComingVoice = "sound/Voice Over/customer's coming.mp3";
  static constexpr const char* kPhotoVoice = "sound/Voice Over/take photo to be customer.mp3";
  static constexpr const char* kThanksVoice = "sound/Voice Over/eat & serve finish.mp3";
  static constexpr const char* kCheer = "sound/cheer_star.mp3";
  static constexpr const char* kCameraSound = "sound/camera.mp3";

  // Where the people stand and where a served customer walks off to, in "OptionLayer".
  static const whisk::Vec2 kChefPlace;
  static const whisk::Vec2 kCustomerPlace;
  static const whisk::Vec2 kCustomerExit;
  static constexpr float kWalkSeconds = 0.8f;
  static constexpr float kPlateSeconds = 0.65f;
  static constexpr float kInputDelay = 0.8f;
  static constexpr float kPhotoPromptDelay = 1.4f;
  static constexpr float kLeaveSeconds = 4.0f;
  static constexpr float kCustomerScale = 0.8f;
  // Our children are drawn tall for the choosing screen's stage; behind the counter the chef stands a
  // little smaller, so that her hat and her happy jump stay clear of the buttons in the top row.
  static constexpr float kChefScale = 0.8f;
  static constexpr float kLeaveScale = 0.7f;
  static constexpr float kButtonSeconds = 0.75f;
  // The cupcake in the customer's left hand.
  static constexpr float kHeldScale = 0.5208f;
  static const whisk::Vec2 kHeldPlace;

  static ServeLayer* create();
  bool init() override;
  ~ServeLayer() override;

  // --- entrance -----------------------------------------------------------------------------------
  void onEnterTransitionDidFinish() override;

  // --- customers ----------------------------------------------------------------------------------
  // The plate arcs in and the next customer walks in.
  void showcustomer();
  // "btn_next" comes in after the first cupcake served, and stays.
  void checkEnd();

  // --- a customer's photo -------------------------------------------------------------------------
  void onPermissionGrantedResult(int requestCode, bool granted);
  void openCamera();

  // --- buttons ------------------------------------------------------------------------------------
  void touchEnd(whisk::ui::Widget* widget) override;
  void saveAbumle();

  // --- state --------------------------------------------------------------------------------------
  LQ_Model* getChef() const { return chef_; }
  LQ_Model* getCustomer() const { return customer_; }
  TouchMoveComponent* getPlateDrag() const { return plateDrag_; }
  int getServed() const { return served_; }

 private:
  void setUp();
  // The cupcake drawn from its cup and baked top, for when the decoration screen saved no picture.
  whisk::Texture2D* drawnCupcake();
  void makePlateDraggable();
  void bringCustomer();
  void showPhotoPrompt();
  void serve();
  void chefReacts();

  LQ_Model* chef_ = nullptr;         // in "OptionLayer"
  LQ_Model* customer_ = nullptr;     // in "OptionLayer"; null between customers
  LQ_Model* photoPeople_ = nullptr;  // whose face was tapped
  TouchMoveComponent* plateDrag_ = nullptr;  // on "cupdec"
  int voiceId_ = -1;
  int served_ = 0;
  bool askedPermission_ = false;
  whisk::RefPtr<whisk::RenderTexture> drawnCupcake_;
  std::vector<std::string> praiseVoices_;
  std::vector<whisk::Vec2> buttonPlaces_;
  whisk::Vec2 cupPlace_;
  whisk::Vec2 nextPlace_;
};
