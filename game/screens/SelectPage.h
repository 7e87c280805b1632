// SelectPage: the cupcake type screen. The chef walks in from the right and waves; once the greeting
// is over the two cards answer taps: "Layer1" (a normal cupcake) leads to the flavour screen, "Layer2"
// (a rainbow cupcake) straight to adding the ingredients. A choice sparkles on its card, freezes the
// screen's buttons and moves on a second later; the next screen then puts up the full-screen-ad
// loading layer.
#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "game/framework/BaseStepLayer.h"

class SSCMoreGameButton;

namespace whisk::studio {
class Armature;
}

class SelectPage : public BaseStepLayer {
 public:
  static constexpr const char* kScene = "SelectPage.csb";
  static constexpr const char* kChefSheet = "acg/1chef/Plist.plist";
  static constexpr const char* kChefFrames = "acg/1chef/model1/Resources";
  static constexpr const char* kVoice = "sound/Voice Over/choose cupcake.mp3";
  static constexpr const char* kChoiceSound = "sound/general/draw_success.mp3";
  static constexpr const char* kChoiceParticle = "particles/decorateParticle.plist";
  static constexpr int kParticleZOrder = 30;
  static constexpr int kMoreGameZOrder = 15;
  static constexpr float kWalkSeconds = 1.0f;
  static constexpr float kChoiceDelay = 1.0f;

  static SelectPage* create();
  bool init() override;

  // --- the chef's entrance
  void onEnterTransitionDidFinish() override;

  // --- the choice
  void touchEnd(whisk::ui::Widget* widget) override;

 private:
  void walkChefIn(whisk::studio::Armature* chef);
  void setCardsTouchable(bool touchable);
  void leaveFor(const std::string& screen);

  whisk::Vec2 chefPlace_;
  bool chefPlaceKnown_ = false;
};
