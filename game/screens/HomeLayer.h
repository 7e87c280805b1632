// HomeLayer: the title screen. The chef slides in, the logo spins in and then the play button grows;
// the decorations answer taps (the lollipop wiggles, the butterfly flies off the flower, the balloon
// floats away and comes back), and after 5 s without a touch the screen shows one of them by itself.
// Play opens the oven door and moves on to choosing the chef; the corner buttons rate, open the privacy
// page and the maker's other games. First entry: analytics, music, banner and the welcome voice.
#pragma once

#include "engine/math/Vec2.h"
#include "game/framework/BaseHomeLayer.h"

class SSCMoreGameButton;

class HomeLayer : public BaseHomeLayer {
 public:
  static constexpr const char* kScene = "HomeLayer.csb";
  static constexpr const char* kAnalyticsScreen = "food0.0_cupcake_home";
  static constexpr const char* kMusic = "sound/bg/BG_START.mp3";
  static constexpr const char* kVoice = "sound/Voice Over/start page.mp3";
  static constexpr float kIdleSeconds = 5.0f;
  static constexpr int kIdleZOrder = 50;
  static constexpr int kRisingBalloonZOrder = 25;
  static constexpr float kBalloonAwaySeconds = 6.0f;

  static HomeLayer* create();
  bool init() override;

  // --- entrance
  void onEnterTransitionDidFinish() override;

  // --- buttons and decorations
  void touchEnd(whisk::ui::Widget* widget) override;
  void playClick() override;
  void showAdsCallBack() override;
  // A more-games button on the screen itself, opening the panel (the corner variant of the button).
  void initMoreGame();
  void clickedMoreGameButton();

 private:
  SSCMoreGameButton* makeMoreGameButton(whisk::Node* parent);
  void listenForGirlTaps(whisk::Node* girl);
  void showGirl();
  void showLogo();
  void growPlayButton();
  void flyButterfly(whisk::Node* tapped);
  void releaseBalloon(whisk::ui::Widget* balloon);
  void riseSmallBalloons();
  void demonstrate();

  bool firstEntry_ = true;
  whisk::Vec2 girlPlace_;
  whisk::Vec2 logoPlace_;
};
