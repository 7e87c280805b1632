// One frame of a busy screen: 10,000 nodes under one root, each running
// RepeatForever(Sequence(MoveBy, FadeTo, MoveBy, FadeTo)); the frame is the action manager's update plus
// the transform refresh a visit does (node-to-parent and world transforms), without a renderer.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using namespace whisk;

constexpr int kNodes = 10000;
constexpr float kFrame = 1.0f / 60.0f;

struct BusyScreen {
  BusyScreen() {
    Director* director = Director::getInstance();
    scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0);  // the scene starts running
    root = Node::create();
    scene->addChild(root);
    for (int i = 0; i < kNodes; ++i) {
      Node* node = Node::create();
      node->setPosition(float(i % 100) * 6, float(i / 100) * 9);
      node->setContentSize({40, 40});
      node->setAnchorPoint({0.5f, 0.5f});
      root->addChild(node);
      // Durations differ a little per node so hand-overs do not all fall in the same frame.
      float d = 0.3f + float(i % 7) * 0.05f;
      node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(d, {20, 0}), FadeTo::create(d, 80),
                                                             MoveBy::create(d, {-20, 0}), FadeTo::create(d, 255))));
    }
    AutoreleasePool::current().drain();
  }
  ~BusyScreen() {
    Director::getInstance()->reset();
    AutoreleasePool::current().drain();
  }

  void frame() {
    Director::getInstance()->getActionManager()->update(kFrame);
    scene->visit(nullptr, AffineTransform::identity());
  }

  Scene* scene = nullptr;
  Node* root = nullptr;
};

void BM_ActionsFrame10000Nodes(benchmark::State& state) {
  BusyScreen screen;
  for (auto _ : state) screen.frame();
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_ActionsFrame10000Nodes)->Unit(benchmark::kMicrosecond);

// The two halves apart, to show where the frame's time goes.
void BM_ActionManagerUpdateOnly(benchmark::State& state) {
  BusyScreen screen;
  for (auto _ : state) Director::getInstance()->getActionManager()->update(kFrame);
}
BENCHMARK(BM_ActionManagerUpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_VisitOnly(benchmark::State& state) {
  BusyScreen screen;
  for (auto _ : state) {
    // Move every node a little so each visit recomputes every transform, as it would while they animate.
    for (Node* node : screen.root->getChildren()) node->setPositionX(node->getPositionX() + 0.001f);
    screen.scene->visit(nullptr, AffineTransform::identity());
  }
}
BENCHMARK(BM_VisitOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
