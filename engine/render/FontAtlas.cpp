/*
 * Turns code points into textured glyphs on demand. create() opens the font and reads its line
 * metrics; glyph() then answers from the glyph map or loads, optionally strokes, and rasterises
 * the glyph, and place() copies the coverage into the last texture page and fills in its texture
 * coordinates. The shelf position is shared by fill and outline glyphs, so both kinds mix on the
 * same pages. A glyph enters the map only after it has been placed, so a failed one is tried again
 * on the next request.
 */
#include "engine/render/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace whisk {

namespace {

// Unicode ends at U+10FFFF, which leaves the top bit free: the outline of U+0041 is stored under
// 0x80000041.
constexpr uint32_t kOutlineBit = 0x80000000u;
// Empty texels around every glyph so linear filtering never picks up a neighbour.
constexpr int kPadding = 1;

// FreeType's 26.6 fixed point has 64 units to the pixel, so 96 becomes 1.5.
float fromFixed(FT_Pos value) { return float(value) / 64.0f; }

}  // namespace

// The stroker and the face belong to the library, so the library goes last. The null checks let a
// partly opened set be torn down after create() fails midway.
struct FontAtlas::FreeType {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
  ~FreeType() {
    if (stroker) FT_Stroker_Done(stroker);
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

FontAtlas::FontAtlas() : freeType_(std::make_unique<FreeType>()) {}
FontAtlas::~FontAtlas() = default;

FontAtlas* FontAtlas::create(const std::string& path, int pixelSize, int outlineSize) {
  if (pixelSize <= 0 || outlineSize < 0) {
    log("FontAtlas: %s: size %d and outline %d are not usable", path.c_str(), pixelSize, outlineSize);
    return nullptr;
  }
  auto* atlas = new FontAtlas();
  // Autoreleased before the steps that can fail, so the early returns below need no clean-up of
  // their own.
  atlas->autorelease();
  FreeType& ft = *atlas->freeType_;
  // Each atlas has its own library: FreeType objects are not shared between threads or lifetimes.
  if (FT_Init_FreeType(&ft.library) != 0) {
    log("FontAtlas: FreeType does not start");
    return nullptr;
  }
  if (FT_New_Face(ft.library, path.c_str(), 0, &ft.face) != 0) {
    log("FontAtlas: cannot read %s as a font", path.c_str());
    return nullptr;
  }
  if (FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(pixelSize)) != 0) {
    log("FontAtlas: %s has no size %d", path.c_str(), pixelSize);
    return nullptr;
  }
  // Without an outline the stroker stays null, which is how glyph() knows to refuse outline
  // requests.
  if (outlineSize > 0) {
    FT_Stroker_New(ft.library, &ft.stroker);
    // The radius is in 26.6 units, so an outline of 2 pixels is passed as 128.
    FT_Stroker_Set(ft.stroker, FT_Fixed(outlineSize) * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  }
  atlas->path_ = path;
  atlas->pixelSize_ = pixelSize;
  atlas->outlineSize_ = outlineSize;
  const FT_Size_Metrics& metrics = ft.face->size->metrics;
  atlas->ascender_ = fromFixed(metrics.ascender);
  atlas->descender_ = fromFixed(metrics.descender);
  atlas->lineHeight_ = fromFixed(metrics.height);
  return atlas;
}

const Glyph* FontAtlas::glyph(char32_t codepoint, bool outline) {
  if (outline && !freeType_->stroker) return nullptr;
  uint32_t key = uint32_t(codepoint) | (outline ? kOutlineBit : 0);
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return &found->second;

  FT_Face face = freeType_->face;
  FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codepoint));  // 0, the missing-glyph box, when absent
  // Stroking needs the vector shape, so bitmaps embedded in the font are ruled out for outlines.
  if (FT_Load_Glyph(face, index, outline ? FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT) != 0) {
    log("FontAtlas: %s cannot load the glyph of U+%04X", path_.c_str(), unsigned(codepoint));
    return nullptr;
  }
  FT_Glyph image = nullptr;
  if (FT_Get_Glyph(face->glyph, &image) != 0) return nullptr;
  if (outline && image->format == FT_GLYPH_FORMAT_OUTLINE) FT_Glyph_Stroke(&image, freeType_->stroker, 1);
  // The last argument frees the source glyph on success and image then points to the bitmap. On
  // failure image is still the old glyph, which is why it is released below.
  if (FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
    FT_Done_Glyph(image);
    log("FontAtlas: %s cannot rasterise U+%04X", path_.c_str(), unsigned(codepoint));
    return nullptr;
  }
  auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(image);
  const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
  Glyph glyph;
  glyph.left = float(bitmapGlyph->left);
  glyph.top = float(bitmapGlyph->top);
  glyph.width = float(bitmap.width);
  glyph.height = float(bitmap.rows);
  // Taken from the face's slot and not from the stroked image, so the stroke does not widen the
  // advance.
  glyph.advance = fromFixed(face->glyph->advance.x);
  // A glyph without ink, such as a space, takes no room on a page but is still cached for its
  // advance.
  bool placed = bitmap.width == 0 || bitmap.rows == 0 ||
                place(bitmap.buffer, int(bitmap.width), int(bitmap.rows), bitmap.pitch, &glyph);
  FT_Done_Glyph(image);
  if (!placed) return nullptr;
  // Pointers to unordered_map elements survive a rehash, so glyphs handed out earlier stay valid
  // as more are added.
  return &glyphs_.emplace(key, glyph).first->second;
}

