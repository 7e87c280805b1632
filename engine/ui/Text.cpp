/*
 * Keeps the string and style in its own fields and mirrors them onto a Label child. A new font
 * name replaces that label through rebuild, while the other setters adjust it in place, and fit
 * then settles size and centring where the layout may have changed. Setters work without a label:
 * the values wait for the next rebuild.
 */
#include "engine/ui/Text.h"

#include "engine/scene2d/Label.h"

namespace whisk::ui {
namespace {

std::string& defaultFont() {
  static std::string font = "fonts/Andika-Regular.ttf";
  return font;
}

}  // namespace

// Reaches only labels built afterwards; existing ones keep the font they were built with.
void Text::setDefaultFontFile(const std::string& file) { defaultFont() = file; }
const std::string& Text::getDefaultFontFile() { return defaultFont(); }

Text* Text::create() { return createAutoreleased<Text>(); }

Text* Text::create(const std::string& text, const std::string& font, float fontSize) {
  Text* label = create();
  if (label) {
    // Written directly rather than through the setters, so the label is built once with all three
    // values.
    label->text_ = text;
    label->font_ = font;
    label->fontSize_ = fontSize;
    label->rebuild();
  }
  return label;
}

bool Text::init() {
  if (!Widget::init()) return false;
  ready_ = true;
  return true;
}

// The label is made again only when the font changes; everything else is set on it.
void Text::rebuild() {
  if (label_) {
    label_->removeFromParent();
    label_ = nullptr;
  }
  label_ = Label::createWithTTF(text_, font_.empty() ? defaultFont() : font_, fontSize_, area_,
                                alignment_, VerticalAlignment::center);
  if (!label_) return;
  label_->setAnchorPoint({0.5f, 0.5f});
  // A new label knows nothing of the earlier colour, so it is applied again.
  label_->setTextColor({textColor_.r, textColor_.g, textColor_.b, 255});
  addChild(label_, -1);
  fit();
}

void Text::fit() {
  if (!label_) return;
  // Without an area the widget takes the label's size: a 120 by 30 text puts the label's centre at
  // (60, 15).
  if (area_ == Size()) Widget::setContentSize(label_->getContentSize());
  const Size& size = getContentSize();
  label_->setPosition(size.width / 2, size.height / 2);
}

void Text::setString(const std::string& text) {
  text_ = text;
  if (label_) {
    label_->setString(text);
    fit();
  }
}

void Text::setFontName(const std::string& font) {
  if (font == font_) return;
  font_ = font;
  if (ready_) rebuild();
}

void Text::setFontSize(float size) {
  fontSize_ = size;
  // Passes the label's own font file because font_ may be empty, meaning the default.
  if (label_ && label_->setFont(label_->getFontFile(), size)) fit();
}

void Text::setTextColor(const Color3B& color) {
  textColor_ = color;
  if (label_) label_->setTextColor({color.r, color.g, color.b, 255});
}

void Text::setTextHorizontalAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  if (label_) label_->setAlignment(alignment);
}

void Text::setTextAreaSize(const Size& size) {
  area_ = size;
  // Comes before fit, which centres the label in this size. A zero size makes fit follow the text
  // again.
  Widget::setContentSize(size);
  if (label_) {
    label_->setDimensions(size.width, size.height);
    fit();
  }
}

}  // namespace whisk::ui
