// Pixel counting over a read-back picture: how much of a drawing is still there. The eating check draws
// the food off screen and compares this count with the first one.
//
// Depends on: resources (Image), math (Rect). Does not: read back from GL (RenderTexture::newImage does).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/resources/Image.h"

namespace whisk {

// Counts the pixels of `region` (pixels, origin at the picture's top-left corner, clipped to the
// picture; an empty region means the whole picture) whose alpha is above `alphaAbove`. With
// `skipBlack`, pixels whose red, green and blue are all 0 are not counted either.
size_t countPixelsAboveAlpha(const Image& image, uint8_t alphaAbove, const Rect& region = {},
                             bool skipBlack = false);

}  // namespace whisk
