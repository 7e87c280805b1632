// GamePeopleLayer: the chef who keeps the player company on every step screen. The chosen chef (with
// the player's face photo) walks in to the top right (or to the holder's "chefSpot" mark, where a
// screen's scene has one; the customer to its "customerSpot"), always clear of the screen's buttons
// (ButtonClearance), cheers whenever a step succeeds (happyAnimal), and a tap on the chef's face
// retakes the photo. On the first success a customer walks in from the left and jumps along.
// Step screens add it to their "OpotionLayer" at z-order -1 on their first entry.
// Depends on: LQ_Model, PeopleData, the permission bridge, SceneFlow (the camera screen), SoundPlayer.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "game/framework/BaseStepLayer.h"

class LQ_Model;

class GamePeopleLayer : public BaseStepLayer {
 public:
  static constexpr const char* kHeartParticle = "particles/heartParticle.plist";
  static const whisk::Vec2 kChefPlace;
  static const whisk::Vec2 kOtherHappyPlace;
  static const whisk::Vec2 kOtherDefaultPlace;
  // Empty nodes in a screen's holder that say where the chef and the customer stand on that screen.
  static constexpr const char* kChefSpot = "chefSpot";
  static constexpr const char* kCustomerSpot = "customerSpot";
  static constexpr float kWalkSeconds = 0.8f;  // the chef's and the customer's walk in

  static GamePeopleLayer* create();
  // Creates the layer and adds it to `holder` (a screen's "OpotionLayer") at z-order -1, behind the
  // screen's own nodes. Null when there is no holder or the layer cannot be made.
  static GamePeopleLayer* addBehind(whisk::Node* holder);
  bool init() override;

  // --- entrance and exit
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;

  // --- the success reaction
  void happyAnimal();
  // A chef's cheer, one of three at random: waving "5", a hop "4" with hearts from the hand, or a jump.
  static void chefCheers(LQ_Model* chef);
  void showOtherWithDefault();
  void createotherModel();
  LQ_Model* getCurrentModel() const { return chef_; }
  LQ_Model* getOtherModel() const { return other_; }
  void setHappySound(const std::vector<std::string>& sounds) { happySounds_ = sounds; }
  std::vector<std::string> getHappySound() const { return happySounds_; }

  // --- the face photo
  void openCamera();
  void onPermissionGrantedResult(int requestCode, bool granted);
  void touchEnd(whisk::ui::Widget* /*widget*/) override {}
  // The back key belongs to the step screen below this overlay.
  bool onBack() override { return false; }

 private:
  void putCurrentFace();
  // Where `person` stands: the holder's `mark` (plus `fromMark`) or else `usual`, moved clear of the buttons.
  whisk::Vec2 placeFor(LQ_Model* person, const char* mark, const whisk::Vec2& usual,
                       const whisk::Vec2& fromMark = whisk::Vec2());
  void faceTouched(LQ_Model* model);

  LQ_Model* chef_ = nullptr;   // a child
  LQ_Model* other_ = nullptr;  // a child, once a customer has come
  LQ_Model* photoPeople_ = nullptr;
  std::vector<std::string> happySounds_;
};
