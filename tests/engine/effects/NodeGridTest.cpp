#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/CompositeActions.h"
#include "engine/effects/ClippingNode.h"
#include "engine/effects/Liquid.h"
#include "engine/effects/NodeGrid.h"
#include "engine/resources/Image.h"
#include "engine/scene2d/Sprite.h"
#include "tests/engine/effects/EffectsTestSupport.h"

namespace whisk::effects_test {
namespace {

// Stripes of 4 columns alternating red and blue over a 64 × 64 area: a deformation moves their edges.
Node* stripes() {
  Node* root = Node::create();
  // Sixteen stripes of 4 fill the 64 units. Even ones are red and odd ones blue, so stripe 3 is
  // blue from x = 12 to 16.
  for (int i = 0; i < 16; ++i) root->addChild(ColorRectNode::create(Rect(float(i * 4), 0, 4, 64), i % 2 ? kBlue : kRed));
  return root;
}

// Compares red and blue alone, the two colours the stripes use, and ignores differences of up to 8
// levels. Both pictures must have the same size, since the first one's length bounds the loop.
int differingPixels(const PixelImage& a, const PixelImage& b) {
  int count = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4)
    count += std::abs(int(a.pixels[i]) - int(b.pixels[i])) > 8 || std::abs(int(a.pixels[i + 2]) - int(b.pixels[i + 2])) > 8;
  return count;
}

class NodeGridTest : public EffectsTest {
 protected:
  void SetUp() override {
    // The base class makes the renderer and the Director ready, which runScene() and drawAlone()
    // below depend on.
    EffectsTest::SetUp();
    scene = runScene();
    grid = NodeGrid::create();
    grid->addChild(stripes());
    scene->addChild(grid);
    // What the stripes look like drawn directly.
    flat = drawAlone(grid, 64, 64);
  }

