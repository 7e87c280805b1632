// CocosHelper: node geometry in world space, moving a node to another parent without a visible jump,
// and walking a tree.
#pragma once

#include <functional>

#include "engine/math/Vec2.h"

namespace whisk {
class Node;
}

class CocosHelper {
 public:
  // Origin: the world position of the node's local (0, 0); size: its content size, unscaled.
  static whisk::Rect getNodeRectInWorld(whisk::Node* node);
  // Whether the world point, in the node's own space, lies in (0, 0, width, height).
  static bool isPointInNode(whisk::Node* node, const whisk::Vec2& worldPoint);
  // Moves the node under `parent`, keeping where it is on screen; scale, rotation and z stay as they are.
  static void reAddNode(whisk::Node* node, whisk::Node* parent);
  // Calls `f` on the node and then every descendant, depth first; each child list is copied first,
  // so `f` may detach nodes.
  static void visitAllNode(whisk::Node* node, const std::function<void(whisk::Node*)>& f);
};
