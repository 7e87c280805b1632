/*
 * Checks how a 640 × 960 design is fitted to screens of other shapes and how positions are adapted
 * to the result. Each test sets a frame size first, which also recomputes the layout, and then
 * reads sizes, offsets and positions from it. The layout is reached through static calls, so it is
 * put back to the plain design size after each test.
 */
#include "game/app/CMVisibleRect.h"

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "tests/engine/support/EngineTest.h"

namespace {

using whisk::Director;
using whisk::Size;
using whisk::Vec2;

class CMVisibleRectTest : public whisk::test::EngineTest {
 protected:
  void setFrame(float w, float h) {
    Director::getInstance()->setFrameSize({w, h});
    // Must follow setFrameSize, because the layout is worked out from the current frame.
    CMVisibleRect::setupVisibleRect(640, 960);
  }
  void TearDown() override {
    setFrame(640, 960);
    EngineTest::TearDown();
  }
};

TEST_F(CMVisibleRectTest, TheDesignAreaIsCentredInALogicalScreenOfTheFramesShape) {
  struct Case {
    Size frame;
    Size realDesign;
    Vec2 offset;
  };
  // The smaller of the two frame-to-design ratios sets the scale, and the other axis gets the
  // spare room. For 768 × 1024 the ratios are 1.2 and 1.0667, so the width becomes 768 / 1.0667 =
  // 720 and the offset (720 − 640) / 2 = 40.
  const Case cases[] = {
      {{640, 960}, {640, 960}, {0, 0}},
      {{768, 1024}, {720, 960}, {40, 0}},
      {{1080, 1920}, {640, 1920 / 1.6875f}, {0, (1920 / 1.6875f - 960) / 2}},
      {{1536, 2048}, {720, 960}, {40, 0}},
      {{1920, 1080}, {1920 / 1.125f, 960}, {(1920 / 1.125f - 640) / 2, 0}},
  };
  for (const Case& c : cases) {
    setFrame(c.frame.width, c.frame.height);
    Size real = CMVisibleRect::getRealDesignSize();
    EXPECT_NEAR(real.width, c.realDesign.width, 0.01) << c.frame.width << "x" << c.frame.height;
    EXPECT_NEAR(real.height, c.realDesign.height, 0.01) << c.frame.width << "x" << c.frame.height;
    EXPECT_TRUE(CMVisibleRect::getDesignOffset().fuzzyEquals(c.offset, 0.01f));
    // Nothing is cut: the engine's visible area is the whole logical screen.
    Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_NEAR(visible.width, real.width, 0.01);
    EXPECT_NEAR(visible.height, real.height, 0.01);
  }
  setFrame(1080, 1920);
  EXPECT_NEAR(CMVisibleRect::getRealDesignSize().height, 1137.78, 0.01);
  EXPECT_NEAR(CMVisibleRect::getDesignOffset().y, 88.89, 0.01);
  // The scale is logical units per frame pixel, the inverse of the ratio 1080 / 640 = 1.6875.
  EXPECT_NEAR(CMVisibleRect::getRealDesignScale(), 1 / 1.6875, 1e-5);
}

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_TRUE(actual.fuzzyEquals(expected, 0.01f)) << "(" << actual.x << ", " << actual.y << ")";
}

TEST_F(CMVisibleRectTest, EdgeFlagsKeepADistanceToTheChosenEdge) {
  setFrame(768, 1024);  // 720 × 960, offset (40, 0)
  whisk::RefPtr<whisk::Node> node(whisk::Node::create());
  node->setContentSize({100, 50});
  node->setAnchorPoint({0.5f, 0.5f});

  // Centred flags only add the offset: 10 + 40 = 50. Edge flags measure to the node's own edge, so
  // half its size is added: left 10 + 50 = 60, right 720 − 10 − 50 = 660, top 960 − 20 − 25 = 915.
  expectNear(CMVisibleRect::getPosition(node.get(), 10, 20, BORDER_CENTER, BORDER_CENTER), {50, 20});
  expectNear(CMVisibleRect::getPosition(node.get(), 10, 20, BORDER_LEFT, BORDER_BOTTOM), {60, 45});
  expectNear(CMVisibleRect::getPosition(node.get(), 10, 20, BORDER_RIGHT, BORDER_TOP), {660, 915});

  // Adapted design points: plain ones move with the centred area, edge ones keep their edge distance.
  expectNear(CMVisibleRect::getPositionAdapted({100, 100}), {140, 100});
  expectNear(CMVisibleRect::getPositionAdapted({100, 100}, BORDER_LEFT), {100, 100});
  // 600 lies 40 from the design's right edge at 640, and 720 − 40 = 680 keeps that distance.
  expectNear(CMVisibleRect::getPositionAdapted({600, 100}, BORDER_RIGHT), {680, 100});

  whisk::Rect limits = CMVisibleRect::getMoveRect(node.get());
  expectNear(limits.origin, {50, 25});
  // The size part holds the upper limits of the node's position, 720 − 50 and 960 − 25, and not a
  // width and height measured from the origin.
  expectNear({limits.size.width, limits.size.height}, {670, 935});
}

}  // namespace
