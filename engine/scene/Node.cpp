/*
 * Builds and takes apart the scene graph, passes lifecycle events down it and draws it. The add
 * overloads meet in insertChild and removals in detachChild, so links, references, z-order and
 * enter or exit hooks are handled in those two places; the destructor alone cuts links without
 * hooks. The running flag ties the parts together: actions and timers given to a node off stage
 * start paused, and onEnter resumes them. Opacity and colour are pushed down the tree when set,
 * while transforms are marked dirty and worked out when next read. Changes of shape, order or
 * visibility bump a shared revision counter.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WeakNode.h"

namespace whisk {

uint64_t Node::sceneGraphRevision_ = 0;
// One counter serves all parents, so two children added at different moments can never tie. It
// starts at 1, which leaves 0 for a node that has not been added anywhere.
uint64_t Node::nextOrderOfArrival_ = 1;
const std::vector<Component*> Node::kNoComponents;
// Shared empty list that getChildren returns by reference for a node whose own list was never
// made, so callers can loop without a null test.
const std::vector<Node*> Node::kNoChildren;

struct Node::Extras {
  std::string name;
  // Stored and handed back as is; the node does not own it and does not free it.
  void* userData = nullptr;
  std::shared_ptr<NodeLifeline> lifeline;
  // Holds one reference per entry, taken in addComponent and given back in removeComponent.
  std::vector<Component*> components;
  std::function<void()> onEnter, onEnterTransitionDidFinish, onExitTransitionDidStart, onExit;
};

std::vector<Node*>& Node::childList() {
  if (!childList_) childList_ = std::make_unique<std::vector<Node*>>();
  return *childList_;
}

// Makes the block on first use and keeps it until the node dies. Code that merely reads should
// test extras_ instead, or a plain query would allocate.
Node::Extras& Node::extras() {
  if (!extras_) extras_ = std::make_unique<Extras>();
  return *extras_;
}

void Node::setOnEnterCallback(std::function<void()> callback) {
  // Clearing a call-back on a node without extras has nothing to clear, so the test avoids
  // allocating the block just to store an empty function. The three setters below do the same.
  if (callback || extras_) extras().onEnter = std::move(callback);
}

void Node::setOnEnterTransitionDidFinishCallback(std::function<void()> callback) {
  if (callback || extras_) extras().onEnterTransitionDidFinish = std::move(callback);
}

void Node::setOnExitTransitionDidStartCallback(std::function<void()> callback) {
  if (callback || extras_) extras().onExitTransitionDidStart = std::move(callback);
}

void Node::setOnExitCallback(std::function<void()> callback) {
  if (callback || extras_) extras().onExit = std::move(callback);
}

// The handles share this small object rather than the node, so it can outlive the node and still
// be asked whether the node exists. Later calls return the same object.
const std::shared_ptr<NodeLifeline>& Node::lifeline() {
  std::shared_ptr<NodeLifeline>& lifeline = extras().lifeline;
  if (!lifeline) {
    lifeline = std::make_shared<NodeLifeline>();
    lifeline->node = this;
  }
  return lifeline;
}

void Node::cutLifeline() {
  // Handles keep their shared object; its node pointer becomes null, which is how they learn of
  // the destruction.
  if (extras_ && extras_->lifeline) extras_->lifeline->node = nullptr;
}

namespace {
// Key of the one timer that updates a node's components. scheduleComponentUpdates registers it and
// removeComponent drops it, so both must use the same string.
const std::string kComponentUpdateKey = "whisk.components";
const std::string kNoName;
}

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() = default;

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

bool Node::init() { return true; }

// Children are released without exit hooks or cleanup. The services are told to forget this node
// at the end because they are keyed by its address and hold call-backs that captured it.
Node::~Node() {
  cutLifeline();  // weak handles see the node gone before anything else is torn down
  for (Node* child : getChildren()) {
    // A child may live on through another reference, so its parent pointer must be cleared before
    // it could point at freed memory.
    child->parent_ = nullptr;
    child->release();
  }
  // From here getChildren reports an empty list, so component hooks run by the next step cannot
  // reach children that were just released.
  childList_.reset();
  removeAllComponents();
  getActionManager()->removeAllActionsFromTarget(this);
  getScheduler()->unscheduleAllForTarget(this);
  getEventDispatcher()->removeEventListenersForTarget(this);
  bumpSceneGraphRevision();
}

// --- tree ------------------------------------------------------------------------------------------

template <typename Fn>
void Node::forEachChildSafely(Fn&& fn) {
  if (getChildren().empty()) return;
  // The snapshot retains its nodes, so a child removed by an earlier call stays valid memory until
  // the walk ends. With children A, B and C, if A's call removes B, the parent test skips B and
  // goes on to C. Children added meanwhile are not in the snapshot.
  std::vector<RefPtr<Node>> snapshot(getChildren().begin(), getChildren().end());
  for (const RefPtr<Node>& child : snapshot) {
    if (child->parent_ == this) fn(child.get());
  }
}

// Keeps the z-order the child was given while it had no parent; the null case passes through so
// that insertChild can log it.
void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
  insertChild(child, localZOrder, child ? child->tag_ : INVALID_TAG, "", false);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  insertChild(child, localZOrder, tag, "", false);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  insertChild(child, localZOrder, child ? child->tag_ : INVALID_TAG, name, true);
}

// Common end of the add overloads. A null child, one that already has a parent, or the node itself
// is logged and refused before anything changes. The order matters: the child is linked and its
// displayed values are set before onChildAdded, and that runs before the enter hooks.
void Node::insertChild(Node* child, int localZOrder, int tag, const std::string& name, bool setName) {
  if (!child) {
    log("Node::addChild: the child is null");
    return;
  }
  if (child->parent_) {
    log("Node::addChild: the child already has a parent");
    return;
  }
  if (child == this) {
    log("Node::addChild: a node cannot be its own child");
    return;
  }
  // The parent's own reference, given back in detachChild or the destructor.
  child->retain();
  std::vector<Node*>& children = childList();
  // A child added at or above the last one's z-order keeps a sorted list sorted (it arrives last): a
  // screen built back to front, or a big scene of equal z, needs no sort before its first frame.
  if (!children.empty() && children.back()->localZOrder_ > localZOrder) childrenNeedSort_ = true;
  children.push_back(child);
  child->parent_ = this;
  child->tag_ = tag;
  // Done only for the overload that takes a name; the others leave the child's existing name
  // alone.
  if (setName) child->setName(name);
  child->localZOrder_ = localZOrder;
  child->orderOfArrival_ = nextOrderOfArrival_++;
  child->markTransformDirty();
  bumpSceneGraphRevision();

  if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
  if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
  onChildAdded(child);

  if (running_) {
    child->onEnter();
    // The child may have been removed by its own enter hook.
    if (child->parent_ == this && transitionFinished_) child->onEnterTransitionDidFinish();
  }
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) {
    log("Node::removeChild: the child is null");
    return;
  }
  auto it = std::find(getChildren().begin(), getChildren().end(), child);
  if (it == getChildren().end()) {
    log("Node::removeChild: the node is not a child of this node");
    return;
  }
  detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
  // It also keeps the child alive past the release below, until this method returns.
  RefPtr<Node> keep(child);  // exit hooks may drop the last other reference
  if (running_) {
    // The exit hooks and cleanup run while the child is still linked, so they can use getParent
    // and getScene.
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // A hook may already have removed the child; detach it only if it is still ours.
  if (child->parent_ != this) return;
  // The position is looked up again here because the hooks may have changed the list. Erasing
  // keeps the order of the rest, so a sorted list stays sorted.
  childList().erase(std::find(childList().begin(), childList().end(), child));
  child->parent_ = nullptr;
  child->release();
  bumpSceneGraphRevision();
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) {
    removeChild(child, cleanup);
  } else {
    log("Node::removeChildByTag: no child with tag %d", tag);
  }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* child = getChildByName(name)) {
    removeChild(child, cleanup);
  } else {
    log("Node::removeChildByName: no child named '%s'", name.c_str());
  }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Goes through the virtual removeChild for each child, so a subclass that overrides it sees
  // these removals too.
  forEachChildSafely([&](Node* child) { removeChild(child, cleanup); });
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  // The parent may hold the last reference, so a caller must not touch the node afterwards unless
  // it retained it. Without a parent nothing happens.
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->parent_ != this) {
    log("Node::reorderChild: the node is not a child of this node");
    return;
  }
  // A reordered child goes behind its new z-order peers, as if it had just been added.
  child->orderOfArrival_ = nextOrderOfArrival_++;
  child->localZOrder_ = localZOrder;
  childrenNeedSort_ = true;
  bumpSceneGraphRevision();
}

void Node::setLocalZOrder(int z) {
  if (parent_) {
    parent_->reorderChild(this, z);
  } else {
    // Kept for later: addChild without a z-order uses this value.
    localZOrder_ = z;
  }
}

void Node::sortAllChildren() {
  if (!childrenNeedSort_) return;
  // Arrival numbers differ between siblings, so the order is fully determined. For example (z,
  // arrival) pairs (0, 7), (-1, 9), (0, 4) become (-1, 9), (0, 4), (0, 7).
  std::stable_sort(childList().begin(), childList().end(), [](const Node* a, const Node* b) {
    if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenNeedSort_ = false;
}

// When several children share a tag, the first in the current list order wins, and a later sort
// can change which one that is.
Node* Node::getChildByTag(int tag) const {
  for (Node* child : getChildren()) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : getChildren()) {
    if (child->getName() == name) return child;
  }
  return nullptr;
}

Node* Node::seekByName(const std::string& name) {
  if (getName() == name) return this;
  for (Node* child : getChildren()) {
    if (Node* found = child->seekByName(name)) return found;
  }
  return nullptr;
}

Scene* Node::getScene() const {
  const Node* node = this;
  while (node->parent_) node = node->parent_;
  // The root of the tree is a Scene only when the tree hangs under one; for a detached subtree the
  // cast gives null.
  return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// --- identity --------------------------------------------------------------------------------------

void Node::setName(const std::string& name) {
  // Naming a node with an empty string must not cost it an extras block.
  if (name.empty() && !extras_) return;  // no name is what a node without extras has
  extras().name = name;
}

const std::string& Node::getName() const { return extras_ ? extras_->name : kNoName; }

void Node::setUserData(void* data) {
  if (!data && !extras_) return;
  extras().userData = data;
}

void* Node::getUserData() const { return extras_ ? extras_->userData : nullptr; }

// --- geometry --------------------------------------------------------------------------------------

void Node::markTransformDirty() { transformDirty_ = true; }

// Worked out once from the parent's size at the time of the call: fraction (0.5, 0.25) in a 200 by
// 100 parent gives (100, 25). It does not follow later size changes, and without a parent it gives
// (0, 0).
void Node::setNormalizedPosition(const Vec2& fraction) {
  Size parentSize = parent_ ? parent_->contentSize_ : Size();
  setPosition({fraction.x * parentSize.width, fraction.y * parentSize.height});
}

void Node::setAnchorPoint(const Vec2& anchor) {
  anchorPoint_ = anchor;
  markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchorPointForPosition_ = ignore;
  markTransformDirty();
}

void Node::setContentSize(const Size& size) {
  contentSize_ = size;
  // The anchor is a fraction of the size, so a new size moves the anchor in points and with it the
  // translation.
  markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
void Node::setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

float Node::getScale() const {
  WHISK_ASSERT(scaleX_ == scaleY_, "Node::getScale: x and y scales differ, use getScaleX/getScaleY");
  return scaleX_;
}

void Node::setRotationSkewX(float degrees) {
  // setRotation writes rotationX_ alone and leaves rotationY_ stale, so the y rotation in force
  // must be saved before x changes. After setRotation(30), setting the x skew to 10 gives x 10 and
  // y 30.
  rotationY_ = getRotationSkewY();
  rotationX_ = degrees;
  // Equal angles are an ordinary rotation, so the flag drops and the transform takes its cheaper
  // path again.
  rotationSkewed_ = rotationX_ != rotationY_;
  markTransformDirty();
}

void Node::setRotationSkewY(float degrees) {
  rotationY_ = degrees;
  rotationSkewed_ = rotationX_ != rotationY_;
  markTransformDirty();
}

void Node::setSkewX(float degrees) {
  skewX_ = degrees;
  skewed_ = skewX_ != 0 || skewY_ != 0;
  markTransformDirty();
}

void Node::setSkewY(float degrees) {
  skewY_ = degrees;
  skewed_ = skewX_ != 0 || skewY_ != 0;
  markTransformDirty();
}

void Node::setVisible(bool visible) {
  // An unchanged value returns early, so the revision is not bumped and caches that depend on it
  // stay valid.
  if (visible_ == visible) return;
  visible_ = visible;
  bumpSceneGraphRevision();
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- transforms ------------------------------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const {
  // The cached matrix depends on this node alone. Moving a parent does not make it stale, which is
  // why setters need not mark the children dirty.
  if (!transformDirty_) return transform_;
  // p' = position + Rotate(Scale(Skew(p - anchor))); the rotations turn each axis clockwise.
  // One sine and cosine when the node turns as a whole (the usual case): it is most of a moving node's cost.
  float rx = degreesToRadians(rotationX_);
  float cosX = std::cos(rx), sinX = std::sin(rx);
  // axisX and axisY are where one unit along the node's x and y lands in the parent's space; they
  // become the matrix columns.
  Vec2 axisX = Vec2(cosX, -sinX) * scaleX_;
  Vec2 axisY = Vec2(sinX, cosX) * scaleY_;
  if (rotationSkewed_ || skewed_) {  // the editor's rotation skew or a skew (the setters keep the flags)
    float cosY = cosX, sinY = sinX;
    if (rotationSkewed_) {
      float ry = degreesToRadians(rotationY_);
      cosY = std::cos(ry);
      sinY = std::sin(ry);
    }
    // Rebuilt because the y axis may turn by its own angle; with a skew alone it comes out the
    // same as above.
    axisY = Vec2(sinY, cosY) * scaleY_;
    if (skewed_) {
      float tanX = std::tan(degreesToRadians(skewX_)), tanY = std::tan(degreesToRadians(skewY_));
      // Both results need the unskewed axes, so they go into temporaries before either axis is
      // overwritten.
      Vec2 skewedX = axisX + axisY * tanY;
      Vec2 skewedY = axisX * tanX + axisY;
      axisX = skewedX;
      axisY = skewedY;
    }
  }
  Vec2 anchor = getAnchorPointInPoints();
  // When the anchor is ignored, adding it here cancels the subtraction below for an unscaled,
  // unturned node, so its corner lands on the position. Scale and rotation still pivot on the
  // anchor.
  Vec2 origin = position_ + (ignoreAnchorPointForPosition_ ? anchor : Vec2());
  transform_.a = axisX.x;
  transform_.b = axisX.y;
  transform_.c = axisY.x;
  transform_.d = axisY.y;
  // Chosen so that the anchor lands on origin. Size 100 by 50, anchor (0.5, 0.5), scale 2 and
  // position (200, 100) give an anchor of (50, 25) and a translation of (100, 50).
  transform_.tx = origin.x - (axisX.x * anchor.x + axisY.x * anchor.y);
  transform_.ty = origin.y - (axisX.y * anchor.x + axisY.y * anchor.y);
  transformDirty_ = false;
  return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform transform = getNodeToParentTransform();
  // Goes from the inside out: the node's own transform applies first, then each ancestor's up to
  // the root. Nothing is cached here, so the cost grows with depth.
  for (const Node* p = parent_; p; p = p->parent_) transform = transform.concat(p->getNodeToParentTransform());
  return transform;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  // With size 100 by 50 and a centred anchor, the node point (60, 25) becomes (10, 0).
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  // The anchor is added in node space, before the transform, so it is scaled and turned with the
  // point.
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
  return convertToNodeSpaceAR(touch->getLocation());
}

// --- opacity and colour ----------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
  realOpacity_ = opacity;
  refreshDisplayedOpacity();
}

void Node::refreshDisplayedOpacity() {
  // A parent that does not cascade counts as fully opaque.
  uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
  updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  // The product is computed as int, so it cannot overflow a byte before the division, which rounds
  // down: 128 under a parent at 128 shows as 64.
  displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
  if (cascadeOpacity_) {
    for (Node* child : getChildren()) child->updateDisplayedOpacity(displayedOpacity_);
  }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  if (cascadeOpacity_ == enabled) return;
  cascadeOpacity_ = enabled;
  if (enabled) {
    refreshDisplayedOpacity();
  } else {
    // Passing 255 takes this node's share out of the children, which return to their own opacity.
    // This node's own displayed value does not change.
    for (Node* child : getChildren()) child->updateDisplayedOpacity(255);
  }
}

void Node::setColor(const Color3B& color) {
  realColor_ = color;
  refreshDisplayedColor();
}

void Node::refreshDisplayedColor() {
  Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
  updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
  // Each channel is scaled on its own as opacity is, so white leaves a colour unchanged and black
  // turns it black.
  displayedColor_ = {static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                     static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                     static_cast<uint8_t>(realColor_.b * parentColor.b / 255)};
  if (cascadeColor_) {
    for (Node* child : getChildren()) child->updateDisplayedColor(displayedColor_);
  }
}

void Node::setCascadeColorEnabled(bool enabled) {
  if (cascadeColor_ == enabled) return;
  cascadeColor_ = enabled;
  if (enabled) {
    refreshDisplayedColor();
  } else {
    for (Node* child : getChildren()) child->updateDisplayedColor(Color3B::WHITE);
  }
}

// --- lifecycle -------------------------------------------------------------------------------------

void Node::onEnter() {
  // Reset before the children enter, so a child added by an enter hook is not told that the
  // transition has finished.
  transitionFinished_ = false;
  exitStarted_ = false;
  // Set before the walk: a child added by a hook is missing from the snapshot, and insertChild
  // enters it because this flag is already true.
  running_ = true;
  forEachChildSafely([](Node* child) { child->onEnter(); });
  // Starts the actions, timers and listeners that were held paused while the node was off stage;
  // children have already resumed their own.
  resume();
  for (Component* component : std::vector<Component*>(getComponents())) component->onEnter();
  bumpSceneGraphRevision();
  if (extras_ && extras_->onEnter) extras_->onEnter();
}

void Node::onEnterTransitionDidFinish() {
  transitionFinished_ = true;
  forEachChildSafely([](Node* child) {
    if (child->running_) child->onEnterTransitionDidFinish();
  });
  if (extras_ && extras_->onEnterTransitionDidFinish) extras_->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  // Set on each node of the subtree as the walk descends, and kept until the next onEnter or an
  // explicit markLeavingStage(false).
  exitStarted_ = true;
  forEachChildSafely([](Node* child) { child->onExitTransitionDidStart(); });
  if (extras_ && extras_->onExitTransitionDidStart) extras_->onExitTransitionDidStart();
}

void Node::onExit() {
  // Pausing comes first, so this node's timers, actions and listeners are held before any child or
  // component exit hook runs.
  pause();
  // Cleared before the walk, so a child added by an exit hook is attached without being entered.
  running_ = false;
  forEachChildSafely([](Node* child) {
    if (child->running_) child->onExit();
  });
  for (Component* component : std::vector<Component*>(getComponents())) component->onExit();
  bumpSceneGraphRevision();
  if (extras_ && extras_->onExit) extras_->onExit();
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  forEachChildSafely([](Node* child) { child->cleanup(); });
}

// --- actions ---------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) {
    log("Node::runAction: the action is null");
    return nullptr;
  }
  // The last argument asks for a paused start when the node is off stage; resume in onEnter sets
  // it going.
  getActionManager()->addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
  return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ------------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
  // The call-back captures a bare pointer to this node, which holds because the destructor
  // unschedules whatever is keyed by it.
  getScheduler()->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::update(float /*dt*/) {}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
  schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
  // A repeat count of 0 means no calls after the first, so the call-back runs once when the delay
  // is over.
  schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() {
  getScheduler()->unscheduleAllForTarget(this);
  // The scheduler has just dropped the component timer too. Unless the flag is cleared,
  // scheduleComponentUpdates would return early and attached components would stop being updated.
  componentsUpdateScheduled_ = false;
  if (!getComponents().empty()) scheduleComponentUpdates();
}

