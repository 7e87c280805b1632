#include "tests/engine/actions/ActionTestSupport.h"

namespace whisk::test {
namespace {

using ActionLifetimeTest = ActionTest;

TEST_F(ActionLifetimeTest, ANodeReleasedWhileItsActionRunsLivesUntilTheActionEnds) {
  const int64_t before = Ref::liveObjectCount();
  bool ended = false;
  {
    // No parent, nobody else holds it: only the running action keeps it alive.
    Node* node = Node::create();
    node->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { ended = true; })));
    node->resume();
  }
  frame();  // the pool drains: the node's creation reference is gone
  EXPECT_GT(Ref::liveObjectCount(), before);
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_FALSE(ended);
  EXPECT_GT(Ref::liveObjectCount(), before);
  frame();
  EXPECT_TRUE(ended);
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(ActionLifetimeTest, ANodeRemovedWithCleanupIsFreedAtOnceWithItsActions) {
  const int64_t before = Ref::liveObjectCount();
  Node* node = addNode();
  node->runAction(RepeatForever::create(MoveBy::create(0.1f, {10, 0})));
  frame();
  node->removeFromParent();
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(ActionLifetimeTest, StoppingAFinishedOrNeverRunActionIsHarmless) {
  Node* node = addNode();
  RefPtr<Action> finished = MoveBy::create(0.02f, {1, 0});
  RefPtr<Action> other = FadeOut::create(1);
  node->runAction(finished);
  node->runAction(other);
  runUntilIdle(node, 3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  node->stopAction(finished);
  node->stopAction(finished);
  node->stopAction(MoveBy::create(1, {1, 0}));
  node->stopActionByTag(12345);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  finished->stop();
  EXPECT_EQ(finished->getTarget(), nullptr);
}

TEST_F(ActionLifetimeTest, StopAllActionsOfANodeWithSeveralActionsStopsEachOnce) {
  Node* node = addNode();
  for (int i = 0; i < 5; ++i) node->runAction(MoveBy::create(1, {1, 0}));
  frame();
  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  const float x = node->getPositionX();
  frame();
  EXPECT_EQ(node->getPositionX(), x);
}

TEST_F(ActionLifetimeTest, ATaggedActionIsFoundAndStoppedByItsTag) {
  Node* node = addNode();
  Action* pulse = RepeatForever::create(Sequence::create(ScaleTo::create(0.65f, 1.1f), ScaleTo::create(0.5f, 1.0f)));
  pulse->setTag(9112);
  node->runAction(pulse);
  EXPECT_EQ(node->getActionByTag(9112), pulse);
  node->stopActionByTag(9112);
  EXPECT_EQ(node->getActionByTag(9112), nullptr);
}

}  // namespace
}  // namespace whisk::test
