// FrameFit: where the game's frame sits in a desktop window or a browser page of any shape (both hosts use it).
// The game is portrait and lays its screens out once, for the frame it starts in. A window inside the
// portrait range (tall 9:21 to squat 3:4, width over height) starts the game at its own shape, the design
// area covering it; a window outside the range starts it at the nearest shape of the range. From then on
// the frame keeps that shape: any later window shows it whole at the largest size that fits, centred, with
// the surround colour filling the rest, so no control is ever off-screen.
// Depends on: engine/math only. Does not: talk to SDL or the director.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Vec2.h"

namespace whisk {

struct FrameFit {
  static constexpr float kTallest = 9.0f / 21.0f;  // width over height
  static constexpr float kSquattest = 3.0f / 4.0f;

  // The shape (width over height) a game started in a surface of this size is laid out for.
  static float startShape(const Size& surface) {
    if (surface.width <= 0 || surface.height <= 0) return kSquattest;
    return std::clamp(surface.width / surface.height, kTallest, kSquattest);
  }

  // The largest frame of `shape` inside `surface`, centred, in whole pixels (origin bottom left). A frame
  // within a pixel of the surface's own shape fills it exactly.
  static Rect place(const Size& surface, float shape) {
    float width = surface.width, height = surface.height;
    if (width <= 0 || height <= 0) return {0, 0, std::max(width, 0.0f), std::max(height, 0.0f)};
    if (width / height > shape) {
      width = std::max(1.0f, std::round(height * shape));
    } else {
      height = std::max(1.0f, std::round(width / shape));
    }
    if (std::abs(width - surface.width) <= 1) width = surface.width;
    if (std::abs(height - surface.height) <= 1) height = surface.height;
    return {std::floor((surface.width - width) * 0.5f), std::floor((surface.height - height) * 0.5f), width, height};
  }
};

}  // namespace whisk
