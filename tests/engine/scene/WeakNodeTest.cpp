#include "engine/scene/WeakNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Scene.h"
#include "tests/engine/support/EngineTest.h"

namespace whisk::test {
namespace {

using WeakNodeTest = EngineTest;

// A running scene with one child node, "item".
struct Stage {
  Scene* scene = Scene::create();
  Node* item = Node::create();
  Stage() {
    scene->addChild(item);
    Director::getInstance()->runWithScene(scene);
  }
};

TEST_F(WeakNodeTest, AHandleSeesItsNodeGoAndDoesNotKeepIt) {
  WeakNode<> weak;
  EXPECT_EQ(weak.get(), nullptr) << "an empty handle";
  {
    RefPtr<Node> node(Node::create());
    runFrames(1);  // the pool has let go: the RefPtr is the only owner
    uint32_t count = node->getReferenceCount();
    weak = node.get();
    WeakNode<> copy = weak;
    EXPECT_EQ(node->getReferenceCount(), count) << "handles retain nothing";
    EXPECT_EQ(copy.get(), node.get());
    EXPECT_TRUE(static_cast<bool>(weak));
    EXPECT_EQ(weak.onStage(), nullptr) << "alive but never entered";
  }
  EXPECT_EQ(weak.get(), nullptr) << "the node was destroyed";
  EXPECT_EQ(weak.onStage(), nullptr);
  EXPECT_FALSE(static_cast<bool>(weak));
}

TEST_F(WeakNodeTest, AHandleOfASubclassGivesTheSubclassBack) {
  RefPtr<Scene> scene(Scene::create());
  WeakNode<Scene> weak(scene.get());
  WeakNode<Node> asNode = weak;
  EXPECT_EQ(weak.get(), scene.get());
  EXPECT_EQ(asNode.get(), scene.get());
}

TEST_F(WeakNodeTest, ARemovedNodeIsOffStageUntilItIsAddedAgain) {
  Stage stage;
  runFrames(1);
  RefPtr<Node> keep(stage.item);
  WeakNode<> weak(stage.item);
  EXPECT_EQ(weak.onStage(), stage.item);

  stage.item->removeFromParentAndCleanup(false);
  EXPECT_EQ(weak.get(), stage.item) << "still alive: the test keeps it";
  EXPECT_EQ(weak.onStage(), nullptr) << "but off stage";

  stage.scene->addChild(stage.item);
  EXPECT_EQ(weak.onStage(), stage.item);
}

// What a delayed call sees of its screen while the scene is replaced, pushed over and popped back.
TEST_F(WeakNodeTest, ANodeInASceneBeingLeftIsOffStageWhileItsPictureStillMoves) {
  Stage stage;
  runFrames(1);
  WeakNode<> weak(stage.item);
  std::vector<std::string> calls;
  auto delayed = [&](const char* name) {
    return Sequence::create(DelayTime::create(0.5f), CallFunc::create(whileOnStage(stage.item, [&calls, name] {
                              calls.push_back(name);
                            })));
  };
  stage.item->runAction(delayed("before the transition"));
  runFrames(31);
  EXPECT_EQ(calls, std::vector<std::string>{"before the transition"});

  // A pending call that falls during the slide away does not run, though the node still runs.
  stage.item->runAction(delayed("during the transition"));
  Scene* next = Scene::create();
  Node* arriving = Node::create();
  next->addChild(arriving);
  WeakNode<> weakArriving(arriving);
  Director::getInstance()->pushScene(TransitionSlideInR::create(0.8f, next));
  runFrames(1);
  EXPECT_TRUE(stage.item->isRunning());
  EXPECT_EQ(weak.onStage(), nullptr) << "its scene is being left";
  EXPECT_EQ(weakArriving.onStage(), arriving) << "the arriving scene is on stage during the transition";
  runFrames(40);
  EXPECT_EQ(calls, std::vector<std::string>{"before the transition"});
  EXPECT_NE(stage.item->getParent()->getPositionX(), 0.0f) << "the old scene was still sliding away";

  runFrames(20);  // the transition is over: the old scene is covered
  EXPECT_FALSE(stage.item->isRunning());
  EXPECT_EQ(weak.onStage(), nullptr);

  Director::getInstance()->popScene();
  runFrames(1);
  EXPECT_EQ(weak.onStage(), stage.item) << "back on top";
  EXPECT_EQ(weakArriving.get(), nullptr) << "the popped scene is gone";
}

TEST_F(WeakNodeTest, ASceneIsOffStageTheMomentAChangeAwayFromItIsAskedFor) {
  Stage stage;
  runFrames(1);
  WeakNode<> weak(stage.item);
  // A change asked for by one call-back, and another call-back due in the same frame.
  int movesFired = 0;
  stage.item->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {
    Director::getInstance()->replaceScene(Scene::create());
  })));
  stage.item->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(whileOnStage(stage.item, [&] {
    ++movesFired;
  }))));
  runFrames(29);
  EXPECT_EQ(weak.onStage(), stage.item);
  runFrames(1);  // both fall in this frame; the change itself takes effect after the frame's updates
  EXPECT_EQ(movesFired, 0) << "the scene was being left from the moment the change was asked for";
  EXPECT_EQ(weak.get(), nullptr) << "and has gone with the change";
}

TEST_F(WeakNodeTest, ASceneAskedToLeaveAndThenToStayInTheSameFrameStaysOnStage) {
  Stage stage;
  runFrames(1);
  RefPtr<Scene> keep(stage.scene);
  WeakNode<> weak(stage.item);
  Director::getInstance()->pushScene(Scene::create());
  EXPECT_EQ(weak.onStage(), nullptr);
  Director::getInstance()->popScene();  // the push never ran
  EXPECT_EQ(weak.onStage(), stage.item);
  runFrames(1);
  EXPECT_EQ(weak.onStage(), stage.item) << "its call-backs still run";
  EXPECT_EQ(Director::getInstance()->getRunningScene(), stage.scene);
}

TEST_F(WeakNodeTest, ACallBackForAGoneNodeIsSkippedAndTimersGetTheirArguments) {
  std::vector<float> ticks;
  std::function<void()> plain;
  std::function<void(float)> timer;
  {
    Stage stage;
    runFrames(1);
    plain = whileOnStage(stage.item, [&ticks] { ticks.push_back(-1); });
    timer = whileOnStageWith<float>(stage.item, [&ticks](float dt) { ticks.push_back(dt); });
    plain();
    timer(0.25f);
    EXPECT_EQ(ticks, (std::vector<float>{-1, 0.25f}));
    Director::getInstance()->reset();  // every scene ends and is destroyed
  }
  plain();
  timer(0.5f);
  EXPECT_EQ(ticks, (std::vector<float>{-1, 0.25f})) << "nothing runs for a destroyed node";
}

}  // namespace
}  // namespace whisk::test
