#include "engine/host/web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/host/FrameFit.h"

namespace whisk {

namespace {

// The canvas's top left corner in the window's CSS pixels (it is fixed at 0,0 by the page's stylesheet,
// but a page that embeds the game elsewhere still gets its taps where they were made).
EM_JS(double, whisk_canvas_left, (), {
  const canvas = document.querySelector('#canvas');
  return canvas ? canvas.getBoundingClientRect().left : 0;
});
EM_JS(double, whisk_canvas_top, (), {
  const canvas = document.querySelector('#canvas');
  return canvas ? canvas.getBoundingClientRect().top : 0;
});

}  // namespace

bool WebCanvas::fit() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kSelector, &cssWidth, &cssHeight);
  density_ = std::max(0.5f, float(emscripten_get_device_pixel_ratio()));
  int width = std::max(1, int(std::lround(cssWidth * density_)));
  int height = std::max(1, int(std::lround(cssHeight * density_)));
  css_ = {float(std::max(1.0, cssWidth)), float(std::max(1.0, cssHeight))};
  origin_ = {float(whisk_canvas_left()), float(whisk_canvas_top())};
  bool changed = width != int(pixels_.width) || height != int(pixels_.height);
  if (changed) emscripten_set_canvas_element_size(kSelector, width, height);
  pixels_ = {float(width), float(height)};
  if (shape_ == 0) shape_ = FrameFit::startShape(pixels_);
  return changed;
}

Rect WebCanvas::frameRect() const { return FrameFit::place(pixels_, shape_); }

Vec2 WebCanvas::pixelFromClient(double clientX, double clientY) const {
  return pixelFromTarget(clientX - origin_.x, clientY - origin_.y);
}

Vec2 WebCanvas::pixelFromTarget(double targetX, double targetY) const {
  return {float(targetX * pixels_.width / css_.width), float(targetY * pixels_.height / css_.height)};
}

Vec2 WebCanvas::clientFromPixel(const Vec2& pixel) const {
  return {pixel.x * css_.width / pixels_.width + origin_.x, pixel.y * css_.height / pixels_.height + origin_.y};
}

}  // namespace whisk
