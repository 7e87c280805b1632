// ui::Text: a widget showing one string in a font, size, colour and alignment, drawn by a Label child.
// Without a size of its own the widget takes the laid-out text's size; with one (setTextAreaSize) the
// text wraps and aligns inside it. An empty font name means the default font file (settable once at
// start-up; the game's build installs "fonts/Andika-Regular.ttf"). A font that cannot be read leaves
// the text undrawn with the Label's one log line, and the string and style are still kept and reported.
#pragma once

#include <string>

#include "engine/render/TextLayout.h"  // TextAlignment
#include "engine/ui/Widget.h"

namespace whisk {
class Label;
}

namespace whisk::ui {

class Text : public Widget {
 public:

  static Text* create();
  static Text* create(const std::string& text, const std::string& font, float fontSize);
  bool init() override;

  static void setDefaultFontFile(const std::string& file);
  static const std::string& getDefaultFontFile();

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontName(const std::string& font);
  const std::string& getFontName() const { return font_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  void setTextColor(const Color3B& color);
  const Color3B& getTextColor() const { return textColor_; }
  void setTextHorizontalAlignment(TextAlignment alignment);
  TextAlignment getTextHorizontalAlignment() const { return alignment_; }
  // A box the text wraps and aligns in; the widget keeps that size.
  void setTextAreaSize(const Size& size);
  Label* getRenderer() const { return label_; }

 private:
  void rebuild();
  void fit();

  std::string text_;
  std::string font_;
  float fontSize_ = 24;
  Color3B textColor_ = Color3B::WHITE;
  TextAlignment alignment_ = TextAlignment::center;
  Size area_;  // zero: follow the text
  Label* label_ = nullptr;  // a child; null while no font could be loaded
  bool ready_ = false;      // init done: setters before that only record
};

}  // namespace whisk::ui
