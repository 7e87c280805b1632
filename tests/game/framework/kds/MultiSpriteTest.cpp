// The movable decoration piece under one and two fingers: dragged, turned and pinched, never leaving
// the cream it sits on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/framework/components/LQPolygon.h"
#include "game/framework/kds/MultiSprite.h"
#include "tests/game/framework/kds/KdsTestSupport.h"

namespace kds_test {
namespace {

using whisk::effects_test::PrintTo;

using KDS::MultiSprite;
using whisk::Rect;

constexpr float kPi = 3.14159265f;

// A 60 × 40 piece centred at (300, 500) on a limit of (200, 400)–(400, 600).
class PieceTest : public KdsTest {
 protected:
  void SetUp() override {
    KdsTest::SetUp();
    writePicture("piece.png", 60, 40, {0, 0, 255, 255});
    piece = MultiSprite::create("piece.png");
    ASSERT_NE(piece, nullptr);
    piece->setPosition(300, 500);
    scene->addChild(piece);
    runFrames(1);
  }
  void limitTo(const Rect& rect) { piece->setLimit(LQRect::create(rect)); }
  void checkCentreOnly() { piece->setPolygon(LQPolygon::create({{30, 20}})); }
  Vec2 centre() { return piece->convertToWorldSpace({30, 20}); }
  // Every corner of the picture lies inside the limit rectangle (with a hair of tolerance).
  ::testing::AssertionResult cornersInside(const Rect& area) {
    for (Vec2 corner : {Vec2(0, 0), Vec2(60, 0), Vec2(60, 40), Vec2(0, 40)}) {
      Vec2 w = piece->convertToWorldSpace(corner);
      if (w.x < area.getMinX() - 0.01f || w.x > area.getMaxX() + 0.01f || w.y < area.getMinY() - 0.01f ||
          w.y > area.getMaxY() + 0.01f) {
        return ::testing::AssertionFailure() << "corner at (" << w.x << ", " << w.y << ")";
      }
    }
    return ::testing::AssertionSuccess();
  }