bool FontAtlas::place(const uint8_t* coverage, int width, int height, int pitch, Glyph* glyph) {
  int paddedWidth = width + 2 * kPadding, paddedHeight = height + 2 * kPadding;
  if (paddedWidth > kPageSize || paddedHeight > kPageSize) {
    log("FontAtlas: a %dx%d glyph does not fit a %d-pixel page", width, height, kPageSize);
    return false;
  }
  // With shelfX_ at 500, a padded width of 20 would reach 520, past 512, so the glyph starts a new
  // shelf below the tallest one so far.
  if (shelfX_ + paddedWidth > kPageSize) {  // next shelf
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  // Checked after the shelf change, since that may have pushed shelfY_ too far down. Earlier pages
  // are not revisited, so space left on them stays empty.
  if (pages_.empty() || shelfY_ + paddedHeight > kPageSize) {
    Texture2D* page = Texture2D::create(nullptr, kPageSize, kPageSize, PixelAlpha::premultiplied);
    if (!page) return false;
    // Fresh GL textures have undefined contents on some drivers; the padding must be empty.
    std::vector<uint8_t> clear(size_t(kPageSize) * kPageSize * 4, 0);
    page->updateRegion(0, 0, kPageSize, kPageSize, clear.data());
    pages_.emplace_back(page);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
  }
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows are stepped by pitch, which can differ from width, while rgba is tightly packed.
      uint8_t a = coverage[y * pitch + x];
      uint8_t* texel = &rgba[(size_t(y) * width + x) * 4];
      texel[0] = texel[1] = texel[2] = texel[3] = a;  // premultiplied white
    }
  }
  int x = shelfX_ + kPadding, y = shelfY_ + kPadding;
  pages_.back()->updateRegion(x, y, width, height, rgba.data());
  glyph->page = int(pages_.size()) - 1;
  glyph->topLeft = {float(x) / kPageSize, float(y) / kPageSize};
  glyph->bottomRight = {float(x + width) / kPageSize, float(y + height) / kPageSize};
  shelfX_ += paddedWidth;
  shelfHeight_ = std::max(shelfHeight_, paddedHeight);
  return true;
}

float FontAtlas::kerning(char32_t left, char32_t right) const {
  FT_Face face = freeType_->face;
  if (!FT_HAS_KERNING(face)) return 0;
  // Stays zero if the lookup below fails, which reads as no kerning.
  FT_Vector delta{0, 0};
  FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(left)), FT_Get_Char_Index(face, FT_ULong(right)),
                 FT_KERNING_DEFAULT, &delta);
  return fromFixed(delta.x);
}

FontAtlas* FontAtlasCache::get(const std::string& path, int pixelSize, int outlineSize) {
  auto key = std::make_tuple(path, pixelSize, outlineSize);
  auto found = atlases_.find(key);
  if (found != atlases_.end()) return found->second.get();
  FontAtlas* atlas = FontAtlas::create(path, pixelSize, outlineSize);
  // Failures are not remembered: the next request for the same key tries the file again.
  if (atlas) atlases_.emplace(std::move(key), atlas);
  return atlas;
}

}  // namespace whisk
