/*
 * Checks scene nodes through their public calls: where points land, draw order, ownership, enter
 * and exit hooks, opacity and colour, and components. The transform tests walk tables of cases
 * with fixed expected positions, while small recording subclasses of Node and Component turn draw,
 * hook and update calls into lists and counters to compare. Tests of hooks and updates hand a
 * scene to the Director and run frames, so that the calls come from a live scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/engine/support/EngineTest.h"

namespace whisk::test {
namespace {

using NodeTest = EngineTest;

// --- transforms ------------------------------------------------------------------------------------

struct TransformCase {
  const char* what;
  Vec2 anchor;
  bool ignoreAnchor;
  // Angles are in degrees, and a positive rotation turns clockwise.
  float scaleX, scaleY, rotation, skewX, skewY;
  Vec2 nodePoint;
  Vec2 expectedWorld;
};

// Each point is taken relative to the anchor, transformed, then moved by the position. In "scaled
// twice", (0, 0) is (-50, -25) from the anchor, doubles to (-100, -50) and lands at (100, 250). In
// "rotated 90 clockwise", (100, 25) is (50, 0) from the anchor, turns to (0, -50) and lands at
// (200, 250).
TEST_F(NodeTest, NodePointsLandWhereTheTransformSays) {
  // A 100 × 50 node at (200, 300).
  const TransformCase cases[] = {
      {"anchor centre", {0.5f, 0.5f}, false, 1, 1, 0, 0, 0, {0, 0}, {150, 275}},
      {"scaled twice", {0.5f, 0.5f}, false, 2, 2, 0, 0, 0, {0, 0}, {100, 250}},
      {"scaled on x only", {0.5f, 0.5f}, false, 2, 1, 0, 0, 0, {100, 50}, {300, 325}},
      {"rotated 90 clockwise", {0.5f, 0.5f}, false, 1, 1, 90, 0, 0, {100, 25}, {200, 250}},
      {"rotated 180", {0.5f, 0.5f}, false, 1, 1, 180, 0, 0, {100, 50}, {150, 275}},
      {"anchor ignored: position is the corner", {0.5f, 0.5f}, true, 1, 1, 0, 0, 0, {0, 0}, {200, 300}},
      {"skew x 45 leans the top right", {0, 0}, false, 1, 1, 0, 45, 0, {0, 50}, {250, 350}},
      {"skew y 45 lifts the right side", {0, 0}, false, 1, 1, 0, 0, 45, {100, 0}, {300, 400}},
  };
  for (const TransformCase& c : cases) {
    RefPtr<Node> node(Node::create());
    node->setContentSize({100, 50});
    node->setPosition(200, 300);
    node->setAnchorPoint(c.anchor);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    node->setSkewX(c.skewX);
    node->setSkewY(c.skewY);
    Vec2 world = node->convertToWorldSpace(c.nodePoint);
    EXPECT_TRUE(world.fuzzyEquals(c.expectedWorld, 1e-3f))
        << c.what << ": got (" << world.x << ", " << world.y << ")";
    // The way back needs a transform that can be inverted, so a case that flattens the node, such
    // as a zero scale, cannot go in this table.
    Vec2 back = node->convertToNodeSpace(world);
    EXPECT_TRUE(back.fuzzyEquals(c.nodePoint, 1e-3f)) << c.what << ": round trip";
  }
}

// The rotation setters in a row: a whole turn, each axis alone, and back. What the getters say and where
// the node's right and top edges end up must follow the last call on each axis.
struct RotationStep {
  // A whole turn sets both axis angles; the other two leave the opposite axis as it was.
  enum { whole, xAxis, yAxis } what;
  float degrees;
};

struct RotationCase {
  const char* what;
  std::vector<RotationStep> steps;
  float expectedX, expectedY;
  Vec2 rightEnd, topEnd;  // where node points (100, 0) and (0, 50) land
};

// The x angle turns the right edge and the y angle the top edge. In the first case the x angle of
// 90 swings (100, 0) straight down to (200, 200), while the y angle stays 30 and puts (0, 50) at x
// = 200 + 50 sin 30 = 225 and y = 300 + 50 cos 30 = 343.30127. The last case lays both edges along
// one line, which has no inverse, so a round trip would fail there.
TEST_F(NodeTest, RotationSettersFollowTheLastCallOnEachAxis) {
  // A 100 × 50 node at (200, 300) turning about its bottom-left corner.
  const RotationCase cases[] = {
      {"turned, then the x axis alone", {{RotationStep::whole, 30}, {RotationStep::xAxis, 90}}, 90, 30,
       {200, 200}, {225, 343.30127f}},
      {"the y axis alone, then turned as a whole", {{RotationStep::yAxis, 90}, {RotationStep::whole, 0}}, 0, 0,
       {300, 300}, {200, 350}},
      {"both axes to one angle is a whole turn", {{RotationStep::xAxis, 90}, {RotationStep::yAxis, 90}}, 90, 90,
       {200, 200}, {250, 300}},
      {"the y axis, then the x axis back to it", {{RotationStep::yAxis, 90}, {RotationStep::xAxis, 0}}, 0, 90,
       {300, 300}, {250, 300}},
  };
  for (const RotationCase& c : cases) {
    RefPtr<Node> node(Node::create());
    node->setContentSize({100, 50});
    node->setAnchorPoint({0, 0});
    node->setPosition(200, 300);
    for (const RotationStep& step : c.steps) {
      // Without this call the transform would first be asked for after the last step, and a setter
      // that failed to refresh it could go unnoticed.
      node->convertToWorldSpace({0, 0});  // each step starts from a kept transform
      if (step.what == RotationStep::whole) node->setRotation(step.degrees);
      if (step.what == RotationStep::xAxis) node->setRotationSkewX(step.degrees);
      if (step.what == RotationStep::yAxis) node->setRotationSkewY(step.degrees);
    }
    EXPECT_FLOAT_EQ(node->getRotationSkewX(), c.expectedX) << c.what;
    EXPECT_FLOAT_EQ(node->getRotationSkewY(), c.expectedY) << c.what;
    Vec2 right = node->convertToWorldSpace({100, 0}), top = node->convertToWorldSpace({0, 50});
    EXPECT_TRUE(right.fuzzyEquals(c.rightEnd, 1e-3f)) << c.what << ": right end (" << right.x << ", " << right.y << ")";
    EXPECT_TRUE(top.fuzzyEquals(c.topEnd, 1e-3f)) << c.what << ": top end (" << top.x << ", " << top.y << ")";
  }
}

// The parent's scale also stretches the child's offset: 100 + 2 × 10 = 120. Going back, (140, 120)
// gives (140 - 100) / 2 - 10 = 10 and (120 - 100) / 2 - 10 = 0.
TEST_F(NodeTest, WorldTransformComposesParents) {
  RefPtr<Node> parent(Node::create());
  parent->setPosition(100, 100);
  parent->setScale(2);
  Node* child = Node::create();
  child->setPosition(10, 10);
  parent->addChild(child);
  EXPECT_TRUE(child->convertToWorldSpace({0, 0}).fuzzyEquals({120, 120}, 1e-4f));
  EXPECT_TRUE(child->convertToNodeSpace({140, 120}).fuzzyEquals({10, 0}, 1e-4f));

  // Anchor-relative conversions measure from the anchor point.
  child->setContentSize({20, 20});
  // The anchor sits on the child's position, so it still lands at (120, 120) although the
  // bottom-left corner has moved to (100, 100).
  child->setAnchorPoint({0.5f, 0.5f});
  EXPECT_TRUE(child->convertToWorldSpaceAR({0, 0}).fuzzyEquals({120, 120}, 1e-4f));
  EXPECT_TRUE(child->convertToNodeSpaceAR({120, 120}).fuzzyEquals({0, 0}, 1e-4f));
}

// The box stays upright, so a quarter turn swaps the sides, and its middle stays put because the
// node turns about its centre.
TEST_F(NodeTest, BoundingBoxCoversTheRotatedNode) {
  RefPtr<Node> node(Node::create());
  node->setContentSize({100, 50});
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition(0, 0);
  node->setRotation(90);
  Rect box = node->getBoundingBox();
  EXPECT_NEAR(box.size.width, 50, 1e-3);
  EXPECT_NEAR(box.size.height, 100, 1e-3);
  EXPECT_NEAR(box.getMidX(), 0, 1e-3);
  EXPECT_NEAR(box.getMidY(), 0, 1e-3);
}

// --- tree ------------------------------------------------------------------------------------------

// Records draw order through visit.
class DrawRecorder : public Node {
 public:
  // The list is borrowed and must outlive every visit. It is set only here, so a recorder built
  // without create would write through null.
  static DrawRecorder* create(std::vector<std::string>* order, const std::string& name) {
    auto* node = createAutoreleased<DrawRecorder>();
    node->order_ = order;
    node->setName(name);
    return node;
  }
  void draw(Renderer*, const AffineTransform&) override { order_->push_back(getName()); }

 private:
  std::vector<std::string>* order_ = nullptr;
};

// A negative z draws before the parent itself, zero and above after it. Here a and c share z 1, so
// both follow b at 0, with a first because it was added first.
TEST_F(NodeTest, ChildrenDrawByZOrderWithTiesInInsertionOrder) {
  std::vector<std::string> order;
  RefPtr<Node> root(DrawRecorder::create(&order, "root"));
  root->addChild(DrawRecorder::create(&order, "a"), 1);
  root->addChild(DrawRecorder::create(&order, "b"), 0);
  root->addChild(DrawRecorder::create(&order, "c"), 1);
  root->addChild(DrawRecorder::create(&order, "behind"), -1);
  // The renderer can be null because every node in this tree is a DrawRecorder, whose draw ignores
  // it.
  root->visit(nullptr, AffineTransform::identity());
  EXPECT_EQ(order, (std::vector<std::string>{"behind", "root", "b", "a", "c"}));

  // Reordering to the same z puts the child behind its new peers, as if added last.
  order.clear();
  root->reorderChild(root->getChildByName("a"), 1);
  root->getChildByName("b")->setLocalZOrder(5);
  root->visit(nullptr, AffineTransform::identity());
  EXPECT_EQ(order, (std::vector<std::string>{"behind", "root", "c", "a", "b"}));

  // Invisible subtrees are not drawn.
  order.clear();
  root->getChildByName("c")->setVisible(false);
  root->visit(nullptr, AffineTransform::identity());
  EXPECT_EQ(order, (std::vector<std::string>{"behind", "root", "a", "b"}));

  // Children added after a drawn frame take their places, arriving above the last one's z or below it.
  order.clear();
  // This ties with b, already at 5, and so follows it. c is still invisible and stays out of the
  // list.
  root->addChild(DrawRecorder::create(&order, "top"), 5);
  root->addChild(DrawRecorder::create(&order, "between"), 2);
  root->visit(nullptr, AffineTransform::identity());
  EXPECT_EQ(order, (std::vector<std::string>{"behind", "root", "a", "between", "b", "top"}));
}

// Two nodes are named "target", and their tags tell which one a search returned. A breadth-first
// search would give tag 2, the direct child of the root, instead of the deeper tag 1.
TEST_F(NodeTest, SeekByNameSearchesDepthFirstFromTheNodeItself) {
  RefPtr<Node> root(Node::create());
  root->setName("root");
  Node* first = Node::create();
  Node* deep = Node::create();
  deep->setName("target");
  deep->setTag(1);
  first->addChild(Node::create());
  first->getChildren()[0]->addChild(deep);
  Node* second = Node::create();
  second->setName("target");
  second->setTag(2);
  root->addChild(first);
  root->addChild(second);

  Node* found = root->seekByName("target");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getTag(), 1) << "the first child's subtree comes before the second child";
  EXPECT_EQ(root->seekByName("root"), root.get());
  EXPECT_EQ(root->seekByName("missing"), nullptr);
  // Direct lookups look only one level down.
  EXPECT_EQ(root->getChildByName("target"), second);
  EXPECT_EQ(root->getChildByTag(2), second);
  EXPECT_EQ(root->getChildByTag(1), nullptr);
}

TEST_F(NodeTest, ParentsRetainChildrenAndReleaseThemOnRemoval) {
  int64_t before = Ref::liveObjectCount();
  {
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    // Drops the pool's references, leaving the parent as the child's only owner. Otherwise the
    // pool would keep the child alive past removeChild and the live count would be one higher.
    AutoreleasePool::current().drain();
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), parent.get());
    // From here on child dangles. The one object above the starting count is the parent, held
    // until the block ends.
    parent->removeChild(child);
    EXPECT_EQ(Ref::liveObjectCount(), before + 1) << "the removed child is freed at once";
  }
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

// The first three bad calls are matched to their log text. For the last three, adding a node to
// itself, removing an unknown name and reordering a foreign node, only the unchanged tree is
// checked.
TEST_F(NodeTest, BadTreeCallsLogAndChangeNothing) {
  RefPtr<Node> parent(Node::create());
  RefPtr<Node> stranger(Node::create());
  Node* child = Node::create();
  parent->addChild(child);

  parent->addChild(nullptr);
  EXPECT_TRUE(loggedContaining("null"));
  parent->removeChild(stranger.get());
  EXPECT_TRUE(loggedContaining("not a child"));
  stranger->addChild(child);
  EXPECT_TRUE(loggedContaining("already has a parent"));
  parent->addChild(parent.get());
  parent->removeChildByName("nobody");
  parent->reorderChild(stranger.get(), 3);
  EXPECT_EQ(parent->getChildrenCount(), 1u);
  EXPECT_EQ(child->getParent(), parent.get());
}

// --- lifecycle -------------------------------------------------------------------------------------

class LifecycleRecorder : public Node {
 public:
  static LifecycleRecorder* create(std::vector<std::string>* log, const std::string& name) {
    auto* node = createAutoreleased<LifecycleRecorder>();
    node->log_ = log;
    node->setName(name);
    return node;
  }
  // Here and in the other overrides the base call comes first, so an entry means that Node has
  // already done its part.
  void onEnter() override {
    Node::onEnter();
    log_->push_back("enter " + getName());
  }
  void onEnterTransitionDidFinish() override {
    Node::onEnterTransitionDidFinish();
    log_->push_back("entered " + getName());
  }
  void onExitTransitionDidStart() override {
    Node::onExitTransitionDidStart();
    log_->push_back("leaving " + getName());
  }
  void onExit() override {
    Node::onExit();
    log_->push_back("exit " + getName());
  }
  void cleanup() override {
    Node::cleanup();
    log_->push_back("cleanup " + getName());
  }

 private:
  std::vector<std::string>* log_ = nullptr;
};

// A node added to a running layer gets both enter hooks inside addChild, with no frame in between,
// and removal reports just as promptly. The order on the way out is leaving, exit, cleanup.
TEST_F(NodeTest, LifecycleHooksRunInOrderAsNodesJoinAndLeaveTheStage) {
  Scene* scene = Scene::create();
  auto* layer = LifecycleRecorder::create(&events, "layer");
  scene->addChild(layer);
  Director::getInstance()->runWithScene(scene);
  runFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"enter layer", "entered layer"}));
  EXPECT_TRUE(layer->isRunning());

  events.clear();
  layer->addChild(LifecycleRecorder::create(&events, "late"));
  EXPECT_EQ(events, (std::vector<std::string>{"enter late", "entered late"}));

  events.clear();
  layer->removeChildByName("late");
  EXPECT_EQ(events, (std::vector<std::string>{"leaving late", "exit late", "cleanup late"}));

  events.clear();
  auto* kept = LifecycleRecorder::create(&events, "kept");
  layer->addChild(kept);
  events.clear();
  // Removal gives up the parent's reference; this one keeps the node valid for the isRunning
  // check.
  RefPtr<Node> hold(kept);
  kept->removeFromParentAndCleanup(false);
  EXPECT_EQ(events, (std::vector<std::string>{"leaving kept", "exit kept"})) << "no cleanup asked";
  EXPECT_FALSE(kept->isRunning());
}

// The first node's hook shrinks the scene's child list while the scene is still entering its
// children, so the walk must survive the change and skip the removed node.
TEST_F(NodeTest, HooksMayRemoveSiblingsWhileTheTreeIsWalked) {
  Scene* scene = Scene::create();
  Node* first = Node::create();
  Node* second = Node::create();
  bool secondEntered = false;
  first->setOnEnterCallback([&] { second->removeFromParent(); });
  second->setOnEnterCallback([&] { secondEntered = true; });
  scene->addChild(first);
  scene->addChild(second);
  Director::getInstance()->runWithScene(scene);
  runFrames(1);
  EXPECT_FALSE(secondEntered) << "a node removed before its turn is not entered";
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// --- opacity and colour ----------------------------------------------------------------------------

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenSwitchedOn) {
  RefPtr<Node> parent(Node::create());
  Node* child = Node::create();
  parent->addChild(child);
  child->setOpacity(200);
  parent->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 200) << "no cascade by default";

  parent->setCascadeOpacityEnabled(true);
  // Integer arithmetic cuts 25600 / 255 down to 100. Switching the cascade on takes effect at
  // once, without setting an opacity again.
  EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
  parent->setOpacity(0);
  EXPECT_EQ(child->getDisplayedOpacity(), 0);
  EXPECT_EQ(child->getOpacity(), 200) << "the child's own opacity is kept";
  parent->setCascadeOpacityEnabled(false);
  EXPECT_EQ(child->getDisplayedOpacity(), 200);

  parent->setCascadeColorEnabled(true);
  parent->setColor({255, 0, 128});
  child->setColor({100, 100, 255});
  // Each channel is scaled on its own: 100 × 255 / 255 = 100, 100 × 0 / 255 = 0 and 255 × 128 /
  // 255 = 128.
  EXPECT_EQ(child->getDisplayedColor(), (Color3B{100, 0, 128}));
  // Joins after the parent's colour was set, so the cascade must also run on adding a child, not
  // just on setColor.
  Node* late = Node::create();
  parent->addChild(late);
  EXPECT_EQ(late->getDisplayedColor(), (Color3B{255, 0, 128})) << "a new child takes the cascaded colour";
}

// --- components ------------------------------------------------------------------------------------

class CountingComponent : public Component {
 public:
  static CountingComponent* create(const std::string& name) {
    auto* c = createAutoreleased<CountingComponent>();
    c->setName(name);
    return c;
  }
  void onAdd() override { ++added; }
  void onRemove() override { ++removed; }
  void update(float) override {
    // Counted before the callback, so the update in which a component removes itself is included.
    ++updates;
    if (onUpdate) onUpdate();
  }
  int added = 0, removed = 0, updates = 0;
  std::function<void()> onUpdate;
};

// The counts are exact, one update per frame while enabled: three frames give 3, two disabled
// frames add none, and the frame of the self-removal makes 4.
TEST_F(NodeTest, ComponentsAreUniqueByNameAndUpdateWhileEnabled) {
  Scene* scene = Scene::create();
  Node* owner = Node::create();
  scene->addChild(owner);
  Director::getInstance()->runWithScene(scene);
  runFrames(1);

  auto* mover = CountingComponent::create("mover");
  EXPECT_TRUE(owner->addComponent(mover));
  EXPECT_EQ(mover->added, 1);
  EXPECT_EQ(mover->getOwner(), owner);
  EXPECT_FALSE(owner->addComponent(CountingComponent::create("mover"))) << "one component per name";
  EXPECT_TRUE(loggedContaining("already attached"));
  EXPECT_EQ(owner->getComponent("mover"), mover);

  runFrames(3);
  EXPECT_EQ(mover->updates, 3);
  mover->setEnabled(false);
  runFrames(2);
  EXPECT_EQ(mover->updates, 3) << "a disabled component is not updated";

  // A component that removes itself during its update is not updated again and is freed.
  mover->setEnabled(true);
  mover->onUpdate = [owner] { owner->removeComponent("mover"); };
  // The component is removed from inside its own callback. This reference keeps it, and the
  // function being run, alive and lets the counters be read afterwards.
  RefPtr<CountingComponent> watch(mover);
  runFrames(2);
  EXPECT_EQ(watch->updates, 4);
  EXPECT_EQ(watch->removed, 1);
  EXPECT_EQ(watch->getOwner(), nullptr);
  EXPECT_EQ(owner->getComponent("mover"), nullptr);
}

}  // namespace
}  // namespace whisk::test
