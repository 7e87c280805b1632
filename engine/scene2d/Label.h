// Label: text drawn with a TTF/OTF font at a size, in a colour, optionally outlined, laid out in a box:
// left/centre/right and top/centre/bottom alignment, wrapping inside a box width, an optional box height.
// Its content size is the laid-out box, known as soon as the text or any setting changes.
//
// Atlases come from the current SceneRenderer's FontAtlasCache (one per GL context), so a label made
// before the host has set one up is empty and logs one line. Glyph quads are laid out in node space once
// per change and only transformed and tinted when drawn; consecutive glyphs of one atlas page batch.
// Depends on: scene (Node), render (FontAtlas, TextLayout, SceneRenderer, Renderer), FileUtils.
// Does not: shape complex scripts, style runs of text (one font, size and colour per label) or draw shadows.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Node.h"

namespace whisk {

class Label : public Node {
 public:
  // --- creation --------------------------------------------------------------------------------------
  // `dimensions`: width 0 means no wrapping, height 0 a box as tall as the lines. Null (logged) when the
  // font file cannot be read.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = {}, TextAlignment alignment = TextAlignment::left,
                              VerticalAlignment verticalAlignment = VerticalAlignment::top);
  using Node::init;  // the base's init() stays visible beside this one
  bool init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
            TextAlignment alignment, VerticalAlignment verticalAlignment);

  // --- text and font -----------------------------------------------------------------------------------
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // False (logged, the label unchanged) when the file cannot be read as a font.
  bool setFont(const std::string& fontFile, float fontSize);
  const std::string& getFontFile() const { return fontFile_; }
  float getFontSize() const { return fontSize_; }

  // --- box -----------------------------------------------------------------------------------------------
  void setDimensions(float width, float height);
  Size getDimensions() const { return {options_.boxWidth, options_.boxHeight}; }
  void setAlignment(TextAlignment alignment);
  void setAlignment(TextAlignment alignment, VerticalAlignment verticalAlignment);
  void setVerticalAlignment(VerticalAlignment verticalAlignment);
  TextAlignment getAlignment() const { return options_.alignment; }
  VerticalAlignment getVerticalAlignment() const { return options_.verticalAlignment; }
  // 0: the font's own line height.
  void setLineHeight(float height);
  int getLineCount() const { return layout_.lineCount; }

  // --- look ----------------------------------------------------------------------------------------------
  // Straight RGBA; the node's colour and opacity tint it further.
  void setTextColor(const Color4B& color) { textColor_ = color; }
  const Color4B& getTextColor() const { return textColor_; }
  // An outline `width` pixels wide drawn under the text; width 0 removes it.
  void enableOutline(const Color4B& color, int width);
  void disableOutline() { enableOutline(outlineColor_, 0); }
  int getOutlineWidth() const { return outlineWidth_; }

  void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

 private:
  // Lays the text out again and sets the content size; an empty layout when no atlas can be had.
  void relayout();

  std::string text_;
  std::string fontFile_;  // the full path
  float fontSize_ = 0;
  TextLayoutOptions options_;
  Color4B textColor_{255, 255, 255, 255};
  Color4B outlineColor_{0, 0, 0, 255};
  int outlineWidth_ = 0;

  RefPtr<FontAtlas> atlas_;
  TextLayout layout_;
  std::vector<Quad> scratch_;  // reused each draw for the world-space quads of one page run
};

}  // namespace whisk
