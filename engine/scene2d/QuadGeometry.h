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

// The four corners of a node-space rectangle through a transform, in Quad order.
struct QuadCorners {
  Vec2 bottomLeft, bottomRight, topLeft, topRight;
};

inline QuadCorners transformedCorners(const AffineTransform& t, const Rect& rect) {
  float x0 = rect.getMinX(), y0 = rect.getMinY(), x1 = rect.getMaxX(), y1 = rect.getMaxY();
  return {t.apply({x0, y0}), t.apply({x1, y0}), t.apply({x0, y1}), t.apply({x1, y1})};
}

// Whether any part of the corners' axis-aligned bounds lies inside `view`.
inline bool cornersTouch(const QuadCorners& q, const Rect& view) {
  float minX = std::min(std::min(q.bottomLeft.x, q.bottomRight.x), std::min(q.topLeft.x, q.topRight.x));
  float maxX = std::max(std::max(q.bottomLeft.x, q.bottomRight.x), std::max(q.topLeft.x, q.topRight.x));
  float minY = std::min(std::min(q.bottomLeft.y, q.bottomRight.y), std::min(q.topLeft.y, q.topRight.y));
  float maxY = std::max(std::max(q.bottomLeft.y, q.bottomRight.y), std::max(q.topLeft.y, q.topRight.y));
  return maxX >= view.getMinX() && minX <= view.getMaxX() && maxY >= view.getMinY() && minY <= view.getMaxY();
}

// The corners as four vertices of one colour, written where `v` points (the renderer's appendQuad).
inline void writeQuadVertices(V2F_C4B_T2F* v, const QuadCorners& q, Color4B color, const QuadTexCoords& uv) {
  v[0] = {q.bottomLeft, color, uv.bottomLeft};
  v[1] = {q.bottomRight, color, uv.bottomRight};
  v[2] = {q.topLeft, color, uv.topLeft};
  v[3] = {q.topRight, color, uv.topRight};
}

// The node-space rectangle `rect` through `transform`, one colour.
inline Quad transformedQuad(const AffineTransform& t, const Rect& rect, Color4B color, const QuadTexCoords& uv) {
  QuadCorners q = transformedCorners(t, rect);
  return {{q.bottomLeft, color, uv.bottomLeft}, {q.bottomRight, color, uv.bottomRight}, {q.topLeft, color, uv.topLeft},
          {q.topRight, color, uv.topRight}};
}

// Whether any part of the quad's axis-aligned bounds lies inside `view`.
inline bool quadTouches(const Quad& q, const Rect& view) {
  return cornersTouch({q.bottomLeft.position, q.bottomRight.position, q.topLeft.position, q.topRight.position}, view);
}

// Draws the rectangle (0, 0)–size of a node in one premultiplied colour, skipped when off screen.
void drawColorRect(Renderer* renderer, const AffineTransform& worldTransform, const Size& size, Color4B color,
                   const BlendFunc& blend);

}  // namespace whisk
