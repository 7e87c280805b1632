// BaseHomeLayer: the base of the home screen. Its buttons "btn_more" (the more-games page), "btn_play"
// (playClick) and "btn_rate" (the rate-us page), and the back key, which asks whether to leave the game:
// a yes ends the session and, half a second later with touches off, the application.
#pragma once

#include "game/framework/BaseStepLayer.h"

class BaseHomeLayer : public BaseStepLayer {
 public:
  static constexpr const char* kExitMessage = "Are you sure you want to exit this game?";
  static constexpr float kExitDelay = 0.5f;

  void touchEnd(whisk::ui::Widget* widget) override;
  bool onBack() override;
  // Shows the full-screen-ad loading layer; the home screen says where.
  virtual void showAdsCallBack() = 0;
  virtual void playClick();

 protected:
  // The screen the base would open on play; the home screen opens its own.
  std::string nextClassName_;
};