  Scene* scene = nullptr;
  NodeGrid* grid = nullptr;
  PixelImage flat;
};

TEST_F(NodeGridTest, AnInactiveGridDrawsItsChildrenDirectly) {
  EXPECT_FALSE(grid->isGridActive());
  renderer->beginFrame();
  drawAlone(grid, 64, 64);
  EXPECT_EQ(renderer->statistics().drawCalls, 1);  // the stripes' one batch, no off-screen pass
}

TEST_F(NodeGridTest, AnActiveFlatGridDrawsTheSamePictureUpright) {
  // Only the bottom half is red, so an upside-down capture would show.
  grid->removeAllChildren();
  grid->addChild(ColorRectNode::create(Rect(0, 0, 64, 32), kRed));
  grid->setGridSize(4, 4);
  grid->setGridActive(true);
  PixelImage image = drawAlone(grid, 64, 64);
  EXPECT_TRUE(colorNear(pixelAt(image, 32, 8), kRed));
  EXPECT_TRUE(colorNear(pixelAt(image, 32, 56), kClear));
  EXPECT_EQ(grid->getGridRect().size, Size(64, 64));  // the area of the target it was drawn into
}

// The grid's target has a stencil buffer only while something inside clips: a clip found at once, deep
// inside, or added after the grid has already drawn without one, still clips.
TEST_F(NodeGridTest, AClippingNodeInsideAnActiveGridStillClips) {
  struct Case {
    const char* name;
    int depth;            // plain nodes between the grid and the clipping node
    bool drawnBeforeClip;  // the grid has drawn once (with no clip inside) before the clip is added
  };
  for (const Case& c : {Case{"directly inside", 0, false}, Case{"three levels down", 3, false},
                        Case{"added after a first draw", 1, true}}) {
    SCOPED_TRACE(c.name);
    grid->removeAllChildren();
    grid->setGridSize(4, 4);
    grid->setGridActive(true);
    Node* parent = grid;
    for (int i = 0; i < c.depth; ++i) {
      Node* level = Node::create();
      parent->addChild(level);
      parent = level;
    }
    if (c.drawnBeforeClip) {
      PixelImage plain = drawAlone(grid, 64, 64);
      EXPECT_TRUE(colorNear(pixelAt(plain, 48, 32), kClear));
    }
    // The left half of the area marks the clip; the blue square over all of it shows only there.
    ClippingNode* clip = ClippingNode::create(ColorRectNode::create(Rect(0, 0, 32, 64), kRed));
    clip->addChild(ColorRectNode::create(Rect(0, 0, 64, 64), kBlue));
    parent->addChild(clip);
    PixelImage image = drawAlone(grid, 64, 64);
    EXPECT_TRUE(colorNear(pixelAt(image, 16, 32), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(image, 48, 32), kClear));
  }
}

// Sprites in a grid are captured only where they draw; through the same mesh the picture is the one a
// capture of the whole area gives (a clear node of another kind beside them makes the grid capture it all).
TEST_F(NodeGridTest, SpritesAreCapturedWhereTheyDrawAndRippleAsIfTheWholeAreaWere) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 40; ++x) rgba.insert(rgba.end(), {uint8_t(x * 6), uint8_t(250 - y * 9), uint8_t(x * y % 256), 255});
  }
  ASSERT_TRUE(Image(40, 24, rgba).saveToPNG(scratch / "batter.png", true));
  struct Case {
    const char* name;
    Vec2 sprite, grid;
    float rotation;
  };
  for (const Case& c : {Case{"inside", {60.3f, 40.6f}, {0, 0}, 0}, Case{"the grid moved, the sprite turned", {50, 30}, {10.5f, 7}, 20},
                        Case{"over the area's edge", {118, 90}, {0, 0}, 0}}) {
    SCOPED_TRACE(c.name);
    auto draw = [&](bool wholeArea, Rect* captured) {
      NodeGrid* rippled = NodeGrid::create();
      rippled->setPosition(c.grid);
      Sprite* batter = Sprite::create("batter.png");
      batter->setPosition(c.sprite);
      batter->setRotation(c.rotation);
      rippled->addChild(batter);
      if (wholeArea) rippled->addChild(ColorRectNode::create(Rect(0, 0, 1, 1), kClear));
      rippled->setGridSize(4, 4);
      rippled->setGridActive(true);
      drawAlone(rippled, 128, 96);  // fixes the area
      for (int i = 1; i < 4; ++i) {
        for (int j = 1; j < 4; ++j) rippled->setVertex(i, j, rippled->getOriginalVertex(i, j) + Vec2(float(i * 3 - j), float(j * 2 - i)));
      }
      PixelImage image = drawAlone(rippled, 128, 96);
      *captured = rippled->getCapturedPixels();
      return image;
    };
    Rect part, whole;
    PixelImage fromPart = draw(false, &part), fromWhole = draw(true, &whole);
    EXPECT_EQ(whole, Rect(0, 0, 128, 96));
    EXPECT_LE(part.size.width * part.size.height, 50.0f * 50.0f) << "about the sprite's size";
    int differing = 0, worst = 0, shown = 0;
    for (size_t i = 0; i < fromPart.pixels.size(); ++i) {
      int d = std::abs(int(fromPart.pixels[i]) - int(fromWhole.pixels[i]));
      differing += d != 0;
      worst = std::max(worst, d);
      shown += i % 4 == 3 && fromWhole.pixels[i] > 0;
    }
    EXPECT_GT(shown, 200) << "the sprite shows";
    EXPECT_LE(worst, 1) << "at most a rounding apart";
    EXPECT_LE(differing, shown / 20);
  }
}

// A sprite that shrinks inside the captured part keeps it (no new target a frame); one that grows past it
// gets a larger one; either way the picture shows the sprite as it is.
TEST_F(NodeGridTest, TheCapturedPartGrowsWithItsSpritesAndIsKeptWhenTheyShrink) {
  writePicture("square.png", 20, 20, kRed);
  grid->removeAllChildren();
  Sprite* square = Sprite::create("square.png");
  square->setPosition(32, 32);
  grid->addChild(square);
  grid->setGridSize(4, 4);
  grid->setGridActive(true);
  drawAlone(grid, 64, 64);
  const Rect first = grid->getCapturedPixels();
  EXPECT_EQ(first, Rect(21, 21, 22, 22)) << "the 20 pixels and a clear one each side";
  square->setScale(0.5f);
  PixelImage shrunk = drawAlone(grid, 64, 64);
  EXPECT_EQ(grid->getCapturedPixels(), first);
  EXPECT_TRUE(colorNear(pixelAt(shrunk, 32, 32), kRed));
  EXPECT_TRUE(colorNear(pixelAt(shrunk, 24, 32), kClear)) << "outside the shrunk square";
  square->setScale(2.0f);
  PixelImage grown = drawAlone(grid, 64, 64);
  EXPECT_EQ(grid->getCapturedPixels(), Rect(11, 11, 42, 42));
  EXPECT_TRUE(colorNear(pixelAt(grown, 13, 32), kRed));
  EXPECT_TRUE(colorNear(pixelAt(grown, 50, 50), kRed));
}

