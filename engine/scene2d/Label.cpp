/*
 * Turns a string, a font and box options into glyph quads, then draws them tinted and batched by
 * atlas page. Setters that affect geometry end in relayout(), which rebuilds layout_ from atlas_,
 * text_ and options_; draw() only reads the result. Colours are applied while drawing, so changing
 * one needs no new layout. Font size and outline width both select the atlas, so setFont() and
 * enableOutline() obtain it before storing the values it was made for.
 */
#include "engine/scene2d/Label.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene2d/QuadGeometry.h"

namespace whisk {

namespace {

// A straight colour tinted by the node's displayed colour and opacity, premultiplied for the vertices.
Color4B tinted(Color4B color, Color3B tint, uint8_t opacity) {
  // Adding 127 rounds to nearest instead of down: alpha 128 at opacity 128 gives (16384 + 127) /
  // 255 = 64. vertexColor then premultiplies by that combined alpha, so white becomes (64, 64, 64,
  // 64).
  auto mul = [](unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); };
  return vertexColor({mul(color.r, tint.r), mul(color.g, tint.g), mul(color.b, tint.b)}, mul(color.a, opacity));
}

// The atlas of a font at a size, from the current scene renderer's cache; null (logged) without one.
FontAtlas* atlasFor(const std::string& fontFile, float fontSize, int outlineWidth) {
  SceneRenderer* sceneRenderer = SceneRenderer::current();
  if (!sceneRenderer) {
    log("Label: no scene renderer is set up yet, so '%s' cannot be loaded", fontFile.c_str());
    return nullptr;
  }
  // The cache is asked for whole sizes, so 23.6 and 24 request the same atlas, while the label's
  // fontSize_ keeps the fraction.
  return sceneRenderer->fontAtlasCache().get(fontFile, int(std::lround(fontSize)), outlineWidth);
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextAlignment alignment, VerticalAlignment verticalAlignment) {
  return createAutoreleased<Label>(text, fontFile, fontSize, dimensions, alignment, verticalAlignment);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                 TextAlignment alignment, VerticalAlignment verticalAlignment) {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  // Text and box options must be in place before setFont(), whose relayout() produces the first
  // layout from them.
  text_ = text;
  options_.alignment = alignment;
  options_.verticalAlignment = verticalAlignment;
  options_.boxWidth = dimensions.width;
  options_.boxHeight = dimensions.height;
  return setFont(fontFile, fontSize);
}

// --- text and font -----------------------------------------------------------------------------------

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

bool Label::setFont(const std::string& fontFile, float fontSize) {
  if (fontSize <= 0) {
    log("Label: font size %g is not positive", fontSize);
    return false;
  }
  std::string full = FileUtils::getInstance().fullPathForFilename(fontFile);
  if (full.empty()) {
    logOnce("Label: font '%s' not found in the search paths", fontFile.c_str());
    return false;
  }
  FontAtlas* atlas = atlasFor(full, fontSize, outlineWidth_);
  if (!atlas) return false;  // logged above or by the atlas
  // Members change only once the atlas is in hand, so each failed return above leaves the previous
  // font and layout intact.
  fontFile_ = full;
  fontSize_ = fontSize;
  atlas_ = atlas;
  relayout();
  return true;
}

// --- box -----------------------------------------------------------------------------------------------

void Label::setDimensions(float width, float height) {
  options_.boxWidth = width;
  options_.boxHeight = height;
  relayout();
}

void Label::setAlignment(TextAlignment alignment) { setAlignment(alignment, options_.verticalAlignment); }

void Label::setAlignment(TextAlignment alignment, VerticalAlignment verticalAlignment) {
  options_.alignment = alignment;
  options_.verticalAlignment = verticalAlignment;
  relayout();
}

void Label::setVerticalAlignment(VerticalAlignment verticalAlignment) {
  setAlignment(options_.alignment, verticalAlignment);
}

void Label::setLineHeight(float height) {
  options_.lineHeight = height;
  relayout();
}

// --- look ----------------------------------------------------------------------------------------------

void Label::enableOutline(const Color4B& color, int width) {
  // Stored before the early return below, so a call that changes only the colour still shows at
  // the next draw.
  outlineColor_ = color;
  width = std::max(width, 0);
  if (width == outlineWidth_) return;
  // The outline is part of the atlas (its glyphs are stroked), so a new width is a new atlas.
  if (!fontFile_.empty()) {
    FontAtlas* atlas = atlasFor(fontFile_, fontSize_, width);
    if (!atlas) return;
    atlas_ = atlas;
  }
  // Reached without an atlas when no font is set; setFont() then passes this width on. After a
  // failed lookup the old width stays, still matching the old atlas.
  outlineWidth_ = width;
  relayout();
}

void Label::relayout() {
  layout_ = atlas_ ? layOutText(*atlas_, text_, options_) : TextLayout{};
  setContentSize(layout_.boxSize);
}

void Label::draw(Renderer* renderer, const AffineTransform& worldTransform) {
  if (layout_.quads.empty()) return;
  // Only the corner positions matter for this visibility test, so colour and texture coordinates
  // stay empty.
  Quad box = transformedQuad(worldTransform, Rect({0, 0}, layout_.boxSize), {}, {});
  if (!quadTouches(box, renderer->visibleRect())) return;

  Color4B fill = tinted(textColor_, getDisplayedColor(), getDisplayedOpacity());
  Color4B outline = tinted(outlineColor_, getDisplayedColor(), getDisplayedOpacity());
  // Runs of quads on one page go to the renderer together.
  scratch_.clear();
  int runPage = layout_.quads.front().page;
  // Captures runPage by reference, so it must run before runPage moves on, or the pending quads
  // would be drawn with the next page's texture. Pages 0, 0, 1 give two draw calls.
  auto submit = [&] {
    if (scratch_.empty()) return;
    DrawState state;
    state.texture = layout_.pages[size_t(runPage)].get();
    renderer->drawQuads(scratch_.data(), scratch_.size(), state);
    scratch_.clear();
  };
  for (const TextQuad& glyph : layout_.quads) {
    if (glyph.page != runPage) {
      submit();
      runPage = glyph.page;
    }
    QuadTexCoords uv{{glyph.topLeft.u, glyph.bottomRight.v},
                     {glyph.bottomRight.u, glyph.bottomRight.v},
                     {glyph.topLeft.u, glyph.topLeft.v},
                     {glyph.bottomRight.u, glyph.topLeft.v}};
    scratch_.push_back(transformedQuad(worldTransform, glyph.rect, glyph.outline ? outline : fill, uv));
  }
  // The loop submits only when the page changes, so the last run is still pending here.
  submit();
}

}  // namespace whisk
