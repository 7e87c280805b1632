// MixLayer: the mixing screen, shared by both cupcakes. The bowl with every ingredient stands under the
// electric mixer; one press of the mixer's button starts its whir, the beaters spin, the batter wobbles
// and cross-fades from separate ingredients into smooth batter over five seconds. Then the mixer leaves,
// the bowl comes forward, the customers cheer, and the game moves on: to the cup liners for the normal
// cupcake, to the rainbow flavours for the rainbow one.
#pragma once

#include <string>
#include <vector>

#include "game/framework/BaseStepLayer.h"

namespace whisk {
class Action;
class NodeGrid;
}  // namespace whisk

class GamePeopleLayer;

class MixLayer : public BaseStepLayer {
 public:
  static constexpr const char* kScene = "MixLayer.csb";
  static constexpr const char* kMixerFrames[3] = {"PNG/3/mixer1.png", "PNG/3/mixer2.png", "PNG/3/mixer3.png"};
  static constexpr int kMoreGameZOrder = 15;
  static constexpr float kPromptDelay = 0.8f;
  static constexpr float kMixerFrameSeconds = 0.2f;
  static constexpr float kMixSeconds = 5.0f;
  static constexpr float kRippleSeconds = 4.0f;
  static constexpr int kRippleTiles = 4;
  static constexpr unsigned kRippleWaves = 8;
  static constexpr float kRippleAmplitude = 7.0f;
  static constexpr float kBatterScale = 0.98f;
  static constexpr float kBatterScaleSeconds = 0.2f;
  static constexpr float kLeaveSeconds = 0.6f;
  static constexpr float kForwardSeconds = 0.7f;
  static constexpr float kForwardScale = 1.2f;
  static constexpr float kForwardX = 350.0f;
  static constexpr float kForwardY = 480.0f;
  static constexpr float kCheerSeconds = 2.5f;

  static MixLayer* create();
  bool init() override;

  // --- the prompt
  void onEnterTransitionDidFinish() override;

  // --- the mixer button
  void touchEnd(whisk::ui::Widget* widget) override;

  // The batter's frames, from the game state record; tests may give another list before the press.
  void setBatterPictures(std::vector<std::string> pictures) { batterPictures_ = std::move(pictures); }
  whisk::NodeGrid* getBatterGrid() const { return batterGrid_; }
  int getMixerSoundId() const { return loopSoundId_; }
  GamePeopleLayer* getCustomers() const { return customers_; }

 private:
  void wrapBatter();
  void startMixing();
  void batterDone();
  void bowlForward();

  std::vector<std::string> batterPictures_;
  whisk::NodeGrid* batterGrid_ = nullptr;  // holds "mixLayer"; a child of the bowl
  whisk::Action* ripple_ = nullptr;        // the batter grid's liquid ripple while mixing
  GamePeopleLayer* customers_ = nullptr;   // a child of "OpotionLayer", made on the first entry
};
