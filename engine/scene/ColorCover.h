// ColorCover: a plain rectangle of one colour over its content size, e.g. a transition's fade cover.
#pragma once

#include "engine/scene/Node.h"

namespace whisk {

class ColorCover : public Node {
 public:
  static ColorCover* create(const Color3B& color, const Size& size);
  using Node::init;  // the base's init() stays visible beside this one
  bool init(const Color3B& color, const Size& size);
  void draw(Renderer* renderer, const AffineTransform& worldTransform) override;
};

}  // namespace whisk
