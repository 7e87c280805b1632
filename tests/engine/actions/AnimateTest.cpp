#include <vector>

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/actions/ActionTestSupport.h"
#include "tests/engine/render/GLTestContext.h"

namespace whisk::test {
namespace {

// Stands in for the sprite: shows one frame at a time and records every change.
class FakeSprite : public Node, public FrameDisplay {
 public:
  static FakeSprite* create() { return createAutoreleased<FakeSprite>(); }
  void setDisplayFrame(SpriteFrame* frame) override {
    frame_ = frame;
    shown.push_back(frame);
  }
  SpriteFrame* getDisplayFrame() const override { return frame_.get(); }
  std::vector<SpriteFrame*> shown;

 private:
  RefPtr<SpriteFrame> frame_;
};

class AnimateTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    if (!whisk::testing::makeTestContextCurrent()) GTEST_SKIP() << "no GL ES 2 context on this machine";
    const uint8_t pixel[4] = {255, 255, 255, 255};
    texture_ = Texture2D::create(pixel, 1, 1);
    ASSERT_TRUE(texture_);
    for (int i = 0; i < 4; ++i) frames.emplace_back(SpriteFrame::createWithTexture(texture_));
  }
  void TearDown() override {
    frames.clear();
    texture_ = nullptr;
    ActionTest::TearDown();
  }

  FakeSprite* addSprite() {
    FakeSprite* sprite = FakeSprite::create();
    scene->addChild(sprite);
    return sprite;
  }

  std::vector<RefPtr<SpriteFrame>> frames;  // frames[3] is the sprite's own picture

 private:
  RefPtr<Texture2D> texture_;
};

TEST_F(AnimateTest, FramesPlayInTurnForEveryLoopAndTheOriginalComesBack) {
  FakeSprite* sprite = addSprite();
  sprite->setDisplayFrame(frames[3]);
  sprite->shown.clear();
  // Frame 0 lasts two units, frames 1 and 2 one unit each; 0.045 s a unit, so 0.18 s a loop, two loops.
  // The unit is chosen so that no frame change falls exactly on a 1/60 s tick.
  Animation* animation = Animation::create({{frames[0], 2}, {frames[1], 1}, {frames[2], 1}}, 0.045f, 2);
  ASSERT_NE(animation, nullptr);
  animation->setRestoreOriginalFrame(true);
  Animate* animate = Animate::create(animation);
  EXPECT_FLOAT_EQ(animate->getDuration(), 0.36f);
  sprite->runAction(animate);

  std::vector<SpriteFrame*> perFrame;
  for (int i = 0; i < 22; ++i) {
    frame();
    perFrame.push_back(sprite->getDisplayFrame());
  }
  // Loop one: frame 0 until 0.09 s, 1 until 0.135 s, 2 until 0.18 s; loop two the same 0.18 s later.
  std::vector<SpriteFrame*> expected;
  auto show = [&](int frame, int ticks) { expected.insert(expected.end(), ticks, frames[frame].get()); };
  show(0, 5), show(1, 3), show(2, 2);
  show(0, 6), show(1, 2), show(2, 3);
  show(3, 1);  // the 22nd tick finishes the action, which puts the original back
  EXPECT_EQ(perFrame, expected);
  // Changes only, not one call per frame: 0, 1, 2, 0, 1, 2, original.
  EXPECT_EQ(sprite->shown.size(), 7u);
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, WithoutRestoreTheLastFrameStaysAndStoppingEarlyRestores) {
  FakeSprite* kept = addSprite();
  kept->runAction(Animate::create(Animation::createWithSpriteFrames({frames[0], frames[1]}, 0.5f)));
  runUntilIdle(kept);
  EXPECT_EQ(kept->getDisplayFrame(), frames[1].get());

  FakeSprite* stopped = addSprite();
  stopped->setDisplayFrame(frames[3]);
  Animation* animation = Animation::createWithSpriteFrames({frames[0], frames[1]}, 0.5f);
  animation->setRestoreOriginalFrame(true);
  stopped->runAction(Animate::create(animation));
  frame();
  EXPECT_EQ(stopped->getDisplayFrame(), frames[0].get());
  stopped->stopAllActions();
  EXPECT_EQ(stopped->getDisplayFrame(), frames[3].get());
}

TEST_F(AnimateTest, ANodeThatCannotShowFramesLogsOnceAndIsLeftAlone) {
  Node* plain = addNode();
  plain->setName("door");
  plain->runAction(Repeat::create(Animate::create(Animation::createWithSpriteFrames({frames[0]}, 0.02f)), 3));
  runUntilIdle(plain);
  int lines = 0;
  for (const std::string& line : logLines) lines += line.find("'door' cannot show sprite frames") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(AnimateTest, InvalidAnimationsAreRefused) {
  EXPECT_EQ(Animation::createWithSpriteFrames({frames[0]}, 0.1f, 0), nullptr);
  EXPECT_EQ(Animation::createWithSpriteFrames({frames[0], nullptr}, 0.1f), nullptr);
  EXPECT_EQ(Animation::createWithSpriteFrames({frames[0]}, -0.1f), nullptr);
  EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimateTest, TheReverseShowsTheFramesBackwards) {
  FakeSprite* sprite = addSprite();
  sprite->runAction(Animate::create(Animation::createWithSpriteFrames({frames[0], frames[1], frames[2]}, 0.05f))
                        ->reverse());
  runUntilIdle(sprite);
  EXPECT_EQ(sprite->shown, (std::vector<SpriteFrame*>{frames[2], frames[1], frames[0]}));
}

}  // namespace
}  // namespace whisk::test
