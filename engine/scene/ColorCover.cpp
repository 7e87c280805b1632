#include "engine/scene/ColorCover.h"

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
  // Drawn by the renderer's solid-colour quads once the renderer is attached (see engine/render).
}

}  // namespace whisk
