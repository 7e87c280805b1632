#include "engine/ui/Text.h"

namespace whisk::ui {

Text* Text::create() { return createAutoreleased<Text>(); }

Text* Text::create(const std::string& text, const std::string& font, float fontSize) {
  Text* label = create();
  if (label) {
    label->setString(text);
    label->setFontName(font);
    label->setFontSize(fontSize);
  }
  return label;
}

bool Text::init() { return Widget::init(); }

}  // namespace whisk::ui