TEST_F(NodeGridTest, LiquidDeformsTheChildrenAndLeavesTheGridFlatWhenItEnds) {
  Liquid* liquid = Liquid::create(1.0f, Size(4, 4), 2, 5.0f);
  ASSERT_TRUE(liquid);
  grid->runAction(liquid);
  runFrames(9);  // 0.15 s: the waves are well away from their start
  EXPECT_TRUE(grid->isGridActive());
  EXPECT_FALSE(grid->isFlat());
  PixelImage rippled = drawAlone(grid, 64, 64);
  // The picture has 4096 pixels, so 40 is a low bar that only asks for visible movement.
  EXPECT_GT(differingPixels(rippled, flat), 40);

  // With the 9 frames before, this makes 69, past the 60 that a one-second action takes.
  runFrames(60);
  EXPECT_FALSE(grid->isGridActive());
  EXPECT_TRUE(grid->isFlat());
  EXPECT_EQ(differingPixels(drawAlone(grid, 64, 64), flat), 0);
}

TEST_F(NodeGridTest, LiquidMovesOnlyInnerVerticesAndNoFurtherThanItsAmplitude) {
  grid->runAction(Liquid::create(2.0f, Size(4, 4), 3, 7.0f));
  drawAlone(grid, 64, 64);  // fixes the grid area
  // Six rounds of 7 frames make 42 frames, or 0.7 s, so each check falls inside the action's 2 s.
  for (int frame = 0; frame < 40; frame += 7) {
    runFrames(7);
    // Four cells need five vertices along each side, hence indices 0 to 4 with the border at both
    // ends.
    for (int i = 0; i <= 4; ++i) {
      for (int j = 0; j <= 4; ++j) {
        Vec2 moved = grid->getVertex(i, j) - grid->getOriginalVertex(i, j);
        bool border = i == 0 || j == 0 || i == 4 || j == 4;
        if (border) {
          EXPECT_EQ(moved, Vec2()) << i << "," << j;
        }
        // The small allowance covers float rounding in the subtraction above.
        EXPECT_LE(std::fabs(moved.x), 7.0f + 1e-4f);
        EXPECT_LE(std::fabs(moved.y), 7.0f + 1e-4f);
      }
    }
  }
}

TEST_F(NodeGridTest, RepeatedForeverItKeepsRipplingUntilStopped) {
  Action* ripple = grid->runAction(RepeatForever::create(Liquid::create(0.5f, Size(4, 4), 8, 7.0f)));
  // One round lasts 30 frames, so frame 50 lies inside the second.
  runFrames(50);  // past the end of the first round
  EXPECT_TRUE(grid->isGridActive());
  EXPECT_GT(differingPixels(drawAlone(grid, 64, 64), flat), 40);
  grid->stopAction(ripple);
  // Stopping cuts a round short, so the grid has to be flattened on this path too and not just
  // when the time runs out.
  EXPECT_TRUE(grid->isFlat());
  EXPECT_EQ(differingPixels(drawAlone(grid, 64, 64), flat), 0);
}

TEST_F(NodeGridTest, LiquidOnAnotherNodeLogsAndChangesNothing) {
  Node* plain = Node::create();
  scene->addChild(plain);
  // A plain node has no grid to deform, so the action can only report that.
  plain->runAction(Liquid::create(0.5f, Size(4, 4), 2, 5.0f));
  runFrames(5);
  EXPECT_TRUE(loggedContaining("NodeGrid"));
}

TEST_F(NodeGridTest, ABadGridSizeIsRefused) {
  // A width of 0 would leave the grid without columns. Creation gives null and logs exactly one
  // line.
  EXPECT_EQ(Liquid::create(1.0f, Size(0, 4), 2, 5.0f), nullptr);
  EXPECT_EQ(logLines.size(), 1u);
}

}  // namespace
}  // namespace whisk::effects_test
