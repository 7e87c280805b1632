// WebCanvas: the page's canvas as the game sees it. The page's stylesheet makes it fill the window; fit()
// gives it as many pixels as the screen has under it (CSS size × devicePixelRatio), so a phone's sharp
// screen draws sharp, and places the game's frame in it with FrameFit (the shape the page had when the
// game started, fitted whole into the canvas as it is now). Pointer positions arrive in CSS pixels from
// the window's corner and become canvas pixels here.
// Depends on: emscripten's html5.h, FrameFit. Does not: draw, or talk to the director.
#pragma once

#include "engine/math/Vec2.h"

namespace whisk {

class WebCanvas {
 public:
  static constexpr const char* kSelector = "#canvas";

  // Reads the canvas's size on the page and sets its pixel size to match; returns whether it changed.
  // The first call fixes the frame's shape.
  bool fit();
  // The canvas in pixels.
  Size pixelSize() const { return pixels_; }
  // Where the game's frame sits in it (pixels, origin bottom left).
  Rect frameRect() const;
  // Device pixels per CSS pixel.
  float density() const { return density_; }
  // A point in CSS pixels from the window's top left corner, in canvas pixels from the canvas's top left.
  Vec2 pixelFromClient(double clientX, double clientY) const;
  // A point in CSS pixels from the canvas's own top left corner, in canvas pixels.
  Vec2 pixelFromTarget(double targetX, double targetY) const;
  // The other way: canvas pixels (from its top left) in CSS pixels from the window's top left corner.
  Vec2 clientFromPixel(const Vec2& pixel) const;

 private:
  Size pixels_;
  Size css_;
  Vec2 origin_;  // the canvas's top left corner on the page, CSS pixels
  float density_ = 1.0f;
  float shape_ = 0;  // width over height of the frame; 0 until the first fit
};

}  // namespace whisk
