// The cream reveal: the mask slides up over the picture at its speed, paused and resumed like the
// piping bag leaving and returning to the cupcake.
#include <gtest/gtest.h>

#include "game/framework/kds/ShadeMaskSprite.h"
#include "tests/game/framework/kds/KdsTestSupport.h"

namespace kds_test {
namespace {

using whisk::effects_test::PrintTo;

constexpr whisk::Color4B kRed{255, 0, 0, 255};
constexpr whisk::Color4B kWhite{255, 255, 255, 255};
constexpr whisk::Color4B kClear{0, 0, 0, 0};

// Each test starts from a reveal that has not begun: a red picture 100 by 252 with a mask 300
// high, so a red pixel marks a part already uncovered and a clear one a part still hidden.
class RevealTest : public KdsTest {
 protected:
  void SetUp() override {
    KdsTest::SetUp();
    writePicture("cream.png", 100, 252, kRed);
    writePicture("mask.png", 100, 300, kWhite);
    cream = ShadeMaskSprite::create("cream.png", "mask.png");
    ASSERT_NE(cream, nullptr);
    cream->setSpeed(70);
    cream->setPosition(50, 126);  // the picture covers (0, 0)–(100, 252)
    // Ends are counted instead of flagged, so that a callback fired twice fails the tests that
    // expect one.
    cream->endFunction = [this](KDS::ShadeSprite* s) {
      EXPECT_EQ(s, cream);
      ++ends;
    };
    scene->addChild(cream);
    runFrames(1);
  }
  float maskY() { return cream->getMaskSprite()->getPositionY(); }

  ShadeMaskSprite* cream = nullptr;
  int ends = 0;
};

TEST_F(RevealTest, AMissingPictureGivesNoSprite) {
  EXPECT_EQ(ShadeMaskSprite::create("cream.png", "none.png"), nullptr);
  EXPECT_EQ(ShadeMaskSprite::create("none.png", "mask.png"), nullptr);
}

TEST_F(RevealTest, NothingShowsBeforeTheRevealAndTheBottomHalfAfterHalfTheTime) {
  // 252 is the picture's height; the taller mask does not count towards the size.
  EXPECT_EQ(cream->getContentSize(), whisk::Size(100, 252));
  whisk::PixelImage before = drawAlone(cream, 100, 252);
  EXPECT_TRUE(colorNear(pixelAt(before, 50, 10), kClear));
  cream->resumAction();
  // At 70 units a second the mask has risen 126 of 252, so the row at 60 is uncovered and the row
  // at 200 is not.
  runFrames(108);  // 1.8 s of 3.6
  whisk::PixelImage half = drawAlone(cream, 100, 252);
  EXPECT_TRUE(colorNear(pixelAt(half, 50, 60), kRed));
  EXPECT_TRUE(colorNear(pixelAt(half, 50, 200), kClear));
}

struct PauseCase {
  const char* name;
  int runFramesEach;    // frames of running between pauses
  int pausedFramesEach; // frames paused each time
};

class RevealPauseTest : public RevealTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(RevealPauseTest, TheRevealEndsAfterThreePointSixSecondsOfRunningHoweverOftenItPauses) {
  // 252 units at 70 a second: 3.6 s, 216 frames of running.
  int running = 0;
  // The cap of 400 keeps a reveal that fails to end from looping for good. The inner loop checks
  // ends too, so running stops at the very frame of the end.
  while (ends == 0 && running < 400) {
    cream->resumAction();
    for (int i = 0; i < GetParam().runFramesEach && ends == 0; ++i) {
      runFrames(1);
      ++running;
    }
    cream->pasuAction();
    runFrames(GetParam().pausedFramesEach);
  }
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(running, 216);
  // The mask stops at the picture's height, not at its own 300.
  EXPECT_FLOAT_EQ(maskY(), 252);
  whisk::PixelImage full = drawAlone(cream, 100, 252);
  EXPECT_TRUE(colorNear(pixelAt(full, 50, 250), kRed));
}

// Two patterns end inside a round: 216 frames are 7 rounds of 30 plus 6, or 30 rounds of 7 plus 6.
// With "every_frame" a small error at each pause would add up 216 times.
INSTANTIATE_TEST_SUITE_P(Patterns, RevealPauseTest,
                         ::testing::Values(PauseCase{"never_paused", 1000, 0}, PauseCase{"half_seconds", 30, 18},
                                           PauseCase{"every_frame", 1, 1}, PauseCase{"odd_steps", 7, 3}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RevealTest, ResumingTwiceStartsOneMove) {
  cream->resumAction();
  cream->resumAction();
  EXPECT_EQ(cream->getMaskSprite()->getNumberOfRunningActions(), 1u);
  runFrames(60);
  EXPECT_NEAR(maskY(), 70, 0.01f);
}

TEST_F(RevealTest, APauseAtOnceLeavesTheMaskAndTheNextResumeKeepsTheSpeed) {
  cream->resumAction();
  cream->pasuAction();
  // No frame ran between the resume and the pause, so the mask must still be at 0 after these 30
  // frames.
  runFrames(30);
  EXPECT_FLOAT_EQ(maskY(), 0);
  EXPECT_FALSE(cream->isRunningAction());
  cream->resumAction();
  runFrames(60);
  EXPECT_NEAR(maskY(), 70, 0.01f);
}

TEST_F(RevealTest, TheEndIsCalledOnceAndLaterResumesDoNothing) {
  cream->resumAction();
  // The move needs 216 frames, so 230 leave 14 in which a second call would show.
  runFrames(230);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(cream->isEnded());
  cream->resumAction();
  runFrames(30);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(cream->getMaskSprite()->getNumberOfRunningActions(), 0u);
}

TEST_F(RevealTest, ASourceMovingRevealRunsThePictureUpPastAFixedMask) {
  auto* shade = KDS::ShadeSprite::create("cream.png", "mask.png", {0, 0}, {0, 0}, KDS::kShadeUp);
  ASSERT_NE(shade, nullptr);
  shade->setSpeed(126);
  scene->addChild(shade);
  runFrames(1);
  shade->resumAction();
  runFrames(60);
  EXPECT_NEAR(shade->getSrcSprite()->getPositionY(), 126, 0.01f);
  // The reset comes halfway, so the next run has the full 252 to cover again: 120 frames at 126 a
  // second, with one to spare in the 121 below.
  shade->resetScrSprite();
  EXPECT_FLOAT_EQ(shade->getSrcSprite()->getPositionY(), 0);
  shade->resumAction();
  runFrames(121);
  EXPECT_TRUE(shade->isEnded());
  EXPECT_FLOAT_EQ(shade->getSrcSprite()->getPositionY(), 252);
}

}  // namespace
}  // namespace kds_test
