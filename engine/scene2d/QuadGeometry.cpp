#include "engine/scene2d/QuadGeometry.h"

namespace whisk {

void drawColorRect(Renderer* renderer, const AffineTransform& worldTransform, const Size& size, Color4B color,
                   const BlendFunc& blend) {
  if (!renderer || size.width <= 0 || size.height <= 0) return;
  // A clear premultiplied colour changes nothing, so it costs nothing.
  if (color.a == 0 && blend == BlendFunc::premultiplied()) return;
  Quad quad = transformedQuad(worldTransform, Rect({0, 0}, size), color, {});
  if (!quadTouches(quad, renderer->visibleRect())) return;
  DrawState state;
  state.blend = blend;
  renderer->drawQuads(&quad, 1, state);
}

}  // namespace whisk
