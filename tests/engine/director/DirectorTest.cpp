/*
 * Drives the director through frames and checks its coordinate conversions, its scene stack and
 * its transitions. Scenes built by a helper append their lifecycle calls to one shared list, which
 * the tests clear between steps and compare as a whole, so a wrong order fails as surely as a lost
 * call. Scene changes are only requested by the calls; the frame run afterwards carries them out,
 * which is why a request is followed by runFrames before the scenes are looked at. Frame counts in
 * the transition tests rest on 60 updates a second.
 */
#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "tests/engine/support/EngineTest.h"

namespace whisk::test {
namespace {

using DirectorTest = EngineTest;
using Events = std::vector<std::string>;

// A scene that writes its lifecycle into a shared list.
Scene* recordingScene(Events* events, const std::string& name) {
  Scene* scene = Scene::create();
  scene->setName(name);
  // The callbacks copy the name but keep only a pointer to the list, so the list must outlive the
  // scene, including any exit call made while it is being taken down.
  scene->setOnEnterCallback([events, name] { events->push_back("enter " + name); });
  scene->setOnEnterTransitionDidFinishCallback([events, name] { events->push_back("entered " + name); });
  scene->setOnExitTransitionDidStartCallback([events, name] { events->push_back("leaving " + name); });
  scene->setOnExitCallback([events, name] { events->push_back("exit " + name); });
  return scene;
}

// The policy scales by the larger of the two frame-to-design ratios. For a 768 × 1024 frame and a
// 640 × 960 design these are 1.2 and 1.067, so 1.2 wins: the full width of 640 shows, the height
// shrinks to 1024 / 1.2 = 853.3, and the visible origin sits at y = (960 - 853.3) / 2 = 53.3.
TEST_F(DirectorTest, TheNoBorderPolicyFitsTheDesignAreaToAnyFrame) {
  struct Case {
    Size frame;
    Size design;
    Size expectedVisible;
  };
  // The game's set-up gives the design area the frame's shape, so nothing is cut; a plain 640 × 960
  // design on a wider frame is cut at the top and bottom.
  const Case cases[] = {
      {{640, 960}, {640, 960}, {640, 960}},
      {{768, 1024}, {720, 960}, {720, 960}},
      {{1080, 1920}, {640, 1920.0f / 1.6875f}, {640, 1920.0f / 1.6875f}},
      {{768, 1024}, {640, 960}, {640, 1024.0f / 1.2f}},
      {{1536, 2048}, {720, 960}, {720, 960}},
  };
  auto* director = Director::getInstance();
  for (const Case& c : cases) {
    director->setFrameSize(c.frame);
    director->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::noBorder);
    Size visible = director->getVisibleSize();
    EXPECT_NEAR(visible.width, c.expectedVisible.width, 0.01) << c.frame.width << "x" << c.frame.height;
    EXPECT_NEAR(visible.height, c.expectedVisible.height, 0.01) << c.frame.width << "x" << c.frame.height;
    Vec2 origin = director->getVisibleOrigin();
    EXPECT_NEAR(origin.y, (c.design.height - visible.height) / 2, 0.01);
    // The frame's top-left pixel is the visible area's top-left corner.
    Vec2 topLeft = director->convertFrameToDesign({0, 0});
    EXPECT_NEAR(topLeft.x, origin.x, 0.01);
    EXPECT_NEAR(topLeft.y, origin.y + visible.height, 0.01);
  }
  // Keeps the last case's 1536 × 2048 frame from staying on the director after the test.
  director->setFrameSize({640, 960});
  director->setDesignResolutionSize(640, 960, ResolutionPolicy::noBorder);
}

// In the second case the bands are (2532 - 780) / 2 = 876 pixels wide and the scale is 780 / 640 =
// 1.21875, so design point (320, 480) lands at x = 876 + 390 = 1266, the middle of the window.
TEST_F(DirectorTest, ADesignPointGoesToTheSurfaceAndBackWhereverTheFrameSits) {
  struct Case {
    Size surface;
    Rect frame;  // pixels, origin bottom left
    Size design;
  };
  // A frame filling its surface, one centred in a wider window (bands left and right), one in a taller
  // window (bands above and below), and a design area cut at the top and bottom by the no-border policy.
  const Case cases[] = {
      {{640, 960}, {0, 0, 640, 960}, {640, 960}},
      {{2532, 1170}, {876, 0, 780, 1170}, {640, 960}},
      {{1000, 2000}, {0, 250, 1000, 1500}, {640, 960}},
      {{768, 1024}, {0, 0, 768, 1024}, {640, 960}},
  };
  auto* director = Director::getInstance();
  for (const Case& c : cases) {
    director->setFramePlacement(c.surface, c.frame);
    director->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::noBorder);
    Vec2 origin = director->getVisibleOrigin();
    Size visible = director->getVisibleSize();
    // The visible area's top-left corner is the frame's top-left pixel on the surface.
    Vec2 corner = director->convertDesignToSurface({origin.x, origin.y + visible.height});
    // The frame is given from the surface's bottom edge but surface points count down from the
    // top, so y is flipped: 2000 - (250 + 1500) = 250 in the third case.
    float frameTop = c.surface.height - (c.frame.origin.y + c.frame.size.height);
    EXPECT_NEAR(corner.x, c.frame.origin.x, 0.01) << c.surface.width << "x" << c.surface.height;
    EXPECT_NEAR(corner.y, frameTop, 0.01) << c.surface.width << "x" << c.surface.height;
    // In the last case the visible area starts at y = 53.3, so (0, 0) lies in the part cut away;
    // the conversion must still be reversible there and not clamp to what is shown.
    for (Vec2 design : {Vec2(0, 0), Vec2(320, 480), Vec2(600, 100), Vec2(17.5f, 903.25f)}) {
      Vec2 back = director->convertSurfaceToDesign(director->convertDesignToSurface(design));
      EXPECT_NEAR(back.x, design.x, 0.01) << c.surface.width << "x" << c.surface.height;
      EXPECT_NEAR(back.y, design.y, 0.01) << c.surface.width << "x" << c.surface.height;
    }
  }
  director->setFrameSize({640, 960});
  director->setDesignResolutionSize(640, 960, ResolutionPolicy::noBorder);
}

