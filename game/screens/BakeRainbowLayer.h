// BakeRainbowLayer: the baking screen of the rainbow cupcake. The oven rolls in, then the four-cup tin
// with the rainbow liners and raw batter in the colour of each cup's top band; the player drags the tin
// into the oven (let go elsewhere, it flies back). The door shuts, the oven hums and its timer knob turns
// back for six seconds while each cup bakes into a cupcake striped in the bands poured into it
// (MixTextureNode). The tin comes out and the player taps one cupcake: it is drawn again in its bands,
// lifted to the centre in its liner and its bands are saved as "rainbow_cupcake.png" in the writable
// directory for the cream and decoration screens; the customers cheer and the cream screen follows.
// Depends on: BaseStepLayer, TouchMoveComponent (the drag), FrameStatus (the tin's poses), MixTextureNode,
// FoodData (liners, bands, the saved choice), GamePeopleLayer.
// Does not: bake the normal cupcake (BakeLayer) or add any cream.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/app/FoodData.h"
#include "game/framework/BaseStepLayer.h"

class FrameStatus;
class GamePeopleLayer;
class MixTextureNode;
class TouchMoveComponent;

namespace whisk {
class Sprite;
}

class BakeRainbowLayer : public BaseStepLayer {
 public:
  static constexpr const char* kScene = "BakeRainbowLayer.csb";
  static constexpr int kCupCount = 4;
  static constexpr int kTapAreas = 6;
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
  static constexpr float kBakeSeconds = 6.0f;
  static constexpr float kLiftSeconds = 0.7f;
  static constexpr float kCheerSeconds = 2.2f;

  static BakeRainbowLayer* create();
  bool init() override;

  void onEnterTransitionDidFinish() override;
  // Brings the tin of that name in with its cups filled, and lets it be dragged to the oven.
  void showPan(const std::string& name);
  // A cupcake's tap area: the one to decorate.
  void touchEnd(whisk::ui::Widget* widget) override;

  // The striped cupcake of `bands` into a canvas of `size`, its band pictures from `format` (a printf
  // format taking the colour name), each up to its level × the canvas height. Shared by the tin's cups and
  // the chosen cupcake (and the benchmark).
  static MixTextureNode* makeStriped(const whisk::Size& size, const std::vector<RainbowCupcake>& bands,
                                     const char* format);
  // Writes the canvas as the rainbow cupcake's picture in the writable directory (the path the cream and
  // decoration screens read, FoodData::getDecorationCupcake), dropping the old picture and its cached
  // texture first; false (logged) when it cannot be written.
  static bool saveCupcake(MixTextureNode* striped);
  static std::string savedPath();

  // --- state --------------------------------------------------------------------------------------
  const std::vector<whisk::Sprite*>& getBatterSprites() const { return batters_; }
  const std::vector<MixTextureNode*>& getBakedCups() const { return baked_; }
  int getOvenSoundId() const { return loopSoundId_; }
  TouchMoveComponent* getTinDrag() const { return drag_; }
  GamePeopleLayer* getCustomers() const { return customers_; }
  // The front-view cup lifted to the centre once a cupcake is chosen; null before.
  whisk::Sprite* getChosen() const { return chosen_; }
  MixTextureNode* getChosenBands() const { return chosenBands_; }

 private:
  void fillCups();
  void tinInOven();
  void startBaking();
  void bakeDone();
  void setTapAreasEnabled(bool enabled);
  void choose(int cup);

  GamePeopleLayer* customers_ = nullptr;
  std::vector<whisk::Sprite*> batters_;
  std::vector<whisk::Node*> cups_;
  std::vector<MixTextureNode*> baked_;
  whisk::RefPtr<FrameStatus> poses_;
  TouchMoveComponent* drag_ = nullptr;
  whisk::Sprite* chosen_ = nullptr;
  MixTextureNode* chosenBands_ = nullptr;
};
