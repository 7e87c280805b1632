// ui::ImageView: a widget showing one picture through an inner sprite whose frame can be changed.
// Unless the size was set (the editor's custom size), the widget takes the picture's size; with a set
// size the picture is stretched over it.
#pragma once

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/ui/Widget.h"

namespace whisk {
class Sprite;
class SpriteFrame;
}

namespace whisk::ui {

class ImageView : public Widget {
 public:
  static ImageView* create();
  // A file, or a sprite frame when `fromFrame`; null when the picture cannot be found.
  static ImageView* create(const std::string& name, bool fromFrame = false);
  bool init() override;

  bool loadTexture(const std::string& name, bool fromFrame = false);
  void setSpriteFrame(SpriteFrame* frame);
  Sprite* getRenderer() const { return sprite_; }
  // Keeps `size` instead of following each new picture's size.
  void setCustomSize(const Size& size);
  void setContentSize(const Size& size) override;
  void setFlippedX(bool flipped);
  void setFlippedY(bool flipped);
  void setBlendFunc(const BlendFunc& blend);

 private:
  void fitPicture();

  Sprite* sprite_ = nullptr;  // a child
  bool customSize_ = false;
};

}  // namespace whisk::ui
