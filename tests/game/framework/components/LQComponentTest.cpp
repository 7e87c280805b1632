/*
 * Pins down the rules other components build on: how listeners are called, what happens when they
 * change the component during a delivery, how sub-components follow their parent, and when timers
 * run. Listeners are kept under an event name, and a dispatch walks those of that name in the
 * order they were added. Several tests dispatch twice, because a change made inside a call-back
 * may act on the current delivery, on the next one, or on both.
 */
#include "game/framework/components/LQComponent.h"

#include <gtest/gtest.h>

#include "engine/scene/Component.h"
#include "game/framework/components/TouchNodeComponent.h"
#include "tests/game/framework/components/ComponentTestSupport.h"

namespace {

using namespace ComponentEvents;
using LQComponentTest = ComponentTest;

TEST_F(LQComponentTest, AComponentIsNamedAfterItsClassAndMadeByItsClassRecord) {
  LQComponent* component = LQComponent::create();
  EXPECT_EQ(component->getName(), "LQComponent");
  // The class record makes the object without the caller naming its type, and the object must
  // still carry the class name both as its record and as its component name.
  DynObject* made = TouchNodeComponent::_classInfo.createObject();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getClassInfo().className, "TouchNodeComponent");
  EXPECT_EQ(dynamic_cast<whisk::Component*>(made)->getName(), "TouchNodeComponent");
}

TEST_F(LQComponentTest, ListenersOfOneEventAreCalledInOrderAndOnlyForTheirName) {
  LQComponent* component = LQComponent::create();
  box({100, 100})->addComponent(component);
  component->addListners("a", [this](LQComponent*, OperateListner*) { events.push_back("first"); });
  component->addListners("b", [this](LQComponent*, OperateListner*) { events.push_back("other"); });
  component->addListners("a", [this](LQComponent*, OperateListner*) { events.push_back("second"); });
  component->dispatcherEvent("a");
  EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
}

TEST_F(LQComponentTest, WithinOneDeliveryASwitchedOffListenerIsSkippedButARemovedOneIsStillCalled) {
  LQComponent* component = LQComponent::create();
  box({100, 100})->addComponent(component);
  OperateListner* second = OperateListner::create();
  second->setKey("go");
  second->setCallBack([this](LQComponent*, OperateListner*) { events.push_back("second"); });
  OperateListner* third = OperateListner::create();
  third->setKey("go");
  third->setCallBack([this](LQComponent*, OperateListner*) { events.push_back("third"); });
  // Added before the other two, so its changes are made while they are still waiting for their
  // turn. The enable flag is read as each listener comes up, so "second" is skipped; removal does
  // not shorten the walk under way, so "third" is still called.
  component->addListners("go", [&](LQComponent* sender, OperateListner* self) {
    events.push_back("first");
    self->setEnable(false);  // one-shot
    second->setEnable(false);
    sender->removeListner(third);
  });
  component->addListners(second);
  component->addListners(third);

  component->dispatcherEvent("go");
  EXPECT_EQ(events, (std::vector<std::string>{"first", "third"}));
  events.clear();
  // Now nothing is left to call: the first two are switched off and the third is gone.
  component->dispatcherEvent("go");
  EXPECT_TRUE(events.empty()) << "the one-shot fired again or the removed listener stayed";
}

TEST_F(LQComponentTest, DataIsCopiedIntoEachListenerAndKeptForEventsWithout) {
  LQComponent* component = LQComponent::create();
  box({100, 100})->addComponent(component);
  std::vector<float> seen;
  component->addListners("p", [&](LQComponent*, OperateListner* self) { seen.push_back(self->getData().value<float>(-1)); });
  component->dispatcherEventWithData("p", 0.25f);
  // An event without data leaves the listener's earlier value in place, so 0.25 is seen again. A
  // listener that must tell the two apart has to clear the data itself.
  component->dispatcherEvent("p");
  // The stored type must match exactly. The int 1 is not converted, so the listener reads its
  // fallback, -1.
  component->dispatcherEventWithData("p", 1);  // an int: not a float
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.25f, -1}));
}

TEST_F(LQComponentTest, ADisabledComponentRaisesNothingAndTheFlagIsReadOnceBeforeTheWalk) {
  LQComponent* component = LQComponent::create();
  box({100, 100})->addComponent(component);
  component->addListners("go", [this](LQComponent* sender, OperateListner*) {
    events.push_back("first");
    // Takes effect from the next dispatch. The second listener still runs in this one, and the
    // second dispatch below adds nothing.
    sender->setEnabled(false);
  });
  component->addListners("go", [this](LQComponent*, OperateListner*) { events.push_back("second"); });
  component->dispatcherEvent("go");
  component->dispatcherEvent("go");
  EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
}

