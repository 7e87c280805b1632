// FontAtlas: one TTF/OTF face at one pixel size, with its glyphs rasterised by FreeType on first use into
// 512 × 512 texture pages (white, premultiplied: a vertex colour tints them). With an outline size, each glyph
// also has an outline version, the glyph stroked by FreeType's stroker, for drawing under the fill.
// FontAtlasCache shares atlases by (path, size, outline). Text layout lives in TextLayout.h.
//
// Depends on: FreeType, Texture2D (so a GL context must be current when glyphs are added).
// Does not: shape complex scripts (one glyph per code point, pair kerning from the font's kern table only).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

namespace whisk {

struct Glyph {
  // The bitmap's offset from the pen position on the baseline (y up) and its size, in pixels.
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
  float advance = 0;
  // Texture corners in the page (v = 0 at the top of the bitmap); unused when the glyph has no ink.
  TexCoord topLeft;
  TexCoord bottomRight;
  int page = 0;
};

class FontAtlas : public Ref {
 public:
  static constexpr int kPageSize = 512;

  // Null (logged) when the file cannot be read as a font or the size is not positive.
  static FontAtlas* create(const std::string& path, int pixelSize, int outlineSize = 0);
  ~FontAtlas() override;

  // The glyph for a code point (the font's missing-glyph box when it has none), rasterised on first use.
  // Null only if its bitmap cannot be made; the pointer stays valid for the atlas's life.
  const Glyph* glyph(char32_t codepoint, bool outline = false);
  float kerning(char32_t left, char32_t right) const;

  int pixelSize() const { return pixelSize_; }
  int outlineSize() const { return outlineSize_; }
  float ascender() const { return ascender_; }
  float descender() const { return descender_; }  // negative: below the baseline
  float lineHeight() const { return lineHeight_; }
  int pageCount() const { return int(pages_.size()); }
  Texture2D* page(int index) const { return pages_[size_t(index)].get(); }

 private:
  struct FreeType;  // FreeType handles, kept out of this header
  FontAtlas();
  // Copies a coverage bitmap into a page; false when GL refuses a new page.
  bool place(const uint8_t* coverage, int width, int height, int pitch, Glyph* glyph);

  std::unique_ptr<FreeType> freeType_;
  std::string path_;
  int pixelSize_ = 0;
  int outlineSize_ = 0;
  float ascender_ = 0;
  float descender_ = 0;
  float lineHeight_ = 0;
  // Glyphs by code point; outline glyphs under the code point with the top bit set.
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::vector<RefPtr<Texture2D>> pages_;
  // Shelf packing of the last page.
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
};

// Atlases by (path, pixel size, outline size). Owned by whoever owns the GL context's lifetime.
class FontAtlasCache {
 public:
  FontAtlas* get(const std::string& path, int pixelSize, int outlineSize = 0);
  void clear() { atlases_.clear(); }

 private:
  std::map<std::tuple<std::string, int, int>, RefPtr<FontAtlas>> atlases_;
};

}  // namespace whisk
