// Value types shared by everything that submits geometry to the Renderer: the vertex format,
// the quad, and the blend function. Plain structs with no GL in them.
#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace whisk {

struct TexCoord {
  float u = 0;
  float v = 0;
};

// One vertex: position in world units, premultiplied colour, texture coordinate (v = 0 is the top row of
// an uploaded picture).
struct V2F_C4B_T2F {
  Vec2 position;
  Color4B color;
  TexCoord texCoord;
};
static_assert(sizeof(V2F_C4B_T2F) == 20, "the vertex layout is uploaded as is");

// A quad is drawn as the triangles (bottomLeft, bottomRight, topLeft) and (topLeft, bottomRight, topRight).
struct Quad {
  V2F_C4B_T2F bottomLeft, bottomRight, topLeft, topRight;
};
static_assert(sizeof(Quad) == 4 * sizeof(V2F_C4B_T2F), "quads are copied into the batch as four vertices");

enum class BlendFactor : uint8_t {
  zero,
  one,
  sourceColor,
  oneMinusSourceColor,
  sourceAlpha,
  oneMinusSourceAlpha,
  destinationColor,
  oneMinusDestinationColor,
  destinationAlpha,
  oneMinusDestinationAlpha,
};

struct BlendFunc {
  BlendFactor source = BlendFactor::one;
  BlendFactor destination = BlendFactor::oneMinusSourceAlpha;

  constexpr bool operator==(const BlendFunc&) const = default;

  // Premultiplied alpha, the default for every texture and colour in the engine.
  static constexpr BlendFunc premultiplied() { return {BlendFactor::one, BlendFactor::oneMinusSourceAlpha}; }
  // For textures kept with straight alpha.
  static constexpr BlendFunc straightAlpha() { return {BlendFactor::sourceAlpha, BlendFactor::oneMinusSourceAlpha}; }
  static constexpr BlendFunc additive() { return {BlendFactor::one, BlendFactor::one}; }
  // Replaces the destination: source ONE, destination ZERO.
  static constexpr BlendFunc opaque() { return {BlendFactor::one, BlendFactor::zero}; }
};

}  // namespace whisk
