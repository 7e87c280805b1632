// The eating check's measurement, shared by EatSprite and CheckEatPercent: draw nodes off screen by
// themselves (each as if it stood on the screen at the origin), read the picture back, count what shows.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/resources/Image.h"

namespace whisk {
class Node;
}

// Draws `nodes` in order into a new cleared off-screen target of `size` (RGBA8888, depth 24, stencil 8)
// and reads it back; the target is dropped afterwards. Empty (logged) without a renderer.
whisk::Image drawAndRead(const std::vector<whisk::Node*>& nodes, const whisk::Size& size);

// Pixels whose alpha is above 10 and whose red, green and blue are not all 0.
size_t countVisibleFoodPixels(const whisk::Image& image);
