/*
 * Converts node geometry between local and world space, moves nodes from one parent to another and
 * walks node trees. The helpers are static and share no state. Those that detach a node hold it in
 * a RefPtr until it has its new parent, since the old parent may own the last reference. A null
 * node gives an empty result or no action, except in centreOf and for the parent of
 * addCentredClip, which callers must supply.
 */
#include "game/framework/CocosHelper.h"

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Log.h"
#include "engine/effects/ClippingNode.h"
#include "engine/effects/NodeGrid.h"
#include "engine/scene/Node.h"

using namespace whisk;

Rect CocosHelper::getNodeRectInWorld(Node* node) {
  if (!node) return {};
  return {node->convertToWorldSpace({0, 0}), node->getContentSize()};
}

Rect CocosHelper::worldBoundingBox(Node* node) {
  if (!node || !node->getParent()) return {};
  Rect box = node->getBoundingBox();
  box.origin = node->getParent()->convertToWorldSpace(box.origin);
  return box;
}

NodeGrid* CocosHelper::wrapInGrid(Node* node) {
  if (!node || !node->getParent()) {
    log("CocosHelper: a node without a parent cannot be wrapped in a grid");
    return nullptr;
  }
  NodeGrid* grid = NodeGrid::create();
  if (!grid) return nullptr;
  // The grid joins the parent before the node leaves it: afterwards getParent() could no longer
  // find the place.
  node->getParent()->addChild(grid, node->getLocalZOrder());
  grid->setPosition(node->getPosition());
  RefPtr<Node> keep(node);
  node->removeFromParentAndCleanup(false);
  grid->addChild(node);
  node->setPosition(0, 0);
  return grid;
}

bool CocosHelper::isPointInNode(Node* node, const Vec2& worldPoint) {
  if (!node) return false;
  Size size = node->getContentSize();
  return Rect(0, 0, size.width, size.height).containsPoint(node->convertToNodeSpace(worldPoint));
}

void CocosHelper::reAddNode(Node* node, Node* parent) {
  if (!node || !parent) return;
  // setPosition places the anchor point, or the lower-left corner when the anchor is ignored, so
  // that same point is carried across: a 100 x 50 node anchored at its middle carries (50, 25).
  Vec2 local = node->isIgnoreAnchorPointForPosition() ? Vec2() : node->getAnchorPointInPoints();
  Vec2 world = node->convertToWorldSpace(local);
  RefPtr<Node> keep(node);
  node->removeFromParentAndCleanup(false);  // its actions go with it
  node->setPosition(parent->convertToNodeSpace(world));
  parent->addChild(node);
}

void CocosHelper::visitAllNode(Node* node, const std::function<void(Node*)>& f) {
  if (!node || !f) return;
  RefPtr<Node> keep(node);
  // The copy also retains the children, so one that `f` detaches is still visited, while one it
  // adds to this node is not.
  std::vector<RefPtr<Node>> children(node->getChildren().begin(), node->getChildren().end());
  f(node);
  for (const RefPtr<Node>& child : children) visitAllNode(child.get(), f);
}

Vec2 CocosHelper::centreOf(Node* node) {
  const Size& size = node->getContentSize();
  return {size.width / 2, size.height / 2};
}

ClippingNode* CocosHelper::addCentredClip(Node* parent, Node* stencil, int z) {
  if (!stencil) return nullptr;
  stencil->setPosition(centreOf(parent));
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->setAlphaThreshold(0.01f);
  parent->addChild(clip, z);
  return clip;
}
