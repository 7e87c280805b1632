/*
 * Turns design coordinates into positions on the real screen. setupVisibleRect has to run before
 * the placement helpers, because it fills the static offset they share. getPosition reads x and y
 * as distances from a chosen edge and allows for the node's size and anchor, while
 * getPositionAdapted shifts a finished design point and takes no account of the node.
 */
#include "game/app/CMVisibleRect.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"

using whisk::Director;
using whisk::Node;
using whisk::Rect;
using whisk::Size;
using whisk::Vec2;

Size CMVisibleRect::designSize{640, 960};
Size CMVisibleRect::realDesignSize{640, 960};
Vec2 CMVisibleRect::designOffset;
float CMVisibleRect::realDesignScale = 1.0f;

void CMVisibleRect::setupVisibleRect(float width, float height) {
  designSize = {width, height};
  Size frame = Director::getInstance()->getFrameSize();
  // The smaller ratio keeps the whole design area inside the frame. A 1080 × 1920 frame gives
  // min(1.6875, 2) = 1.6875, so the logical screen is 640 × 1137.8 and the offset is (0, 88.9).
  float s = std::min(frame.width / width, frame.height / height);
  realDesignScale = 1.0f / s;
  realDesignSize = {frame.width / s, frame.height / s};
  designOffset = Vec2(realDesignSize.width - width, realDesignSize.height - height) * 0.5f;
  // The design resolution has the frame's shape, so no-border cuts nothing.
  Director::getInstance()->setDesignResolutionSize(realDesignSize.width, realDesignSize.height,
                                                   whisk::ResolutionPolicy::noBorder);
}

Size CMVisibleRect::getFrameSize() { return Director::getInstance()->getFrameSize(); }

Vec2 CMVisibleRect::getDesignCenter() { return Vec2(designSize.width, designSize.height) * 0.5f; }

Vec2 CMVisibleRect::getCenterOfScene() {
  Size visible = Director::getInstance()->getVisibleSize();
  return Vec2(visible.width, visible.height) * 0.5f;
}

Rect CMVisibleRect::getMoveRect(Node* node) {
  Size size = node->getContentSize();
  Vec2 anchor = node->getAnchorPoint();
  Size visible = Director::getInstance()->getVisibleSize();
  // The anchor splits the node's size between the two limits: a node 100 wide with anchor 0.5 on a
  // screen 640 wide may move from x = 50 to 590. For a node larger than the screen the minimum
  // exceeds the maximum.
  float minX = size.width * anchor.x, minY = size.height * anchor.y;
  float maxX = visible.width - size.width * (1 - anchor.x), maxY = visible.height - size.height * (1 - anchor.y);
  return {minX, minY, maxX, maxY};
}

Vec2 CMVisibleRect::getPosition(Node* node, float x, float y, int xFlags, int yFlags) {
  Size size = node ? node->getContentSize() : Size();
  Vec2 anchor = node ? node->getAnchorPoint() : Vec2();
  Size visible = Director::getInstance()->getVisibleSize();
  Vec2 p{x, y};
  if (xFlags & BORDER_CENTER) p.x += designOffset.x;
  if (xFlags & BORDER_LEFT) p.x += anchor.x * size.width;
  // Right and top assign instead of adding, so they override a centre, left or bottom flag given
  // with them. With x = 10, width 100, anchor 0.5 and a visible width of 640, the result is 580,
  // which puts the node's right side 10 from the edge.
  if (xFlags & BORDER_RIGHT) p.x = visible.width - x - (1 - anchor.x) * size.width;
  if (yFlags & BORDER_CENTER) p.y += designOffset.y;
  if (yFlags & BORDER_BOTTOM) p.y += anchor.y * size.height;
  if (yFlags & BORDER_TOP) p.y = visible.height - y - (1 - anchor.y) * size.height;
  return p;
}

void CMVisibleRect::setPosition(Node* node, float x, float y, int xFlags, int yFlags) {
  if (node) node->setPosition(getPosition(node, x, y, xFlags, yFlags));
}

Vec2 CMVisibleRect::getPositionAdapted(const Vec2& position, int xFlags, int yFlags) {
  // A design coordinate keeps its distance to the chosen edge of the real screen.
  Vec2 p = position + designOffset;
  // The offset is already in p, so an edge flag either cancels it or doubles it. With an offset of
  // 88.9, a design y of 900 with the top flag becomes 1077.8, still 60 below the top.
  if (xFlags & BORDER_LEFT) p.x -= designOffset.x;
  if (xFlags & BORDER_RIGHT) p.x += designOffset.x;
  if (yFlags & BORDER_TOP) p.y += designOffset.y;
  if (yFlags & BORDER_BOTTOM) p.y -= designOffset.y;
  return p;
}

void CMVisibleRect::setPositionAdapted(Node* node, const Vec2& position, int xFlags, int yFlags) {
  if (node) node->setPosition(getPositionAdapted(position, xFlags, yFlags));
}

Rect CMVisibleRect::getRectAdapted(const Rect& rect, int xFlags, int yFlags) {
  return {getPositionAdapted(rect.origin, xFlags, yFlags), rect.size};
}

std::vector<Vec2> CMVisibleRect::getPositionAdapted(const std::vector<Vec2>& positions, int xFlags, int yFlags) {
  std::vector<Vec2> adapted;
  adapted.reserve(positions.size());
  for (const Vec2& p : positions) adapted.push_back(getPositionAdapted(p, xFlags, yFlags));
  return adapted;
}
