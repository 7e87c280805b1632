// ui::Text: a widget showing one string in a font, size, colour and alignment.
// The glyphs are drawn by the engine's Label once that node exists in the build; until then a Text
// keeps and reports its string and style (so screens can read and change it) but draws nothing.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace whisk::ui {

class Text : public Widget {
 public:
  enum class Alignment { LEFT, CENTER, RIGHT };

  static Text* create();
  static Text* create(const std::string& text, const std::string& font, float fontSize);
  bool init() override;

  void setString(const std::string& text) { text_ = text; }
  const std::string& getString() const { return text_; }
  void setFontName(const std::string& font) { font_ = font; }
  const std::string& getFontName() const { return font_; }
  void setFontSize(float size) { fontSize_ = size; }
  float getFontSize() const { return fontSize_; }
  void setTextColor(const Color3B& color) { textColor_ = color; }
  const Color3B& getTextColor() const { return textColor_; }
  void setTextHorizontalAlignment(Alignment alignment) { alignment_ = alignment; }
  Alignment getTextHorizontalAlignment() const { return alignment_; }

 private:
  std::string text_;
  std::string font_;
  float fontSize_ = 24;
  Color3B textColor_ = Color3B::WHITE;
  Alignment alignment_ = Alignment::CENTER;
};

}  // namespace whisk::ui
