#include <string>
#include <vector>

#include "tests/engine/actions/ActionTestSupport.h"

namespace whisk::test {
namespace {

using CompositeActionTest = ActionTest;

TEST_F(CompositeActionTest, ASequenceHandsOverToTheNextChildInTheSameFrame) {
  Node* node = addNode();
  int callbackFrame = -1;
  Vec2 seenByCallback;
  int frameNumber = 0;
  // 0.075 s is four and a half frames: the fifth frame finishes the first move, fires the call-back and
  // gives the remaining 1/120 s to the second move.
  node->runAction(Sequence::create(MoveTo::create(0.075f, {60, 0}), CallFunc::create([&] {
                                     callbackFrame = frameNumber;
                                     seenByCallback = node->getPosition();
                                   }),
                                   MoveTo::create(0.1f, {60, 60})));
  const float expectedX[] = {13.333333f, 26.666667f, 40, 53.333333f, 60, 60};
  const float expectedY[] = {0, 0, 0, 0, 5, 15};
  for (int i = 0; i < 6; ++i) {
    frameNumber = i + 1;
    frame();
    EXPECT_NEAR(node->getPositionX(), expectedX[i], 1e-3f) << "frame " << frameNumber;
    EXPECT_NEAR(node->getPositionY(), expectedY[i], 1e-3f) << "frame " << frameNumber;
  }
  EXPECT_EQ(callbackFrame, 5);
  EXPECT_EQ(seenByCallback, Vec2(60, 0));  // the first move had landed exactly before the call
  runUntilIdle(node);
  EXPECT_EQ(node->getPosition(), Vec2(60, 60));
}

TEST_F(CompositeActionTest, InstantsInARowAllFireInOneFrame) {
  Node* node = addNode();
  std::vector<std::string> calls;
  auto record = [&](const char* what) { return CallFunc::create([&calls, what] { calls.push_back(what); }); };
  node->runAction(Sequence::create(record("a"), Hide::create(), record("b"), Place::create({7, 8}), record("c"),
                                   DelayTime::create(0.03f), record("d")));
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getPosition(), Vec2(7, 8));
  frame();
  EXPECT_EQ(calls.size(), 4u);  // the 0.03 s wait ends inside the second frame
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, EmptyAndSingleChildSequencesAndSpawnsAreValid) {
  Node* node = addNode();
  Sequence* empty = Sequence::create();
  Spawn* emptySpawn = Spawn::create();
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(emptySpawn, nullptr);
  node->runAction(empty);
  node->runAction(emptySpawn);
  node->runAction(Sequence::create(MoveBy::create(0.05f, {3, 0})));
  node->runAction(Spawn::create(MoveBy::create(0.05f, {0, 4})));
  frame();
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u);  // the empty ones end on their first step
  runUntilIdle(node);
  EXPECT_TRUE(node->getPosition().fuzzyEquals({3, 4}, 1e-5f));
  EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 1}), static_cast<FiniteTimeAction*>(nullptr)), nullptr);
  EXPECT_TRUE(loggedContaining("Sequence::create"));
}

TEST_F(CompositeActionTest, ASpawnRunsChildrenTogetherAndTheShorterOnesFinishEarly) {
  Node* node = addNode();
  node->runAction(Spawn::create(MoveTo::create(0.1f, {30, 0}), FadeTo::create(0.05f, 0), Show::create()));
  node->setVisible(false);
  frame();
  EXPECT_TRUE(node->isVisible());
  for (int i = 0; i < 2; ++i) frame();
  EXPECT_EQ(node->getOpacity(), 0);  // finished after three frames
  EXPECT_NEAR(node->getPositionX(), 15, 1e-3f);
  int more = runUntilIdle(node);
  EXPECT_EQ(more, 3);
  EXPECT_EQ(node->getPositionX(), 30);
}

TEST_F(CompositeActionTest, RepeatRestartsItsActionAndRunsInstantsThatManyTimesInOneFrame) {
  Node* node = addNode();
  int calls = 0;
  node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
  frame();
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(Repeat::create(MoveBy::create(1, {1, 0}), 0), nullptr);
}

