/*
 * Keeps one child sprite per state and shows exactly one, chosen from the enabled and highlighted
 * flags and from which pictures have loaded. The loaders meet in loadPicture, which swaps the
 * frame, may resize the button, then calls fitPictures and refreshShown. A change of size must end
 * in fitPictures and a change of state in refreshShown, because the sprites keep their last scale
 * and visibility until then.
 */
#include "engine/ui/Button.h"

#include "engine/scene2d/Sprite.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Text.h"

namespace whisk::ui {

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       bool fromFrame) {
  Button* button = create();
  // One named picture that cannot be found makes the result null, even if it is only the pressed
  // or disabled one.
  return button && button->loadTextures(normal, pressed, disabled, fromFrame) ? button : nullptr;
}

bool Button::init() {
  if (!Widget::init()) return false;
  for (int i = 0; i < kCount; ++i) {
    sprites_[i] = Sprite::create();
    sprites_[i]->setAnchorPoint({0.5f, 0.5f});
    addChild(sprites_[i], -1);
  }
  refreshShown();
  setTouchEnabled(true);
  return true;
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          bool fromFrame) {
  bool ok = loadTextureNormal(normal, fromFrame);
  // The load stands left of && so that it runs even after an earlier one failed.
  ok = loadTexturePressed(pressed, fromFrame) && ok;
  return loadTextureDisabled(disabled, fromFrame) && ok;
}

bool Button::loadTextureNormal(const std::string& name, bool fromFrame) { return loadPicture(kNormal, name, fromFrame); }
bool Button::loadTexturePressed(const std::string& name, bool fromFrame) { return loadPicture(kPressed, name, fromFrame); }
bool Button::loadTextureDisabled(const std::string& name, bool fromFrame) {
  return loadPicture(kDisabled, name, fromFrame);
}

bool Button::loadPicture(int which, const std::string& name, bool fromFrame) {
  if (name.empty()) {
    if (which == kNormal) return false;
    // The sprite keeps its old frame, but with has_ false getShownRenderer passes over it.
    has_[which] = false;
    names_[which].clear();
    refreshShown();
    return true;
  }
  SpriteFrame* frame = findPictureFrame({fromFrame ? PictureRef::Source::frame : PictureRef::Source::file, name});
  if (!frame) return false;
  sprites_[which]->setSpriteFrame(frame);
  names_[which] = name;
  has_[which] = true;
  // Only the normal picture sizes the button, and it must do so before fitPictures scales all
  // three sprites to that size.
  if (which == kNormal && !customSize_) Widget::setContentSize(sprites_[kNormal]->getContentSize());
  fitPictures();
  refreshShown();
  return true;
}

Sprite* Button::getShownRenderer() const {
  // Disabled is tested before highlighted, so a button disabled while held shows its disabled
  // picture if it has one.
  if (!isEnabled() && has_[kDisabled]) return sprites_[kDisabled];
  if (isHighlighted() && has_[kPressed]) return sprites_[kPressed];
  return sprites_[kNormal];
}

void Button::refreshShown() {
  Sprite* shown = getShownRenderer();
  for (Sprite* sprite : sprites_) sprite->setVisible(sprite == shown);
}

// A 100x40 button scales a 50x40 pressed picture by 2 and 1. A sprite without a picture size is
// only centred, which avoids a division by zero.
void Button::fitPictures() {
  const Size& size = getContentSize();
  for (Sprite* sprite : sprites_) {
    sprite->setPosition(size.width / 2, size.height / 2);
    const Size& picture = sprite->getContentSize();
    if (picture.width > 0 && picture.height > 0) sprite->setScale(size.width / picture.width, size.height / picture.height);
  }
  if (title_) title_->setPosition(size.width / 2, size.height / 2);
}

void Button::setCustomSize(const Size& size) {
  // Without this flag the next normal picture would replace the size.
  customSize_ = true;
  setContentSize(size);
}

void Button::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  // The sprites are null until init makes them.
  if (sprites_[kNormal]) fitPictures();
}

void Button::setEnabled(bool enabled) {
  Widget::setEnabled(enabled);
  refreshShown();
}

void Button::onPressStateChanged() { refreshShown(); }

void Button::setFlippedX(bool flipped) {
  for (Sprite* sprite : sprites_) sprite->setFlippedX(flipped);
}

void Button::setFlippedY(bool flipped) {
  for (Sprite* sprite : sprites_) sprite->setFlippedY(flipped);
}

Text* Button::ensureTitle() {
  if (!title_) {
    title_ = Text::create("", "", 24);
    addChild(title_, 1);
    // Centres the new title; later size changes recentre it the same way.
    fitPictures();
  }
  return title_;
}

void Button::setTitleText(const std::string& text) { ensureTitle()->setString(text); }
std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }
void Button::setTitleFontName(const std::string& font) { ensureTitle()->setFontName(font); }
void Button::setTitleFontSize(float size) { ensureTitle()->setFontSize(size); }
void Button::setTitleColor(const Color3B& color) { ensureTitle()->setTextColor(color); }

}  // namespace whisk::ui
