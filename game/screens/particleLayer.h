// particleLayer: the short celebration a step screen lays over itself when the player has finished the
// step — the burst of its scene file's "particle" node with that node's sound, and one spoken word of
// praise picked at random. It never removes itself: the screen that added it is replaced soon after.
#pragma once

#include "game/framework/BaseStepLayer.h"

class particleLayer : public BaseStepLayer {
 public:
  static constexpr const char* kScene = "particleLayer.csb";
  static constexpr const char* kPraise[3] = {"sound/Voice Over/good job.mp3", "sound/Voice Over/well done.mp3",
                                             "sound/Voice Over/nice work.mp3"};

  static particleLayer* create();
  bool init() override;

  // Its widgets (if any) do nothing.
  void touchEnd(whisk::ui::Widget*) override {}
};
