// One touch (began, moved, ended) dispatched through many one-by-one listeners in a running scene,
// none of which claims it, so every listener is asked: the worst case of a busy screen.
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchInput.h"
#include "engine/scene/Scene.h"

using namespace whisk;

static void BM_TouchThroughListeners(benchmark::State& state) {
  setLogToStderr(false);
  auto* director = Director::getInstance();
  Scene* scene = Scene::create();
  int asked = 0;
  for (int i = 0; i < state.range(0); ++i) {
    Node* node = Node::create();
    scene->addChild(node, i % 7);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&asked](Touch*, Event*) {
      ++asked;
      return false;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  }
  director->runWithScene(scene);
  director->mainLoop(1.0f / 60.0f);
  TouchInput& touches = director->getTouchInput();
  for (auto _ : state) {
    touches.began(1, {100, 100});
    touches.moved(1, {101, 100});
    touches.ended(1, {101, 100});
  }
  benchmark::DoNotOptimize(asked);
  state.SetItemsProcessed(state.iterations());
  director->reset();
}
BENCHMARK(BM_TouchThroughListeners)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same when the scene graph changed since the last touch (a dragged node was raised): the
// drawing order is recomputed before the touch is delivered.
static void BM_TouchAfterReorder(benchmark::State& state) {
  setLogToStderr(false);
  auto* director = Director::getInstance();
  Scene* scene = Scene::create();
  for (int i = 0; i < state.range(0); ++i) {
    Node* node = Node::create();
    scene->addChild(node);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return false; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  }
  director->runWithScene(scene);
  director->mainLoop(1.0f / 60.0f);
  TouchInput& touches = director->getTouchInput();
  Node* raised = scene->getChildren().front();
  int z = 0;
  for (auto _ : state) {
    raised->setLocalZOrder(++z);
    touches.began(1, {100, 100});
    touches.ended(1, {100, 100});
  }
  director->reset();
}
BENCHMARK(BM_TouchAfterReorder)->Arg(1000)->Unit(benchmark::kMicrosecond);