TEST_F(LQComponentTest, RemovedFromItsNodeInsideItsOwnCallBackTheDeliveryFinishesAndNothingFollows) {
  whisk::Node* node = box({100, 100});
  LQComponent* component = LQComponent::create();
  node->addComponent(component);
  // The node gives up the component in the middle of the delivery. This reference keeps it alive
  // for the checks that follow.
  whisk::RefPtr<LQComponent> watch(component);
  component->addListners("go", [this, node](LQComponent* sender, OperateListner*) {
    events.push_back("first");
    node->removeComponent(sender);
  });
  component->addListners("go", [this](LQComponent*, OperateListner*) { events.push_back("second"); });
  component->dispatcherEvent("go");
  EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
  // Removal clears the owner and the listeners as well, so the dispatch at the end finds nobody to
  // call.
  EXPECT_EQ(component->getOwner(), nullptr);
  EXPECT_EQ(component->getListenerCount(), 0u);
  EXPECT_TRUE(node->getChildren().empty()) << "the anchor node stayed on the node";
  component->dispatcherEvent("go");
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(LQComponentTest, SubComponentsFollowTheParentsOwnerAndEnabledFlag) {
  LQComponent* parent = LQComponent::create();
  // Joined to the parent before the parent has an owner. The child must catch up when the parent
  // is put on a node, and is then found on that node by its own name too.
  TouchNodeComponent* child = TouchNodeComponent::create();
  parent->addComponent(child);
  parent->addComponent(TouchNodeComponent::create());     // same name: ignored
  parent->addComponent(whisk::Component::create());       // not a component of ours: ignored
  EXPECT_EQ(parent->getComponent("TouchNodeComponent"), child);
  EXPECT_EQ(parent->getComponent("Nothing"), nullptr);

  whisk::Node* node = box({100, 100});
  node->addComponent(parent);
  EXPECT_EQ(child->getOwner(), node);
  EXPECT_EQ(node->getComponent("TouchNodeComponent"), child);

  // The flag has to reach the child's touch listener as well; otherwise a disabled parent would
  // still react to touches through its child.
  parent->setEnabled(false);
  EXPECT_FALSE(child->isEnabled());
  EXPECT_FALSE(child->getListener()->isEnabled());
  parent->setEnabled(true);
  EXPECT_TRUE(child->getListener()->isEnabled());

  // Removing the parent by name takes the child off the node with it.
  node->removeComponent("LQComponent");
  EXPECT_EQ(child->getOwner(), nullptr);
  EXPECT_EQ(node->getComponent("TouchNodeComponent"), nullptr);
}

TEST_F(LQComponentTest, TimersWaitUntilTheScenePassesItsEntryAndStopWhenItLeaves) {
  // The director does not hold this scene until it is shown, so the test keeps its own reference
  // through the first frames.
  whisk::RefPtr<whisk::Scene> next(whisk::Scene::create());  // off the stage until replaced
  whisk::Node* node = box({100, 100}, next.get());
  LQComponent* component = LQComponent::create();
  node->addComponent(component);
  int ticks = 0;
  // An interval of 0 asks for a call on each frame, so three frames on the stage must give at
  // least three ticks.
  component->schedule("tick", [&](float) { ++ticks; }, 0.0f);
  runFrames(3);
  EXPECT_FALSE(component->isRunning());
  EXPECT_EQ(ticks, 0) << "a timer of a component off the stage ran";

  director()->replaceScene(next.get());
  runFrames(1);
  EXPECT_TRUE(component->isRunning());
  runFrames(3);
  EXPECT_GE(ticks, 3);

  director()->replaceScene(whisk::Scene::create());
  runFrames(1);
  // Read after the frame that changed the scenes, since a last tick may still fall within it. From
  // here on the count must stand still.
  int before = ticks;
  EXPECT_FALSE(component->isRunning());
  runFrames(3);
  EXPECT_EQ(ticks, before);
}

TEST_F(LQComponentTest, RemovingListenersByNameTakesTheFirstOrEveryOne) {
  LQComponent* component = LQComponent::create();
  for (int i = 0; i < 3; ++i) component->addListners("x", [](LQComponent*, OperateListner*) {});
  component->addListners("y", [](LQComponent*, OperateListner*) {});
  // Without the flag one listener goes: of four in all, three are left. With it both remaining "x"
  // listeners go, leaving "y". Removing an absent name changes nothing.
  component->removeListner("x");
  EXPECT_EQ(component->getListenerCount(), 3u);
  component->removeListner("x", true);
  EXPECT_EQ(component->getListenerCount(), 1u);
  component->removeListner("absent", true);
  component->removeListner("y");
  EXPECT_EQ(component->getListenerCount(), 0u);
  component->dispatcherEvent("y");  // no list: nothing happens
}

}  // namespace
