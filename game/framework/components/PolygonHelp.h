// PolygonHelp: point-in-polygon tests and conversion of point lists between a node's space and world space.
#pragma once

#include <vector>

#include "engine/math/Vec2.h"

namespace whisk {
class Node;
}

class PolygonHelp {
 public:
  // The even-odd crossing test over the polygon's edges.
  static bool isPointInPolygon(const whisk::Vec2& point, const std::vector<whisk::Vec2>& points);
  // True when every point of `inner` lies inside `outer`.
  static bool isPolygonInPolygon(const std::vector<whisk::Vec2>& inner, const std::vector<whisk::Vec2>& outer);
  static std::vector<whisk::Vec2> convertoNodePoints(whisk::Node* node, const std::vector<whisk::Vec2>& points);
  static std::vector<whisk::Vec2> convertoWordPoints(whisk::Node* node, const std::vector<whisk::Vec2>& points);
};
