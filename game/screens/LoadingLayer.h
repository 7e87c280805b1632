// LoadingLayer: the first screen. An orange screen with the 53-frame loading animation (frame 29 is
// left out) and its tune; when the animation ends it fades to the home screen through white, which asks
// for an interstitial once it has arrived, and installs the start-over question for the rest of the run.
#pragma once

#include "game/framework/BaseStepLayer.h"

class LoadingLayer : public BaseStepLayer {
 public:
  static constexpr const char* kSheet = "loading/loading.plist";
  static constexpr const char* kSheetPicture = "loading/loading.png";  // the picture the sheet's frames lie in
  static constexpr const char* kTune = "loading/loading.mp3";
  static constexpr float kFrameSeconds = 0.1f;
  static constexpr float kTuneDelay = 0.3f;
  static constexpr float kHomeFadeSeconds = 1.5f;

  static LoadingLayer* create();
  bool init() override;
  ~LoadingLayer() override;

  // The pictures the screen's first frame shows, loaded ahead at start-up (AppDelegate) while the GL
  // driver starts.
  static std::vector<std::string> ownPictures() { return {kSheetPicture}; }
  // The names of the animation's frames, in order.
  static std::vector<std::string> frameNames();
  // When the animation has ended: on to the home screen.
  void enCallBack();
};
