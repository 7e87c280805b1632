/*
 * Implements the even-odd test by counting the edges crossed by a ray running from the point
 * towards larger x, and converts point lists one by one in their given order.
 */
#include "game/framework/components/PolygonHelp.h"

#include <algorithm>

#include "engine/scene/Node.h"

using whisk::Vec2;

bool PolygonHelp::isPointInPolygon(const Vec2& point, const std::vector<Vec2>& points) {
  bool inside = false;
  // With no points, j wraps around but the loop never runs, and the answer is false.
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vec2& a = points[i];
    const Vec2& b = points[j];
    // The first comparison also rules out horizontal edges, so the division by b.y - a.y cannot be
    // by zero.
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

bool PolygonHelp::isPolygonInPolygon(const std::vector<Vec2>& inner, const std::vector<Vec2>& outer) {
  // An empty inner list counts as inside.
  return std::all_of(inner.begin(), inner.end(), [&outer](const Vec2& p) { return isPointInPolygon(p, outer); });
}

std::vector<Vec2> PolygonHelp::convertoNodePoints(whisk::Node* node, const std::vector<Vec2>& points) {
  std::vector<Vec2> converted;
  converted.reserve(points.size());
  for (const Vec2& p : points) converted.push_back(node->convertToNodeSpace(p));
  return converted;
}

std::vector<Vec2> PolygonHelp::convertoWordPoints(whisk::Node* node, const std::vector<Vec2>& points) {
  std::vector<Vec2> converted;
  converted.reserve(points.size());
  for (const Vec2& p : points) converted.push_back(node->convertToWorldSpace(p));
  return converted;
}
