// CocosHelper: node geometry in world space, moving a node to another parent without a visible jump,
// walking a tree, and the picture-shaped clip the step screens trim liners and batter with.
#pragma once

#include <functional>

#include "engine/math/Vec2.h"

namespace whisk {
class ClippingNode;
class Node;
class NodeGrid;
}

class CocosHelper {
 public:
  // Origin: the world position of the node's local (0, 0); size: its content size, unscaled.
  static whisk::Rect getNodeRectInWorld(whisk::Node* node);
  // The node's bounding box in its parent (scale and rotation applied), in world coordinates; empty
  // for a null node or one without a parent.
  static whisk::Rect worldBoundingBox(whisk::Node* node);
  // Whether the world point, in the node's own space, lies in (0, 0, width, height).
  static bool isPointInNode(whisk::Node* node, const whisk::Vec2& worldPoint);
  // Moves the node under `parent`, keeping where it is on screen; scale, rotation and z stay as they are.
  static void reAddNode(whisk::Node* node, whisk::Node* parent);
  // Calls `f` on the node and then every descendant, depth first; each child list is copied first,
  // so `f` may detach nodes.
  static void visitAllNode(whisk::Node* node, const std::function<void(whisk::Node*)>& f);
  // The middle of the node's content, in its own space.
  static whisk::Vec2 centreOf(whisk::Node* node);
  // A clipping node added to `parent` at `z`, showing what it holds only where `stencil` (centred in the
  // parent) is more than 1 % opaque. Null when the stencil is null (its picture was missing: logged).
  // Puts a grid node in the node's place (same parent, position and z-order) and moves the node into it
  // at (0, 0), so a grid effect (the batter's ripple) can run over it. Null (logged) without a parent.
  static whisk::NodeGrid* wrapInGrid(whisk::Node* node);
  static whisk::ClippingNode* addCentredClip(whisk::Node* parent, whisk::Node* stencil, int z = 0);
};
