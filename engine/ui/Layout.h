// ui::Layout: the editor's panel — a widget with an optional background (a colour with its own opacity,
// or a picture stretched over the panel) and optional clipping of its children to its rectangle.
// Clipping uses one stencil layer of the renderer; with none left the children are drawn unclipped.
#pragma once

#include "engine/math/Color.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Widget.h"

namespace whisk::ui {

class Layout : public Widget {
 public:
  static Layout* create();
  bool init() override;

  // --- background ---------------------------------------------------------------------------------
  void setBackGroundColor(const Color3B& color);
  void setBackGroundColorOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }
  uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }
  bool hasBackGroundColor() const { return hasBackgroundColor_; }
  const Color3B& getBackGroundColor() const { return backgroundColor_; }
  void removeBackGroundColor() { hasBackgroundColor_ = false; }
  // A picture stretched over the panel (a file, or a sprite frame when `fromFrame`); false when missing.
  bool setBackGroundImage(const std::string& name, bool fromFrame = false);
  Node* getBackGroundImage() const { return backgroundImage_; }

  // --- clipping -----------------------------------------------------------------------------------
  void setClippingEnabled(bool enabled) { clipping_ = enabled; }
  bool isClippingEnabled() const { return clipping_; }

  void setContentSize(const Size& size) override;
  void visit(Renderer* renderer, const AffineTransform& parentTransform) override;
  void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

 protected:
  // Adds to the panel itself, below the children a scroll view puts in its container.
  void addProtectedChild(Node* child, int z) { Node::addChild(child, z); }

 private:
  Color3B backgroundColor_ = Color3B::WHITE;
  uint8_t backgroundOpacity_ = 255;
  bool hasBackgroundColor_ = false;
  bool clipping_ = false;
  Node* backgroundImage_ = nullptr;  // a child
};

// Fills the node rectangle (0, 0)–size under `transform` with a straight-alpha colour.
void drawColorRect(Renderer* renderer, const AffineTransform& transform, const Size& size, Color3B color,
                   uint8_t opacity);

}  // namespace whisk::ui
