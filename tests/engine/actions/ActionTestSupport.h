// The action tests' fixture: a running scene to put nodes in, frames of a fixed 1/60 s driven through the
// director (scheduler → action manager), and the usual engine checks (log capture, nothing leaks).
#pragma once

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/engine/support/EngineTest.h"

namespace whisk::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class ActionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(0);  // the scene starts running; nodes added to it are not paused
  }

  // A running node (the scene retains it).
  Node* addNode(Vec2 position = {}) {
    Node* node = Node::create();
    node->setPosition(position);
    scene->addChild(node);
    return node;
  }

  // One frame: the scheduler steps the action manager, then the autorelease pool drains.
  void frame() { runFrames(1); }

  // Frames until the node has no action left, at most `limit`; returns how many ran.
  int runUntilIdle(const Node* node, int limit = 600) {
    int count = 0;
    while (node->getNumberOfRunningActions() > 0 && count < limit) {
      frame();
      ++count;
    }
    return count;
  }

  Scene* scene = nullptr;
};

}  // namespace whisk::test
