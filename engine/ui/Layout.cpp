/*
 * Draws a panel's background and clips its subtree with a stencil layer. Colour fill and clip mask
 * share drawColorRect; a background picture is instead an ordinary child, refitted whenever the
 * size changes. With clipping on, visit draws the mask first and then the normal content inside
 * it.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Picture.h"

namespace whisk::ui {

void drawColorRect(Renderer* renderer, const AffineTransform& transform, const Size& size, Color3B color,
                   uint8_t opacity) {
  if (!renderer || opacity == 0) return;
  // The renderer expects premultiplied colours.
  Color4B c{uint8_t(color.r * opacity / 255), uint8_t(color.g * opacity / 255), uint8_t(color.b * opacity / 255),
            opacity};
  // The corners are transformed one by one, so a rotated or skewed panel is filled, and clipped,
  // to its true shape.
  Quad quad;
  quad.bottomLeft = {transform.apply({0, 0}), c, {0, 1}};
  quad.bottomRight = {transform.apply({size.width, 0}), c, {1, 1}};
  quad.topLeft = {transform.apply({0, size.height}), c, {0, 0}};
  quad.topRight = {transform.apply({size.width, size.height}), c, {1, 0}};
  renderer->drawQuads(&quad, 1, DrawState{});
}

Layout* Layout::create() { return createAutoreleased<Layout>(); }

bool Layout::init() {
  if (!Widget::init()) return false;
  setAnchorPoint({0, 0});
  return true;
}

void Layout::setBackGroundColor(const Color3B& color) {
  backgroundColor_ = color;
  hasBackgroundColor_ = true;
}

bool Layout::setBackGroundImage(const std::string& name, bool fromFrame) {
  Node* image = createPictureNode({fromFrame ? PictureRef::Source::frame : PictureRef::Source::file, name});
  if (!image) return false;
  // The old picture goes only once the new one exists, so a failed load leaves the background
  // unchanged.
  if (backgroundImage_) backgroundImage_->removeFromParent();
  backgroundImage_ = image;
  image->setAnchorPoint({0.5f, 0.5f});
  // The very low z keeps the picture behind the panel's other children.
  addProtectedChild(image, -1000);
  // Setting the same size again centres and stretches the new picture.
  setContentSize(getContentSize());
  return true;
}

void Layout::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  if (backgroundImage_) {
    // The picture is stretched over the panel.
    const Size& own = backgroundImage_->getContentSize();
    backgroundImage_->setPosition(size.width / 2, size.height / 2);
    if (own.width > 0 && own.height > 0) backgroundImage_->setScale(size.width / own.width, size.height / own.height);
  }
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform) {
  if (!isVisible()) return;
  if (!clipping_ || !renderer) {
    Widget::visit(renderer, parentTransform);
    return;
  }
  // The mask is drawn here directly and needs the panel's own transform included, while
  // Widget::visit is given the parent's.
  AffineTransform world = getNodeToParentTransform().concat(parentTransform);
  if (!renderer->beginStencilLayer()) {
    Widget::visit(renderer, parentTransform);
    return;
  }
  // What is drawn between beginStencilLayer and beginStencilContent forms the mask. It uses full
  // opacity because drawColorRect draws nothing at 0, whatever the panel's own opacity.
  drawColorRect(renderer, world, getContentSize(), Color3B::WHITE, 255);
  renderer->beginStencilContent(false);
  Widget::visit(renderer, parentTransform);
  // Each layer that was begun must be ended, so an early return must not be added between the two.
  renderer->endStencilLayer();
}

void Layout::draw(Renderer* renderer, const AffineTransform& worldTransform) {
  if (hasBackgroundColor_) {
    drawColorRect(renderer, worldTransform, getContentSize(), backgroundColor_,
                  uint8_t(backgroundOpacity_ * getDisplayedOpacity() / 255));
  }
}

}  // namespace whisk::ui
