/*
 * Pins down the shape geometry: which points a shape contains, how far a point lies from it, when
 * one polygon lies inside another, and which radii are refused. One table drives the different
 * shapes through LQPolygon pointers, while RefPtr keeps the shapes alive for the length of a test.
 */
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "game/framework/components/LQPolygon.h"
#include "game/framework/components/PolygonHelp.h"
#include "tests/engine/support/EngineTest.h"

namespace {

using whisk::Vec2;
using ShapesTest = whisk::test::EngineTest;

TEST_F(ShapesTest, ContainmentOfEachKind) {
  whisk::RefPtr<LQPolygon> triangle(LQPolygon::create({{0, 0}, {100, 0}, {0, 100}}));
  whisk::RefPtr<LQPolygon> anything(LQPolygon::create());
  whisk::RefPtr<LQRect> rect(LQRect::create({10, 20, 100, 50}));
  whisk::RefPtr<LQCircle> circle(LQCircle::create({0, 0}, 10));
  whisk::RefPtr<LQEllipse> ellipse(LQEllipse::create({0, 0}, 20, 10));
  struct Case {
    const char* name;
    LQPolygon* shape;
    Vec2 point;
    bool inside;
  };
  // The slope of the triangle is x + y = 100, so (60, 60) with a sum of 120 is outside. The
  // rectangle is origin plus size, so its top is 20 + 50 = 70. For the circle 6² + 8² = 100 = 10²,
  // and the edge counts as inside.
  const Case cases[] = {
      {"triangle inside", triangle.get(), {20, 20}, true},
      {"triangle past the slope", triangle.get(), {60, 60}, false},
      {"no points", anything.get(), {1e6f, -1e6f}, true},
      {"rect inside", rect.get(), {100, 60}, true},
      {"rect above", rect.get(), {100, 80}, false},
      {"circle on the edge", circle.get(), {6, 8}, true},
      {"circle outside", circle.get(), {8, 8}, false},
      {"ellipse along x", ellipse.get(), {19, 0}, true},
      {"ellipse along y", ellipse.get(), {0, 11}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shape->containsPoint(c.point), c.inside) << c.name;
  EXPECT_EQ(rect->getPoints(), (std::vector<Vec2>{{10, 20}, {110, 20}, {110, 70}, {10, 70}}));
}

TEST_F(ShapesTest, RectangleDistanceRunsAlongTheLineFromItsCentre) {
  whisk::RefPtr<LQRect> rect(LQRect::create({0, 0, 200, 100}));  // centre (100, 50)
  EXPECT_FLOAT_EQ(rect->distanceToPoint({350, 50}), 150);         // through the right edge
  EXPECT_FLOAT_EQ(rect->distanceToPoint({100, 150}), 50);         // through the top
  EXPECT_NEAR(rect->distanceToPoint({300, 150}), std::sqrt(125.0f) * 10, 1e-3);  // through the corner
  // This case separates the two possible distances: along the line from the centre it is about
  // 100.12, while the nearest point of the edge is exactly 100 away.
  EXPECT_NEAR(rect->distanceToPoint({300, 60}), std::sqrt(200.0f * 200 + 10 * 10) / 2, 1e-3);  // right edge, slanted
  EXPECT_FLOAT_EQ(rect->distanceToPoint({120, 60}), 0);
  whisk::RefPtr<LQCircle> circle(LQCircle::create({0, 0}, 10));
  EXPECT_FLOAT_EQ(circle->distanceToPoint({30, 40}), 40);
}

TEST_F(ShapesTest, APolygonIsInsideAnotherOnlyWhenEveryPointIs) {
  const std::vector<Vec2> outer = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  EXPECT_TRUE(PolygonHelp::isPolygonInPolygon({{10, 10}, {90, 10}, {50, 90}}, outer));
  // (110, 10) lies past x = 100, and one such point is enough to fail.
  EXPECT_FALSE(PolygonHelp::isPolygonInPolygon({{10, 10}, {110, 10}, {50, 90}}, outer));
}

TEST_F(ShapesTest, BadRadiiAreRefused) {
  EXPECT_EQ(LQCircle::create({0, 0}, -1), nullptr);
  EXPECT_EQ(LQEllipse::create({0, 0}, 0, 5), nullptr);
  EXPECT_TRUE(loggedContaining("LQEllipse"));
}

}  // namespace