TEST_F(DirectorTest, SceneChangesTakeEffectBetweenFramesWithTheirLifecycle) {
  auto* director = Director::getInstance();
  Scene* home = recordingScene(&events, "home");
  RefPtr<Scene> keepHome(home);  // to look at it after it is replaced
  director->runWithScene(home);
  EXPECT_EQ(director->getRunningScene(), nullptr) << "nothing runs before the first frame";
  runFrames(1);
  EXPECT_EQ(events, (Events{"enter home", "entered home"}));

  // A push keeps the scene below alive and uncleaned: its actions and timers survive.
  int homeTicks = 0;
  home->schedule([&](float) { ++homeTicks; }, "tick");
  events.clear();
  director->pushScene(recordingScene(&events, "camera"));
  runFrames(1);
  EXPECT_EQ(events, (Events{"leaving home", "exit home", "enter camera", "entered camera"}));
  EXPECT_EQ(director->getSceneCount(), 2u);
  // Taken after the frame that made the switch, so a tick during that frame would not count
  // against the pause.
  int ticksWhenPushed = homeTicks;
  runFrames(3);
  EXPECT_EQ(homeTicks, ticksWhenPushed) << "the scene below is paused";

  events.clear();
  director->popScene();
  runFrames(1);
  EXPECT_EQ(events, (Events{"leaving camera", "exit camera", "enter home", "entered home"}));
  // The frame that brings a scene back only enters it; its timers need one more frame to tick.
  runFrames(1);
  EXPECT_GT(homeTicks, ticksWhenPushed) << "and resumes when it is back on top";
  EXPECT_TRUE(home->isScheduled("tick"));

  events.clear();
  director->replaceScene(recordingScene(&events, "next"));
  runFrames(1);
  EXPECT_EQ(events, (Events{"leaving home", "exit home", "enter next", "entered next"}));
  EXPECT_FALSE(home->isScheduled("tick")) << "a replaced scene is cleaned up";
  EXPECT_EQ(director->getSceneCount(), 1u);
}

TEST_F(DirectorTest, ASlideCarriesTheNewSceneInFromTheRight) {
  auto* director = Director::getInstance();
  director->runWithScene(recordingScene(&events, "old"));
  runFrames(1);
  events.clear();
  std::vector<std::string> observed;
  // The observer is told of the scene being brought in, not of the transition wrapped around it,
  // and just once for the whole change.
  director->setSceneObserver([&](const std::string& op, Scene* s) { observed.push_back(op + " " + s->getName()); });

  Scene* next = recordingScene(&events, "new");
  director->replaceScene(TransitionSlideInR::create(0.8f, next));
  runFrames(1);
  // Both scenes are live during the slide: the old one has not had its exit and the new one has
  // not had its "entered" until the last step.
  EXPECT_EQ(events, (Events{"leaving old", "enter new"}));
  EXPECT_EQ(director->getTargetScene(), next);
  EXPECT_TRUE(director->getEventDispatcher()->isTouchLocked()) << "input is off during a transition";
  EXPECT_EQ(director->getEventDispatcher()->getInputLockReasons(), "transition");

  runFrames(23);  // 0.4 s in
  float width = director->getVisibleSize().width;
  EXPECT_GT(next->getPositionX(), 0.0f);
  // After 23 of 48 updates a linear slide would still have 25/48 of the width to go, just over
  // half, so this bound fails without the easing.
  EXPECT_LT(next->getPositionX(), width * 0.5f) << "eased out: more than half way at half time";

  runFrames(25);  // 0.8 s: the 48th update is the last step
  EXPECT_EQ(events, (Events{"leaving old", "enter new", "exit old", "entered new"}));
  EXPECT_EQ(director->getRunningScene(), next);
  EXPECT_EQ(next->getPositionX(), 0.0f);
  EXPECT_FALSE(director->getEventDispatcher()->isTouchLocked());
  EXPECT_EQ(observed, (Events{"replace new"}));
}

