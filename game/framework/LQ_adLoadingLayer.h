// LQ_adLoadingLayer: the full-screen-ad loading layer the game shows — a soft shade with a beating
// heart over the screen while an interstitial is asked for. It waits at most 0.5 s, which with
// whole-second timing means until the clock's second changes, unless the ad is on screen.
// Shown only through AdLoadingLayerBase::showLoading<LQ_adLoadingLayer>.
#pragma once

#include "game/framework/AdLoadingLayerBase.h"

class LQ_adLoadingLayer : public AdLoadingLayerBase {
 public:
  static constexpr float kMaxTime = 0.5f;

  static LQ_adLoadingLayer* create();
  bool init() override;
};
