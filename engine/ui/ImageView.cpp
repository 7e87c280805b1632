/*
 * Shows a picture through one centred child sprite and keeps the widget's size and the sprite's
 * scale in step. Both ways of changing the picture end in setSpriteFrame, which takes the
 * picture's size unless customSize_ is set and then refits the sprite.
 */
#include "engine/ui/ImageView.h"

#include "engine/scene2d/Sprite.h"
#include "engine/ui/Picture.h"

namespace whisk::ui {

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& name, bool fromFrame) {
  ImageView* view = create();
  return view && view->loadTexture(name, fromFrame) ? view : nullptr;
}

bool ImageView::init() {
  if (!Widget::init()) return false;
  sprite_ = Sprite::create();
  sprite_->setAnchorPoint({0.5f, 0.5f});
  addChild(sprite_, -1);
  return true;
}

bool ImageView::loadTexture(const std::string& name, bool fromFrame) {
  SpriteFrame* frame = findPictureFrame({fromFrame ? PictureRef::Source::frame : PictureRef::Source::file, name});
  // On failure the previous picture and size stay.
  if (!frame) return false;
  setSpriteFrame(frame);
  return true;
}

void ImageView::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  // The frame goes in first because the next line reads the new picture's size from the sprite.
  sprite_->setSpriteFrame(frame);
  if (!customSize_) Widget::setContentSize(sprite_->getContentSize());
  fitPicture();
}

void ImageView::setCustomSize(const Size& size) {
  // Set first, so that later pictures are stretched to this size instead of replacing it.
  customSize_ = true;
  setContentSize(size);
}

void ImageView::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  if (sprite_) fitPicture();
}

// A 100x100 picture in a 200x50 view gets scales 2 and 0.5. A picture with a zero side keeps the
// old scale, avoiding a division by zero.
void ImageView::fitPicture() {
  const Size& size = getContentSize();
  sprite_->setPosition(size.width / 2, size.height / 2);
  const Size& picture = sprite_->getContentSize();
  if (picture.width > 0 && picture.height > 0) {
    sprite_->setScale(size.width / picture.width, size.height / picture.height);
  }
}

void ImageView::setFlippedX(bool flipped) { sprite_->setFlippedX(flipped); }
void ImageView::setFlippedY(bool flipped) { sprite_->setFlippedY(flipped); }
void ImageView::setBlendFunc(const BlendFunc& blend) { sprite_->setBlendFunc(blend); }

}  // namespace whisk::ui
