// LayerColor: a layer filled with one colour (opacity from the colour's alpha), e.g. a dimming backdrop.
// Like every layer it fills the visible area unless given a size, and its position is its bottom-left
// corner. Draws through the same colour-rectangle code as the transitions' ColorCover.
#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"

namespace whisk {

class LayerColor : public Layer {
 public:
  static LayerColor* create(const Color4B& color, float width, float height);
  // As large as the visible area.
  static LayerColor* create(const Color4B& color);
  using Layer::init;  // the base's init() stays visible beside this one
  bool init(const Color4B& color, float width, float height);

  void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
  void changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
  void changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }

  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }

  void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

 private:
  BlendFunc blend_ = BlendFunc::premultiplied();
};

}  // namespace whisk
