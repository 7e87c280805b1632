// Quad geometry shared by the drawing nodes: premultiplied vertex colours, a node-space rectangle turned
// into a world-space quad, and the one solid-colour rectangle that LayerColor and ColorCover both draw.
// Depends on: math, render (Renderer, RenderTypes). Does not: know about nodes or keep any state.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTypes.h"

namespace whisk {

// A node's displayed colour and opacity as a vertex colour; premultiplied unless the texture is straight.
inline Color4B vertexColor(Color3B color, uint8_t opacity, bool premultiply = true) {
  if (!premultiply) return {color.r, color.g, color.b, opacity};
  auto scale = [opacity](uint8_t channel) { return uint8_t((unsigned(channel) * opacity + 127) / 255); };
  return {scale(color.r), scale(color.g), scale(color.b), opacity};
}

// Texture corners of a quad, named like its vertices.
struct QuadTexCoords {
  TexCoord bottomLeft, bottomRight, topLeft, topRight;
};

// The node-space rectangle `rect` through `transform`, one colour.
inline Quad transformedQuad(const AffineTransform& t, const Rect& rect, Color4B color, const QuadTexCoords& uv) {
  float x0 = rect.getMinX(), y0 = rect.getMinY(), x1 = rect.getMaxX(), y1 = rect.getMaxY();
  auto corner = [&](float x, float y, TexCoord texCoord) {
    return V2F_C4B_T2F{{t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty}, color, texCoord};
  };
  return {corner(x0, y0, uv.bottomLeft), corner(x1, y0, uv.bottomRight), corner(x0, y1, uv.topLeft),
          corner(x1, y1, uv.topRight)};
}

// Whether any part of the quad's axis-aligned bounds lies inside `view`.
inline bool quadTouches(const Quad& q, const Rect& view) {
  float minX = std::min(std::min(q.bottomLeft.position.x, q.bottomRight.position.x),
                        std::min(q.topLeft.position.x, q.topRight.position.x));
  float maxX = std::max(std::max(q.bottomLeft.position.x, q.bottomRight.position.x),
                        std::max(q.topLeft.position.x, q.topRight.position.x));
  float minY = std::min(std::min(q.bottomLeft.position.y, q.bottomRight.position.y),
                        std::min(q.topLeft.position.y, q.topRight.position.y));
  float maxY = std::max(std::max(q.bottomLeft.position.y, q.bottomRight.position.y),
                        std::max(q.topLeft.position.y, q.topRight.position.y));
  return maxX >= view.getMinX() && minX <= view.getMaxX() && maxY >= view.getMinY() && minY <= view.getMaxY();
}

// Draws the rectangle (0, 0)–size of a node in one premultiplied colour, skipped when off screen.
void drawColorRect(Renderer* renderer, const AffineTransform& worldTransform, const Size& size, Color4B color,
                   const BlendFunc& blend);

}  // namespace whisk