void Node::pause() {
  getScheduler()->pauseTarget(this);
  getActionManager()->pauseTarget(this);
  getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
  getScheduler()->resumeTarget(this);
  getActionManager()->resumeTarget(this);
  getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- components ------------------------------------------------------------------------------------

bool Node::addComponent(Component* component) {
  if (!component) {
    log("Node::addComponent: the component is null");
    return false;
  }
  if (component->getOwner()) {
    log("Node::addComponent: component '%s' already has an owner", component->getName().c_str());
    return false;
  }
  // Names are checked at attach time, so getComponent and removal by name have one match as long
  // as names are not changed afterwards.
  if (getComponent(component->getName())) {
    log("Node::addComponent: a component named '%s' is already attached", component->getName().c_str());
    return false;
  }
  component->retain();
  extras().components.push_back(component);
  component->setOwner(this);
  component->onAdd();
  if (running_ && component->getOwner() == this) component->onEnter();
  scheduleComponentUpdates();
  return true;
}

void Node::scheduleComponentUpdates() {
  // One timer serves all components of the node, so adding a second one registers nothing new.
  if (componentsUpdateScheduled_) return;
  componentsUpdateScheduled_ = true;
  schedule(
      [this](float dt) {
        // Components may be added or removed by another component's update, so the walk goes over a
        // retained snapshot. It runs every frame: a node's few components are copied into a buffer on the
        // stack, so the frame allocates nothing (only a node with more than 8 takes the heap).
        constexpr size_t kInline = 8;
        std::array<Component*, kInline> inlineSnapshot;
        std::vector<Component*> heapSnapshot;
        const std::vector<Component*>& components = getComponents();
        const size_t count = components.size();
        Component** snapshot = inlineSnapshot.data();
        if (count > kInline) {
          heapSnapshot.resize(count);
          snapshot = heapSnapshot.data();
        }
        std::copy(components.begin(), components.end(), snapshot);
        // The whole snapshot is retained before the first update, because that update may remove a
        // component further along.
        for (size_t i = 0; i < count; ++i) snapshot[i]->retain();
        for (size_t i = 0; i < count; ++i) {
          Component* component = snapshot[i];
          // Skips components that an earlier update in this frame detached, and disabled ones. One
          // added during the walk waits for the next frame.
          if (component->getOwner() == this && component->isEnabled()) component->update(dt);
        }
        for (size_t i = 0; i < count; ++i) snapshot[i]->release();
      },
      0.0f, Scheduler::REPEAT_FOREVER, 0.0f, kComponentUpdateKey);
}

const std::vector<Component*>& Node::getComponents() const {
  return extras_ ? extras_->components : kNoComponents;
}

Component* Node::getComponent(const std::string& name) const {
  for (Component* component : getComponents()) {
    if (component->getName() == name) return component;
  }
  return nullptr;
}

bool Node::removeComponent(const std::string& name) {
  Component* component = getComponent(name);
  if (!component) return false;
  return removeComponent(component);
}

bool Node::removeComponent(Component* component) {
  if (!extras_) return false;
  std::vector<Component*>& components = extras_->components;
  auto it = std::find(components.begin(), components.end(), component);
  if (it == components.end()) return false;
  // Taken off the list before its hooks run, so a hook that asks to remove it again finds nothing
  // and gets false. The owner is cleared after the hooks, so they can still reach the node.
  components.erase(it);
  if (running_) component->onExit();
  component->onRemove();
  component->setOwner(nullptr);
  component->release();
  // The timer goes with the last component, and clearing the flag lets a later addComponent
  // register it again.
  if (components.empty() && componentsUpdateScheduled_) {
    componentsUpdateScheduled_ = false;
    getScheduler()->unschedule(kComponentUpdateKey, this);
  }
  return true;
}

void Node::removeAllComponents() {
  while (!getComponents().empty()) removeComponent(getComponents().back());
}

// --- drawing ---------------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform) {
  // Hides the whole subtree, since the children are reached only from here.
  if (!visible_) return;
  const AffineTransform worldTransform = getNodeToParentTransform().concat(parentTransform);
  if (!childList_ || childList_->empty()) {  // most nodes of a big scene: no sort, no walk
    draw(renderer, worldTransform);
    return;
  }
  sortAllChildren();
  const std::vector<Node*>& children = *childList_;
  size_t i = 0;
  // The sort above put negative z-orders first, so one index splits the list. Children at -1, 0
  // and 2 give: the first child, this node, then the other two. A z-order of 0 therefore draws
  // over its parent.
  for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) children[i]->visit(renderer, worldTransform);
  draw(renderer, worldTransform);
  for (; i < children.size(); ++i) children[i]->visit(renderer, worldTransform);
}

void Node::draw(Renderer* /*renderer*/, const AffineTransform& /*worldTransform*/) {}

}  // namespace whisk
