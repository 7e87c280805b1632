// BezierCreator: a chain of cubic Bézier moves through a list of points: start, then (control, control,
// end) triples, each segment taking the full duration. Leftover points are ignored.
#pragma once

#include <vector>

#include "engine/math/Vec2.h"

namespace whisk {
class ActionInterval;
}

class BezierCreator {
 public:
  // Null for an empty list.
  static whisk::ActionInterval* createAction(const std::vector<whisk::Vec2>& points, float duration);
};
