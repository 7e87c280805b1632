// Text layout: turns UTF-8 text into glyph quads in a text box, with left/centre/right alignment,
// wrapping at spaces inside a box width (a word longer than the width is broken between letters),
// explicit line breaks, a line height and an optional outline drawn under the fill.
// The result is what a text node draws: positions relative to the box (origin bottom-left, y up, one
// world unit per font pixel), texture corners, and the atlas pages the quads read from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

namespace whisk {

// One enum each for the text alignments, shared by labels, text widgets and scene files.
enum class TextAlignment : uint8_t { left, center, right };
enum class VerticalAlignment : uint8_t { top, center, bottom };

struct TextLayoutOptions {
  TextAlignment alignment = TextAlignment::left;
  VerticalAlignment verticalAlignment = VerticalAlignment::top;
  // 0: no wrapping, the box is as wide as the longest line.
  float boxWidth = 0;
  // 0: the box is as tall as the lines.
  float boxHeight = 0;
  // 0: the font's own line height.
  float lineHeight = 0;
};

struct TextQuad {
  Rect rect;  // in the box
  TexCoord topLeft;
  TexCoord bottomRight;
  int page = 0;
  int line = 0;
  bool outline = false;
};

struct TextLayout {
  // Outline quads first (they are drawn under the fill), then fill quads, each in reading order.
  std::vector<TextQuad> quads;
  Size boxSize;
  int lineCount = 0;
  // The atlas pages, indexed by TextQuad::page.
  std::vector<RefPtr<Texture2D>> pages;
};

// Decodes UTF-8; each malformed byte becomes U+FFFD so broken text still shows where it is broken.
std::u32string decodeUtf8(std::string_view text);

// The outline (when the atlas has one) is the atlas's outline size wide; the box grows by it on every
// side so the outline's ink stays inside.
TextLayout layOutText(FontAtlas& font, std::string_view utf8, const TextLayoutOptions& options = {});

}  // namespace whisk