  MultiSprite* piece = nullptr;
  Rect limit{200, 400, 200, 200};
};

TEST_F(PieceTest, LoadingThePictureSetsTheFocusAndTheCornerPolygon) {
  ASSERT_NE(piece->getPolygon(), nullptr);
  EXPECT_EQ(piece->getPolygon()->getPoints(),
            (std::vector<Vec2>{{0, 0}, {60, 0}, {60, 40}, {0, 40}}));
  // A finger outside the picture does not start a gesture.
  press({380, 500});
  EXPECT_EQ(piece->getTouchCount(), 0u);
  release({380, 500});
}

struct EdgeCase {
  const char* name;
  Vec2 towards;  // where the finger goes, far outside the limit
  Vec2 stop;     // where the centre must come to rest, on the edge
};

class PieceEdgeTest : public PieceTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(PieceEdgeTest, ACentrePointPieceIsDraggedUpToTheEdgeButNoFurther) {
  limitTo(limit);
  checkCentreOnly();
  press({300, 500});
  for (int i = 1; i <= 40; ++i) {
    moveTo(Vec2::lerp({300, 500}, GetParam().towards, i / 40.0f));
    ASSERT_TRUE(limit.containsPoint(centre())) << "step " << i;
  }
  release(GetParam().towards);
  EXPECT_LT(centre().distance(GetParam().stop), 8.0f) << centre().x << ", " << centre().y;
}

INSTANTIATE_TEST_SUITE_P(Edges, PieceEdgeTest,
                         ::testing::Values(EdgeCase{"right", {600, 500}, {400, 500}},
                                           EdgeCase{"left", {0, 500}, {200, 500}},
                                           EdgeCase{"top", {300, 800}, {300, 600}},
                                           EdgeCase{"bottom", {300, 200}, {300, 400}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PieceTest, AFingerStartingNearTheCentreDragsAtOnce) {
  press({302, 501});
  moveTo({306, 501});
  EXPECT_EQ(piece->getGestureKind(), MultiSprite::kDrag);
  moveTo({312, 501});
  // The way covered while deciding is caught up from the first sample.
  EXPECT_FLOAT_EQ(piece->getPositionX(), 306);
  release({312, 501});
}

TEST_F(PieceTest, AStraightPathFromTheRimDragsAfterSixSamples) {
  Vec2 start(274, 484);
  press(start);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(piece->getGestureKind(), MultiSprite::kUndecided);
    moveTo(start + Vec2(3.0f * i, 1.0f * i));
  }
  EXPECT_EQ(piece->getGestureKind(), MultiSprite::kDrag);
  EXPECT_EQ(piece->getPosition(), Vec2(300, 500));
  moveTo(start + Vec2(21, 7));
  EXPECT_EQ(piece->getPosition(), Vec2(300 + 18, 500 + 6));
  release(start + Vec2(21, 7));
}

TEST_F(PieceTest, AnArcFromTheRimTurnsThePieceWithTheFinger) {
  // The finger circles the centre counter-clockwise at radius 25, 6° a step.
  auto onArc = [](float degrees) {
    return Vec2(300, 500) + Vec2(std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180)) * 25;
  };
  press(onArc(-30));
  for (int i = 1; i <= 6; ++i) moveTo(onArc(-30 + 6.0f * i));
  EXPECT_EQ(piece->getGestureKind(), MultiSprite::kTurn);
  float before = piece->getRotation();
  for (int i = 7; i <= 16; ++i) moveTo(onArc(-30 + 6.0f * i));
  // Ten steps of 6° counter-clockwise: the clockwise rotation falls by 60°.
  EXPECT_NEAR(piece->getRotation() - before, -60, 0.1f);
  release(onArc(66));
}

TEST_F(PieceTest, TwoFingersTurnAndPinchTheScaleWithinItsBounds) {
  piece->setMaxScale(2.0f);
  press({280, 500}, 1);
  press({320, 500}, 2);  // a second finger may land anywhere once one is on the piece
  EXPECT_EQ(piece->getTouchCount(), 2u);
  moveTo({340, 500}, 2);  // 40 apart becomes 60
  float diagonal = std::sqrt(60.0f * 60 + 40 * 40);
  EXPECT_NEAR(piece->getScaleX(), 1 + 20 / diagonal, 1e-4f);
  EXPECT_EQ(piece->getPosition(), Vec2(300, 500));  // the midpoint does not move it
  // The second finger swings a quarter turn counter-clockwise about the first.
  moveTo({280, 560}, 2);
  EXPECT_NEAR(piece->getRotation(), -90, 0.1f);
  release({280, 560}, 2);
  release({280, 500}, 1);
  EXPECT_EQ(piece->getTouchCount(), 0u);
}

struct PinchCase {
  const char* name;
  float secondFingerTo;  // x of the second finger, which started 40 from the first
};

class PinchBoundTest : public PieceTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchBoundTest, APinchPastTheScaleBoundsIsIgnoredWhole) {
  press({280, 500}, 1);
  press({320, 500}, 2);
  moveTo({GetParam().secondFingerTo, 500}, 2);
  EXPECT_FLOAT_EQ(piece->getScaleX(), 1.0f);
  release({GetParam().secondFingerTo, 500}, 2);
  release({280, 500}, 1);
}

INSTANTIATE_TEST_SUITE_P(Bounds, PinchBoundTest,
                         ::testing::Values(PinchCase{"above_max", 330}, PinchCase{"below_min", 282}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PieceTest, WithoutALimitEveryChangeApplies) {
  piece->move({500, -300});
  EXPECT_EQ(piece->getPosition(), Vec2(800, 200));
  piece->rote(45);
  EXPECT_FLOAT_EQ(piece->getRotation(), 45);
  piece->scale(-std::sqrt(60.0f * 60 + 40 * 40) * 0.25f);
  EXPECT_NEAR(piece->getScaleX(), 0.75f, 1e-5f);
}

TEST_F(PieceTest, AChangeThatWouldTakeACornerOutIsRefused) {
  limitTo({260, 470, 80, 60});  // just room for the unturned picture
  piece->rote(30);
  EXPECT_FLOAT_EQ(piece->getRotation(), 0);
  piece->move({15, 0});
  EXPECT_EQ(piece->getPosition(), Vec2(300, 500));
  piece->setMaxScale(2);
  piece->scale(50);
  EXPECT_FLOAT_EQ(piece->getScaleX(), 1);
}

TEST_F(PieceTest, MixedGesturesNeverTakeThePieceOutOfItsLimit) {
  limitTo(limit);
  piece->setMaxScale(3.0f);
  // A fixed pseudo-random sequence of one- and two-finger gestures, many pushing outwards.
  uint32_t seed = 12345;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
  };
  bool turned = false, scaled = false, touchedEdge = false;
  for (int gesture = 0; gesture < 30; ++gesture) {
    Vec2 start = centre() + Vec2(next(-8, 8), next(-8, 8));
    press(start, 1);
    bool two = gesture % 2 == 1;
    Vec2 second = start + Vec2(next(-30, 30), next(-30, 30));
    if (two) press(second, 2);
    Vec2 a = start, b = second;
    for (int step = 0; step < 12; ++step) {
      a += Vec2(next(-25, 25), next(-25, 25));
      moveTo(a, 1);
      if (two) {
        b += Vec2(next(-25, 25), next(-25, 25));
        moveTo(b, 2);
      }
      ASSERT_TRUE(cornersInside(limit)) << "gesture " << gesture << " step " << step;
      turned |= piece->getRotation() != 0;
      scaled |= piece->getScaleX() != 1;
      touchedEdge |= !cornersInside({limit.origin.x + 5, limit.origin.y + 5, 190, 190});
    }
    if (two) release(b, 2);
    release(a, 1);
  }
  // The gestures really moved, turned and scaled it, right up to the limit.
  EXPECT_TRUE(turned);
  EXPECT_TRUE(scaled);
  EXPECT_TRUE(touchedEdge);
}

TEST_F(PieceTest, ResetPutsThePieceBackAsItWasAtTheFirstTouch) {
  press({300, 500});
  slide({300, 500}, {340, 520}, 4);
  release({340, 520});
  piece->rote(20);
  piece->setScale(0.7f);
  piece->resetSprite();
  EXPECT_EQ(piece->getPosition(), Vec2(300, 500));
  EXPECT_FLOAT_EQ(piece->getRotation(), 0);
  EXPECT_FLOAT_EQ(piece->getScaleX(), 1);
}

}  // namespace
}  // namespace kds_test