// The cover's opacity climbs to 255 in the first half second and falls back in the second, and the
// scenes swap visibility beneath it at the middle. Hence about 127 both at 15 and at 45 updates.
// One update moves it by 255 / 30 = 8.5, so a tolerance of 5 also catches a fade that is one frame
// off.
TEST_F(DirectorTest, AFadeCoversTheOldSceneThenUncoversTheNewOne) {
  auto* director = Director::getInstance();
  Scene* old = recordingScene(&events, "old");
  RefPtr<Scene> keepOld(old);
  director->runWithScene(old);
  runFrames(1);
  Scene* next = recordingScene(&events, "new");
  // Held so that its cover can still be read after the transition has ended and been replaced by
  // the new scene.
  RefPtr<TransitionFade> fade(TransitionFade::create(1.0f, next, Color3B::WHITE));
  director->replaceScene(fade);
  runFrames(1);
  runFrames(15);  // a quarter through
  EXPECT_NEAR(fade->getCover()->getOpacity(), 255 / 2, 5);
  EXPECT_TRUE(old->isVisible());
  EXPECT_FALSE(next->isVisible());
  runFrames(30);  // three quarters
  EXPECT_NEAR(fade->getCover()->getOpacity(), 255 / 2, 5);
  EXPECT_FALSE(old->isVisible());
  EXPECT_TRUE(next->isVisible());
  runFrames(15);
  EXPECT_EQ(director->getRunningScene(), next);
  EXPECT_EQ(fade->getCover()->getColor(), Color3B::WHITE);
}

// Both requests come before the next frame, so the root is uncovered and replaced without ever
// being entered again: the list holds no "decoration" call, only the change from "eat" to
// "people".
TEST_F(DirectorTest, PopToRootThenReplaceLeavesOneFreshScene) {
  auto* director = Director::getInstance();
  Scene* root = recordingScene(&events, "decoration");
  RefPtr<Scene> keepRoot(root);
  director->runWithScene(root);
  runFrames(1);
  director->pushScene(recordingScene(&events, "eat"));
  runFrames(1);
  int rootTicks = 0;
  root->schedule([&](float) { ++rootTicks; }, "tick");
  events.clear();

  director->popToRootScene();
  Scene* people = recordingScene(&events, "people");
  director->replaceScene(TransitionSlideInR::create(0.8f, people));
  // Checked before any frame runs: the stack itself changes at once, and only the switch of the
  // running scene waits.
  EXPECT_EQ(director->getSceneCount(), 1u);
  EXPECT_FALSE(root->isScheduled("tick")) << "the root that never ran again was cleaned up";
  // More than the 49 frames the slide needs, one to start it and 48 updates.
  runFrames(60);
  EXPECT_EQ(director->getRunningScene(), people);
  EXPECT_EQ(director->getSceneCount(), 1u);
  EXPECT_EQ(events, (Events{"leaving eat", "enter people", "exit eat", "entered people"}));
  EXPECT_EQ(rootTicks, 0);
}

TEST_F(DirectorTest, ASceneChangeDuringATransitionCutsItShort) {
  auto* director = Director::getInstance();
  director->runWithScene(recordingScene(&events, "a"));
  runFrames(1);
  director->replaceScene(TransitionSlideInR::create(0.8f, recordingScene(&events, "b")));
  runFrames(10);
  events.clear();
  director->replaceScene(recordingScene(&events, "c"));
  runFrames(1);
  // The slide is finished off first, which gives the outgoing scene its pending exit. The
  // half-arrived scene then leaves like any other, though it never had its "entered" call, and the
  // input lock goes with the transition.
  EXPECT_EQ(events, (Events{"exit a", "leaving b", "exit b", "enter c", "entered c"}));
  EXPECT_FALSE(director->getEventDispatcher()->isTouchLocked());
  EXPECT_EQ(director->getRunningScene()->getName(), "c");
}

TEST_F(DirectorTest, APausedDirectorDrawsButRunsNothing) {
  auto* director = Director::getInstance();
  Scene* scene = Scene::create();
  int ticks = 0, draws = 0;
  scene->schedule([&](float) { ++ticks; }, "tick");
  director->setDrawHook([&](Scene*) { ++draws; });
  director->runWithScene(scene);
  runFrames(2);
  director->pause();
  runFrames(3);
  EXPECT_EQ(ticks, 1) << "the first frame enters the scene, the second ticks it";
  EXPECT_EQ(draws, 5);
  director->resume();
  runFrames(1);
  // One frame after resuming adds one tick: the three paused frames are not made up for, and the
  // scene does not have to be entered again.
  EXPECT_EQ(ticks, 2);
  // The pool is drained every frame: an object nobody kept is gone.
  int64_t before = Ref::liveObjectCount();
  Node::create();
  runFrames(1);
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

}  // namespace
}  // namespace whisk::test
