// Colours: 8-bit RGB for node tints, 8-bit RGBA for pixels, float RGBA for clear colours and programs.
#pragma once

#include <cstdint>

namespace whisk {

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B&) const = default;
  static const Color3B WHITE, BLACK;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color4F&) const = default;
  static constexpr Color4F fromBytes(Color3B c, uint8_t opacity = 255) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, opacity / 255.0f};
  }
};

}  // namespace whisk
