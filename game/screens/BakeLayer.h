// BakeLayer: the baking screen of a normal cupcake. The oven rolls in, then the tin with the six cups
// showing the saved liners and raw batter; the player drags the tin into the oven (let go elsewhere, it
// flies back). The door shuts, the oven hums, its light blinks and the timer knob turns back while all six
// cups bake together for six seconds; the door opens, the tin comes out and the player taps the cupcake to
// decorate. It is lifted to the centre in its liner, the customers cheer, its liner is saved and the
// cream screen follows.
// Depends on: BaseStepLayer, TouchMoveComponent (the drag), FrameStatus (the tin's poses from the editor
// timeline), FoodData (liners, batter and cupcake pictures; the saved choice), GamePeopleLayer.
// Does not: bake the rainbow cupcake (BakeRainbowLayer) or add any cream.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/framework/BaseStepLayer.h"

class FrameStatus;
class GamePeopleLayer;
class TouchMoveComponent;

namespace whisk {
class Sprite;
}

class BakeLayer : public BaseStepLayer {
 public:
  static constexpr const char* kScene = "BakeLayer.csb";
  static constexpr int kCupCount = 6;
  static constexpr const char* kOvenVoice = "sound/Voice Over/oven.mp3";
  static constexpr const char* kChooseVoice = "sound/Voice Over/choose one to decorate.mp3";
  static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
  static constexpr const char* kCloseDoorSound = "sound/oven_closedoor.mp3";
  static constexpr const char* kOvenLoop = "sound/oven1.mp3";
  static constexpr const char* kOpenDoorSound = "sound/oven_open.mp3";
  static constexpr const char* kLightOn = "PNG/6/oven-door1.png";
  static constexpr const char* kLinerMask = "PNG/4/cup_mask1.png";
  static constexpr const char* kBatterMask = "PNG/4/cup_mask.png";
  static constexpr const char* kNextScreen = "AddCreamLayer";

  static constexpr int kMoreGameZOrder = 15;
  static constexpr float kOvenDelay = 0.8f;
  static constexpr float kOvenSeconds = 0.75f;
  static constexpr float kTinDelay = 1.2f;
  static constexpr float kTinSeconds = 0.65f;
  static constexpr float kFingerSeconds = 1.3f;
  static constexpr float kIntoOvenSeconds = 0.5f;
  static constexpr float kLightSeconds = 0.15f;
  static constexpr float kBakeSeconds = 6.0f;
  static constexpr float kOutOfOvenSeconds = 0.6f;
  static constexpr float kLiftSeconds = 0.7f;
  static constexpr float kCheerSeconds = 2.2f;
  // Where the cupcake top sits on the front-view cup, in the cup's own space.
  static constexpr float kTopHeight = 236;

  static BakeLayer* create();
  bool init() override;

  void onEnterTransitionDidFinish() override;
  // Brings the tin of that name in with its cups filled, and lets it be dragged to the oven.
  void showPan(const std::string& name);
  // A cupcake's tap area: the one to decorate.
  void touchEnd(whisk::ui::Widget* widget) override;

  // --- state --------------------------------------------------------------------------------------
  const std::vector<whisk::Sprite*>& getBatterSprites() const { return batters_; }
  const std::vector<whisk::Sprite*>& getBakedSprites() const { return baked_; }
  int getOvenSoundId() const { return loopSoundId_; }
  TouchMoveComponent* getTinDrag() const { return drag_; }
  GamePeopleLayer* getCustomers() const { return customers_; }
  // The front-view cup lifted to the centre once a cupcake is chosen; null before.
  whisk::Sprite* getChosen() const { return chosen_; }

 protected:
  // The rainbow baking screen shares the oven and the tin and brings its own scene, cups and cakes.
  virtual const char* sceneFile() const { return kScene; }
  virtual void fillCups();
  // The cups bake while the oven runs; the first one's cake calls bakeDone() when it is ready.
  virtual void bakeCups();
  virtual void choose(int cup);
  void tinInOven();
  void startBaking();
  void bakeDone();
  void setTapAreasEnabled(bool enabled);

  std::vector<whisk::Node*> cups_;  // the tin's cup nodes, in cup order
  std::vector<whisk::Sprite*> batters_;
  std::vector<whisk::Sprite*> baked_;
  whisk::RefPtr<FrameStatus> poses_;  // the tin's poses, read once from the timeline
  TouchMoveComponent* drag_ = nullptr;
  GamePeopleLayer* customers_ = nullptr;
  whisk::Sprite* chosen_ = nullptr;
};
