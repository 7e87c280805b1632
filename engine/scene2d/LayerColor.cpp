/*
 * Fills a rectangle with the node's displayed colour and opacity, which init takes from the RGBA
 * value given, so later colour or opacity changes on the node also recolour the fill.
 */
#include "engine/scene2d/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/scene2d/QuadGeometry.h"

namespace whisk {

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  return createAutoreleased<LayerColor>(color, width, height);
}

LayerColor* LayerColor::create(const Color4B& color) {
  Size visible = Director::getInstance()->getVisibleSize();
  return create(color, visible.width, visible.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  setColor({color.r, color.g, color.b});
  setOpacity(color.a);
  // Must follow Layer::init, which has just set the visible size.
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& worldTransform) {
  drawColorRect(renderer, worldTransform, getContentSize(), vertexColor(getDisplayedColor(), getDisplayedOpacity()),
                blend_);
}

}  // namespace whisk
