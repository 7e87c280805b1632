// The eating check's measurement, shared by EatSprite and CheckEatPercent: draw nodes off screen by
// themselves (each as if it stood on the screen at the origin), read the picture back, count what shows.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/effects/RenderTexture.h"
#include "engine/math/Vec2.h"
#include "engine/resources/Image.h"

namespace whisk {
class Node;
}

// Draws `nodes` in order into a cleared off-screen target of `size` (RGBA8888, depth 24, stencil 8) and
// reads it back. The caller keeps `target` between measurements: making a full-screen target costs more
// than drawing into it, so it is made again only when the size changes. Empty (logged) without a renderer.
whisk::Image drawAndRead(const std::vector<whisk::Node*>& nodes, const whisk::Size& size,
                         whisk::RefPtr<whisk::RenderTexture>& target);

// Pixels whose alpha is above 10 and whose red, green and blue are not all 0.
size_t countVisibleFoodPixels(const whisk::Image& image);
