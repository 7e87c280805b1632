// Call-backs that tear down what runs them. Run under AddressSanitizer: any touch of freed state fails.
#include <vector>

#include "tests/engine/actions/ActionTestSupport.h"

namespace whisk::test {
namespace {

using CallbackSafetyTest = ActionTest;

TEST_F(CallbackSafetyTest, ACallbackThatStopsItsOwnSequenceEndsItThere) {
  Node* node = addNode();
  int after = 0;
  // Declared before the create call because the lambda captures this variable by reference. It
  // reads the pointer only when the call-back fires, and by then the variable holds the finished
  // sequence.
  Action* sequence = nullptr;
  sequence = Sequence::create(MoveBy::create(0.05f, {10, 0}), CallFunc::create([&] { node->stopAction(sequence); }),
                              CallFunc::create([&] { ++after; }), MoveBy::create(0.05f, {10, 0}));
  node->runAction(sequence);
  runUntilIdle(node);
  // Idle means the node has dropped the sequence. These extra frames would expose a step that
  // still ran afterwards: the last move would take x from 10 to 20.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(after, 0);
  EXPECT_EQ(node->getPositionX(), 10);
}

TEST_F(CallbackSafetyTest, StoppingEverythingFromDeepInsideNestedActionsIsSafe) {
  // The call-back sits in a Sequence in a Spawn in a Repeat in a RepeatForever in a Speed.
  Node* node = addNode();
  int calls = 0, after = 0;
  node->runAction(Speed::create(
      RepeatForever::create(Repeat::create(
          Spawn::create(MoveBy::create(0.1f, {1, 0}),
                        Sequence::create(DelayTime::create(0.02f), CallFunc::create([&] {
                                           ++calls;
                                           node->stopAllActions();
                                         }),
                                         CallFunc::create([&] { ++after; }))),
          3)),
      1.0f));
  // The wait of 0.02 s ends in the second frame, so the call-back fires there. A surviving Repeat
  // would start its next round at 0.1 s and fire again at 0.12 s, in the eighth frame, so ten
  // frames are enough to catch it.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CallbackSafetyTest, ACallbackThatRemovesItsOwnNodeWithCleanupFreesIt) {
  // Taken before the node or an action exists, so an equal count at the end means that the test
  // left nothing alive.
  const int64_t before = Ref::liveObjectCount();
  int after = 0;
  {
    Node* node = addNode();
    node->runAction(Sequence::create(MoveBy::create(0.05f, {10, 0}), CallFuncN::create([](Node* self) {
                                       self->removeFromParent();
                                     }),
                                     CallFunc::create([&] { ++after; })));
    // A second action of the same node, stopped by the cleanup in the middle of the walk.
    node->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
  }
  // The move ends in the third frame and the call-back removes the node there. The remaining
  // frames give leftovers a chance to run or to be released before the count is compared.
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_EQ(after, 0);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_EQ(Ref::liveObjectCount(), before);  // the node and every action are gone
}

TEST_F(CallbackSafetyTest, RemoveSelfInsideASequenceStopsWhatFollows) {
  const int64_t before = Ref::liveObjectCount();
  int after = 0;
  addNode()->runAction(Sequence::create(DelayTime::create(0.02f), RemoveSelf::create(), CallFunc::create([&] { ++after; })));
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(after, 0);
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(CallbackSafetyTest, RemoveSelfWithoutCleanupLetsTheSequenceFinish) {
  Node* node = addNode();
  // Leaving the parent drops the scene's reference, so this one keeps the node alive for the
  // checks below.
  RefPtr<Node> keep(node);
  int after = 0;
  node->runAction(Sequence::create(RemoveSelf::create(false), CallFunc::create([&] { ++after; })));
  frame();
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_EQ(after, 1);
}

TEST_F(CallbackSafetyTest, ACallbackMayRunANewActionOnItsOwnNode) {
  Node* node = addNode();
  node->runAction(Sequence::create(MoveBy::create(0.05f, {10, 0}), CallFuncN::create([](Node* self) {
                                     self->runAction(MoveBy::create(0.05f, {0, 10}));
                                   })));
  // The second move is added while the first sequence is still running, so the node has no idle
  // gap between them and this waits for both.
  runUntilIdle(node);
  EXPECT_TRUE(node->getPosition().fuzzyEquals({10, 10}, 1e-5f));
}

TEST_F(CallbackSafetyTest, ACallbackMayRemoveAnotherNodeWhoseActionsRunLaterInTheSameFrame) {
  Node* first = addNode();
  Node* second = addNode();
  int secondCalls = 0;
  first->runAction(Sequence::create(DelayTime::create(0.02f), CallFunc::create([&] {
                                      second->removeFromParent();
                                      // The removal may have freed the node, so the pointer is
                                      // cleared to keep later code from using it.
                                      second = nullptr;
                                    })));
  // Due in the same frame as the first node's call-back, but walked after it.
  second->runAction(Sequence::create(DelayTime::create(0.02f), CallFunc::create([&] { ++secondCalls; })));
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(CallbackSafetyTest, ACallbackThatRestartsItsOwnSequenceStartsItAfresh) {
  Node* node = addNode();
  int calls = 0;
  // Stopping the sequence drops the node's reference to it, so the test holds its own until
  // runAction takes it again. The lambda captures this by reference and so adds no count of its
  // own.
  RefPtr<Action> sequence;
  sequence = Sequence::create(MoveBy::create(0.05f, {10, 0}), CallFunc::create([&] {
                                // The first two calls restart the sequence at x = 10 and x = 20,
                                // before its upward move can begin. The third, at x = 30, lets it
                                // go on, which gives {30, 1}.
                                if (++calls < 3) {
                                  node->stopAction(sequence);
                                  node->runAction(sequence);
                                }
                              }),
                              MoveBy::create(0.05f, {0, 1}));
  node->runAction(sequence);
  runUntilIdle(node);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(node->getPosition().fuzzyEquals({30, 1}, 1e-5f));
  sequence = nullptr;
}

}  // namespace
}  // namespace whisk::test
