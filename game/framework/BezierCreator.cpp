/*
 * Chains cubic curves into one sequence that first places the node on the starting point.
 */
#include "game/framework/BezierCreator.h"

#include "engine/actions/Actions.h"

using namespace whisk;

ActionInterval* BezierCreator::createAction(const std::vector<Vec2>& points, float duration) {
  if (points.empty()) return nullptr;
  std::vector<FiniteTimeAction*> steps{Place::create(points[0])};
  // Seven points give two segments (i = 1 and 4); six give one.
  for (size_t i = 1; i + 2 < points.size(); i += 3) {
    steps.push_back(BezierTo::create(duration, {points[i], points[i + 1], points[i + 2]}));
  }
  return Sequence::create(steps);
}
