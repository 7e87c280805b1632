/*
 * Turns a node's colour and content size into one filled quad, sent to the renderer on each draw.
 */
#include "engine/scene/ColorCover.h"

#include "engine/scene2d/QuadGeometry.h"

namespace whisk {

ColorCover* ColorCover::create(const Color3B& color, const Size& size) {
  return createAutoreleased<ColorCover>(color, size);
}

bool ColorCover::init(const Color3B& color, const Size& size) {
  if (!Node::init()) return false;
  setColor(color);
  setContentSize(size);
  return true;
}

void ColorCover::draw(Renderer* renderer, const AffineTransform& worldTransform) {
  // The displayed values already include any colour and opacity cascaded from the parent, which
  // the node's own values lack.
  drawColorRect(renderer, worldTransform, getContentSize(), vertexColor(getDisplayedColor(), getDisplayedOpacity()),
                BlendFunc::premultiplied());
}

}  // namespace whisk
