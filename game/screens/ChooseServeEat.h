// ChooseServeEat: the serve-or-eat chooser that the decoration screen puts over itself when the
// cupcake is done. The screen dims and "eat", "serve" and "btn_pre" (back to decorating) pop in one
// after another. The buttons do nothing of their own: the decoration screen gives them its choice
// handling (setButtonFunction), which saves the cupcake's pictures and goes on.
// Depends on: BaseStepLayer, StudioLayer, ActionHelper, SoundPlayer.
#pragma once

#include <functional>

#include "game/framework/BaseStepLayer.h"

class ChooseServeEat : public BaseStepLayer {
 public:
  static constexpr const char* kScene = "ChooseServeEat.csb";
  static constexpr const char* kPopSound = "sound/general/stamp.mp3";
  static constexpr float kPopGap = 0.15f;
  static constexpr float kPopSeconds = 0.5f;

  static ChooseServeEat* create();
  bool init() override;
  void onEnterTransitionDidFinish() override;
  // The back key is the screen's below.
  bool onBack() override { return false; }
  // Every released button of the chooser calls `f` instead of the chooser's own handling.
  void setButtonFunction(std::function<void(whisk::ui::Widget*)> f);
};
