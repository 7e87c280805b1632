// SSCMoreGameButton: the more-games button — a sprite the screens put in a corner or under their home
// button; tapping it calls its click call-back (the screens open the more-games panel from there).
// It shows the picture "ui/btn_more.png" (the promotional icons of a phone's cross-promotion are the
// platform's); until that picture is available, taps pass through it.
// Sizes, in logical units: small 90 × 96, large 103 × 142.
// Depends on: scene2d (Sprite), events (touch listener), director (frame and visible sizes),
// SSCInternalLibManager (tablet, density).
#pragma once

#include <functional>

#include "engine/math/Vec2.h"
#include "engine/scene2d/Sprite.h"

class SSCMoreGameButton : public whisk::Sprite {
 public:
  static constexpr const char* kPicture = "ui/btn_more.png";

  // The screen a corner button is placed on.
  struct Screen {
    bool tablet = false;
    bool landscape = false;
    float visibleHeight = 960;
    float frameHeight = 960;  // pixels
    float density = 1;        // pixels per point
  };

  static SSCMoreGameButton* create(bool small);
  using whisk::Sprite::init;  // the base's init() stays visible beside this one
  bool init(bool small);

  static whisk::Size getButtonSize() { return {103, 142}; }
  static whisk::Size getSmallButtonSize() { return {90, 96}; }

  // The step screens' small button, named "moreGames": added to `screen` at `z` just under its home button
  // (when there is one), opening the more-games panel when pressed.
  static SSCMoreGameButton* addBelowHome(whisk::Node* screen, whisk::Node* home, int z);

  // Puts the button in the parent's bottom-right corner, above the banner when there must be room for
  // it, and adds it to the parent at z-order 9999 when it has no parent yet.
  void showButton(whisk::Node* parent, bool roomForBanner);
  // The corner position showButton uses: x = parent width − 18 − half the large width; y = the margin +
  // half the large height, the margin being 10, or with room for the banner 100 (tablet), 92 (landscape
  // phone) or 60 (portrait phone) scaled by visible height ÷ (frame height ÷ density).
  static whisk::Vec2 cornerPosition(float parentWidth, bool roomForBanner, const Screen& screen);
  // The running screen, as the director and the platform describe it.
  static Screen currentScreen();

  bool isSmall() const { return small_; }
  bool hasPictures() const { return hasPictures_; }

  // Called with the button when a tap on it ends inside it.
  std::function<void(SSCMoreGameButton* button)> clickCall;

 private:
  bool contains(const whisk::Vec2& worldPoint) const;

  bool small_ = false;
  bool hasPictures_ = false;
};
