// Shared by the component tests: a running 640 × 960 scene, boxes to attach components to, a player's
// finger (real touches through the director's touch input) and tilts (accelerometer readings through
// the dispatcher), and a recorder of the events a component raises.
#pragma once

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/framework/components/LQComponent.h"
#include "tests/engine/support/EngineTest.h"

class ComponentTest : public whisk::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    director()->setFrameSize({640, 960});
    director()->setDesignResolutionSize(640, 960, whisk::ResolutionPolicy::noBorder);
    scene = whisk::Scene::create();
    director()->runWithScene(scene);
    runFrames(1);
  }
  static whisk::Director* director() { return whisk::Director::getInstance(); }

  // A 100 × 100 node centred on `center`, in `parent` (the scene by default).
  whisk::Node* box(whisk::Vec2 center, whisk::Node* parent = nullptr, const std::string& name = "box") {
    whisk::Node* node = whisk::Node::create();
    node->setName(name);
    node->setContentSize({100, 100});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(center);
    (parent ? parent : scene)->addChild(node);
    return node;
  }

  // --- the player -----------------------------------------------------------------------------------
  void press(whisk::Vec2 at) { director()->getTouchInput().began(1, at); }
  void moveTo(whisk::Vec2 at) { director()->getTouchInput().moved(1, at); }
  void release(whisk::Vec2 at) { director()->getTouchInput().ended(1, at); }
  // Presses at `from`, moves there in `steps` equal moves, and releases.
  void drag(whisk::Vec2 from, whisk::Vec2 to, int steps = 4) {
    press(from);
    for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / steps));
    release(to);
  }
  void tiltDevice(double x, double y = 0, double z = -1) {
    whisk::Acceleration reading;
    reading.x = x;
    reading.y = y;
    reading.z = z;
    whisk::EventAcceleration event(reading);
    director()->getEventDispatcher()->dispatchEvent(&event);
  }

  // --- what happened --------------------------------------------------------------------------------
  // Records every named event of `component` into `events`, with the payload where there is one.
  void record(LQComponent* component, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      component->addListners(name, [this](LQComponent*, OperateListner* self) {
        std::string line = self->getKey();
        const DynAny& data = self->getData();
        if (const int* i = data.get<int>()) line += " " + std::to_string(*i);
        events.push_back(line);
        self->setData(DynAny());  // so that an event without data shows none next time
      });
    }
  }

  whisk::Scene* scene = nullptr;
};
