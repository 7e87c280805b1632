/*
 * Shows a tick box as stacked sprites, of which refreshShown leaves one box visible, plus one
 * cross while selected. Loading records in has_ which pictures were found, and the choice falls
 * back to the plain box or cross where a state has none of its own. Changes of selection, enabling
 * and press state all end in refreshShown.
 */
#include "engine/ui/CheckBox.h"

#include "engine/scene2d/Sprite.h"
#include "engine/ui/Picture.h"

namespace whisk::ui {

CheckBox* CheckBox::create() { return createAutoreleased<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& box, const std::string& boxPressed, const std::string& cross,
                           const std::string& boxDisabled, const std::string& crossDisabled, bool fromFrame) {
  CheckBox* checkBox = create();
  return checkBox && checkBox->loadTextures(box, boxPressed, cross, boxDisabled, crossDisabled, fromFrame)
             ? checkBox : nullptr;
}

bool CheckBox::init() {
  if (!Widget::init()) return false;
  for (int i = 0; i < kCount; ++i) {
    sprites_[i] = Sprite::create();
    sprites_[i]->setAnchorPoint({0.5f, 0.5f});
    // The cross pictures lie over the box pictures.
    addChild(sprites_[i], i == kCross || i == kCrossDisabled ? -1 : -2);
  }
  refreshShown();
  setTouchEnabled(true);
  return true;
}

bool CheckBox::loadTextures(const std::string& box, const std::string& boxPressed, const std::string& cross,
                            const std::string& boxDisabled, const std::string& crossDisabled, bool fromFrame) {
  const std::string* names[kCount] = {&box, &boxPressed, &cross, &boxDisabled, &crossDisabled};
  bool ok = true;
  for (int i = 0; i < kCount; ++i) {
    has_[i] = false;
    if (names[i]->empty()) continue;
    SpriteFrame* frame =
        findPictureFrame({fromFrame ? PictureRef::Source::frame : PictureRef::Source::file, *names[i]});
    if (!frame) {
      // A missing box or cross makes the load fail; the other pictures have a fallback. The loop
      // goes on either way, so a false result can still leave new pictures in place.
      ok = ok && i != kBox && i != kCross;
      continue;
    }
    sprites_[i]->setSpriteFrame(frame);
    has_[i] = true;
  }
  if (has_[kBox]) Widget::setContentSize(sprites_[kBox]->getContentSize());
  setContentSize(getContentSize());
  refreshShown();
  return ok;
}

// The sprites have centred anchors, so half the size centres each picture without stretching it.
// The null check allows calls before init has made them.
void CheckBox::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  for (Sprite* sprite : sprites_) {
    if (sprite) sprite->setPosition(size.width / 2, size.height / 2);
  }
}

void CheckBox::setSelected(bool selected) {
  selected_ = selected;
  refreshShown();
}

void CheckBox::setEnabled(bool enabled) {
  Widget::setEnabled(enabled);
  refreshShown();
}

void CheckBox::onReleased() {
  setSelected(!selected_);
  if (eventCallback_) {
    // Calls a copy, so a listener that replaces itself through addEventListener does not destroy
    // the function while it runs.
    EventCallback callback = eventCallback_;
    callback(this, selected_ ? EventType::selected : EventType::unselected);
  }
}

void CheckBox::refreshShown() {
  bool disabled = !isEnabled();
  int box = disabled && has_[kBoxDisabled] ? kBoxDisabled : isHighlighted() && has_[kBoxPressed] ? kBoxPressed : kBox;
  int cross = disabled && has_[kCrossDisabled] ? kCrossDisabled : kCross;
  for (int i = 0; i < kCount; ++i) {
    if (!sprites_[i]) return;
    sprites_[i]->setVisible(i == box || (selected_ && i == cross));
  }
}

}  // namespace whisk::ui