TEST_F(CompositeActionTest, RepeatForeverKeepsGoingAndCarriesTimeOverTheSeam) {
  Node* node = addNode();
  int rounds = 0;
  // 0.04 s rounds do not line up with frames; over one second exactly 25 rounds end.
  node->runAction(RepeatForever::create(
      Sequence::create(MoveBy::create(0.04f, {10, 0}), CallFunc::create([&] { ++rounds; }))));
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(rounds, 25);
  EXPECT_NEAR(node->getPositionX(), 250, 1e-2f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(CompositeActionTest, SpeedScalesTime) {
  Node* node = addNode();
  node->runAction(Speed::create(MoveBy::create(1.0f, {60, 0}), 2.0f));
  EXPECT_EQ(runUntilIdle(node), 30);
  EXPECT_EQ(node->getPositionX(), 60);

  Node* slow = addNode();
  auto* speed = Speed::create(RepeatForever::create(RotateBy::create(1.0f, 90)), 0.5f);
  slow->runAction(speed);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NEAR(slow->getRotation(), 45, 1e-2f);
  speed->setSpeed(0);
  frame();
  EXPECT_NEAR(slow->getRotation(), 45, 1e-2f);
  EXPECT_EQ(Speed::create(MoveBy::create(1, {1, 0}), -1), nullptr);
}

TEST_F(CompositeActionTest, TheReverseOfASequenceUndoesItInReverseOrder) {
  Node* node = addNode({5, 5});
  std::vector<Vec2> seen;
  auto* sequence = Sequence::create(MoveBy::create(0.1f, {40, 0}), ScaleBy::create(0.1f, 2.0f),
                                    CallFunc::create([&] { seen.push_back(node->getPosition()); }),
                                    RotateBy::create(0.05f, 30), MoveBy::create(0.1f, {0, 20}), Hide::create());
  RefPtr<Sequence> reversed = sequence->reverse();
  ASSERT_TRUE(reversed);
  EXPECT_FLOAT_EQ(reversed->getDuration(), sequence->getDuration());
  node->runAction(sequence);
  runUntilIdle(node);
  EXPECT_FALSE(node->isVisible());
  node->runAction(reversed);
  frame();
  EXPECT_TRUE(node->isVisible());  // Hide came last, so its reverse, Show, comes first
  runUntilIdle(node);
  EXPECT_TRUE(node->getPosition().fuzzyEquals({5, 5}, 1e-4f));
  EXPECT_NEAR(node->getScaleX(), 1, 1e-6f);
  EXPECT_NEAR(node->getRotation(), 0, 1e-4f);
  // The call comes at the mirrored moment: after the later moves have been undone.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].fuzzyEquals({45, 5}, 1e-4f));
  EXPECT_TRUE(seen[1].fuzzyEquals({45, 5}, 1e-4f));
  EXPECT_EQ(Sequence::create(MoveTo::create(1, {1, 1}))->reverse(), nullptr);
}

TEST_F(CompositeActionTest, ClonesAreIndependentDeepCopies) {
  Node* first = addNode({0, 0});
  Node* second = addNode({100, 100});
  int calls = 0;
  auto* original = Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { ++calls; }),
                                    Repeat::create(MoveBy::create(0.05f, {0, 5}), 2));
  original->setTag(7);
  RefPtr<Sequence> copy = original->clone();  // kept across the frame that drains the pool
  ASSERT_NE(copy.get(), original);
  EXPECT_EQ(copy->getTag(), Action::INVALID_TAG);  // a clone is a fresh action, not a running one
  // Running both at once would corrupt shared children: they would be started on two nodes.
  first->runAction(original);
  frame();
  second->runAction(copy);
  runUntilIdle(first);
  runUntilIdle(second);
  EXPECT_TRUE(first->getPosition().fuzzyEquals({10, 10}, 1e-4f));
  EXPECT_TRUE(second->getPosition().fuzzyEquals({110, 110}, 1e-4f));
  EXPECT_EQ(calls, 2);
}

TEST_F(CompositeActionTest, TheSquashOfAPressedButtonEndsBackAtRest) {
  Node* button = addNode();
  const float steps[][3] = {{0, 1.0f, 1.0f},        {0.156f, 1.0f, 0.8f}, {0.132f, 0.82f, 1.0f},
                            {0.12f, 1.0f, 0.86f},   {0.108f, 0.88f, 1.0f}, {0.096f, 1.0f, 0.89f},
                            {0.084f, 1.0f, 1.0f}};
  std::vector<FiniteTimeAction*> squash;
  for (const auto& s : steps) squash.push_back(ScaleTo::create(s[0], s[1], s[2]));
  Action* action = Sequence::create(squash);
  action->setTag(521);
  button->setScale(1.3f);
  button->runAction(action);
  frame();
  EXPECT_NEAR(button->getScaleY(), 1.0f - 0.2f * kFrame / 0.156f, 1e-4f);  // the zero-length first step ran too
  for (int i = 0; i < 9; ++i) frame();
  // Frame 10 (1/6 s) ends the second step at 0.156 s and runs the third for the remaining 0.0107 s.
  const float third = (1.0f / 6 - 0.156f) / 0.132f;
  EXPECT_NEAR(button->getScaleX(), 1.0f - 0.18f * third, 1e-4f);
  EXPECT_NEAR(button->getScaleY(), 0.8f + 0.2f * third, 1e-4f);
  runUntilIdle(button);
  EXPECT_EQ(button->getScaleX(), 1.0f);
  EXPECT_EQ(button->getScaleY(), 1.0f);
}

}  // namespace
}  // namespace whisk::test
