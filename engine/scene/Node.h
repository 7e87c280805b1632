// Node: the element of the scene graph. Everything on screen is a node or a subclass.
//
// A node has a transform (position, anchor, size, scale, rotation, skew), a local z-order among its
// siblings (ties keep insertion order), a name and tag, visibility, opacity and colour (optionally
// cascading to children), children it retains, components, and a lifecycle driven by the director:
// enter → entry transition finished → exit transition started → exit, then cleanup when removed for good.
// Actions, timers and input listeners are owned by the engine's services (ActionManager, Scheduler,
// EventDispatcher); a node is their key, and cleanup or destruction drops everything keyed by it.
// Drawing: visit() walks the tree in drawing order and calls draw(); the base draws nothing.
// Tree changes from call-backs are safe: lifecycle walks copy the child list they iterate.
// Layout: what the frame's walk reads (tree, transform, colour, flags) is kept together at the front;
// what few nodes use (name, user data, weak handles' lifeline, components, lifecycle call-backs) lives
// behind one pointer, made on first use: a scene of many sprites stays small to walk.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace whisk {

class Action;
class ActionManager;
class Component;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;
struct NodeLifeline;

class Node : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  static Node* create();
  Node();
  ~Node() override;
  virtual bool init();

  // --- tree ---------------------------------------------------------------------------------------
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  virtual void reorderChild(Node* child, int localZOrder);
  // Sorts children by local z-order, ties in insertion order. Done lazily before visits and dispatches.
  void sortAllChildren();

  Node* getParent() const { return parent_; }
  const std::vector<Node*>& getChildren() const { return childList_ ? *childList_ : kNoChildren; }
  size_t getChildrenCount() const { return getChildren().size(); }
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  // Depth-first search by name: this node first, then each child's subtree in child order.
  Node* seekByName(const std::string& name);
  // The scene this node is in, or null.
  Scene* getScene() const;

  // --- identity -----------------------------------------------------------------------------------
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(const std::string& name);
  const std::string& getName() const;
  void setUserData(void* data);
  void* getUserData() const;

  // --- geometry -----------------------------------------------------------------------------------
  // Not virtual, and written here: a moving node's setters are called for every node every frame, and
  // a virtual call would first load the node's virtual table (a cache miss in a large scene).
  void setPosition(const Vec2& position) {
    position_ = position;
    transformDirty_ = true;
  }
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  // Position given as fractions of the parent's content size.
  void setNormalizedPosition(const Vec2& fraction);

  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchorPoint_; }
  Vec2 getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
  }
  // When set, the position names the node's bottom-left corner instead of its anchor point.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }

  virtual void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  float getScale() const;  // scale x; asserts in debug builds when x and y differ
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  // Degrees, clockwise (the editor's convention).
  void setRotation(float degrees) {
    // Stores only: a load here (of the skew, say) would wait on the node's memory, a miss a frame in a
    // scene larger than the cache.
    rotationX_ = degrees;
    rotationSkewed_ = false;
    transformDirty_ = true;
  }
  float getRotation() const { return rotationX_; }
  // Separate rotations of the x and y axes: the editor's rotation skew.
  void setRotationSkewX(float degrees);
  void setRotationSkewY(float degrees);
  float getRotationSkewX() const { return rotationX_; }
  float getRotationSkewY() const { return rotationSkewed_ ? rotationY_ : rotationX_; }
  virtual void setSkewX(float degrees);
  virtual void setSkewY(float degrees);
  float getSkewX() const { return skewX_; }
  float getSkewY() const { return skewY_; }

  virtual void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZOrder_; }

  virtual void setVisible(bool visible);
  bool isVisible() const { return visible_; }

  // The node's rectangle (0, 0, width, height) in its parent's space.
  Rect getBoundingBox() const;

  // --- transforms ---------------------------------------------------------------------------------
  const AffineTransform& getNodeToParentTransform() const;
  AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // The same, measured from the anchor point instead of the bottom-left corner.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

  // --- opacity and colour -------------------------------------------------------------------------
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return realOpacity_; }
  uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return realColor_; }
  const Color3B& getDisplayedColor() const { return displayedColor_; }
  void setCascadeOpacityEnabled(bool enabled);
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool enabled);
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  // Called by the parent when its displayed values change.
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual void updateDisplayedColor(const Color3B& parentColor);

  // --- lifecycle ----------------------------------------------------------------------------------
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops actions and timers of this node and its subtree; called when removed with cleanup.
  virtual void cleanup();
  bool isRunning() const { return running_; }
  // Running, and neither this node nor an ancestor (its scene) has started to leave: the test every
  // delayed call-back makes through WeakNode::onStage / whileOnStage (engine/scene/WeakNode.h).
  bool isOnStage() const;
  // Marks the node as on its way out, as the start of its exit transition does, without calling any
  // hook: the director marks the scene on stage the moment a change away from it is asked for, and
  // clears the mark when a later request in the same frame keeps it on stage after all.
  void markLeavingStage(bool leaving = true) { exitStarted_ = leaving; }
  // The lifeline weak handles share; made on first use, cleared when the node is destroyed.
  const std::shared_ptr<NodeLifeline>& lifeline();

  // Optional call-backs run after the hooks of the same name (handy for nodes that are not subclassed);
  // nullptr clears one. A call-back may clear or replace its own while it runs, as with a std::function
  // it then must touch nothing it captured. Kept with the node's extras: most nodes set none.
  void setOnEnterCallback(std::function<void()> callback);
  void setOnEnterTransitionDidFinishCallback(std::function<void()> callback);
  void setOnExitTransitionDidStartCallback(std::function<void()> callback);
  void setOnExitCallback(std::function<void()> callback);

  // --- actions ------------------------------------------------------------------------------------
  // Runs the action on this node; returns it. Actions of a node that is not running wait paused.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // --- scheduling ---------------------------------------------------------------------------------
  // Calls update(dt) every frame; lower priorities run first.
  void scheduleUpdate() { scheduleUpdateWithPriority(0); }
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  virtual void update(float dt);
  // A timer keyed by `key`: first call after `delay`, then every `interval`, `repeat` more times.
  void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                const std::string& key);
  void schedule(std::function<void(float)> callback, float interval, const std::string& key);
  void schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, key);
  }
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();
  // Pauses or resumes this node's actions, timers and input listeners (not its children's).
  virtual void pause();
  virtual void resume();

  // --- components ---------------------------------------------------------------------------------
  // At most one component per name; adding a second with the same name fails and returns false.
  bool addComponent(Component* component);
  Component* getComponent(const std::string& name) const;
  bool removeComponent(const std::string& name);
  bool removeComponent(Component* component);
  void removeAllComponents();
  const std::vector<Component*>& getComponents() const;

  // --- drawing ------------------------------------------------------------------------------------
  // Walks the subtree in drawing order (children with negative z, this node, the others).
  virtual void visit(Renderer* renderer, const AffineTransform& parentTransform);
  virtual void draw(Renderer* renderer, const AffineTransform& worldTransform);

  // --- services -----------------------------------------------------------------------------------
  // The director's, which live as long as the process.
  Scheduler* getScheduler() const;
  ActionManager* getActionManager() const;
  EventDispatcher* getEventDispatcher() const;

  // Bumped by every change of any tree's shape or order; the dispatcher caches drawing order by it.
  static uint64_t sceneGraphRevision() { return sceneGraphRevision_; }
  // The order of insertion among siblings, used to keep z-order ties stable.
  uint64_t getOrderOfArrival() const { return orderOfArrival_; }

 protected:
  void markTransformDirty();
  virtual void onChildAdded(Node* /*child*/) {}
  static void bumpSceneGraphRevision() { ++sceneGraphRevision_; }

 private:
  void insertChild(Node* child, int localZOrder, int tag, const std::string& name, bool setName);
  void detachChild(Node* child, bool cleanup);
  void refreshDisplayedOpacity();
  void refreshDisplayedColor();
  // Calls `fn` for each child present when the walk began that is still a child when its turn comes.
  template <typename Fn>
  void forEachChildSafely(Fn&& fn);
  void scheduleComponentUpdates();

  // --- what the frame's walk reads, together at the front -----------------------------------------
  // The first cache line holds what a moving node's setters write and its transform is made from, the
  // second the rest of the transform and its result, the tree and the colours. What setPosition and
  // setRotation write is the 16 bytes from the node's 16th: a block of 16 in memory as the heap aligns
  // objects, so never split across two cache lines (a moving node's setters fetch one line, not two).
  bool visible_ = true;
  bool childrenNeedSort_ = false;
  bool ignoreAnchorPointForPosition_ = false;
  bool cascadeOpacity_ = false;
  Vec2 position_;
  float rotationX_ = 0;
  mutable bool transformDirty_ = true;
  // Neither: the transform's common, cheaper case, a turn of the whole node. Kept by the setters.
  bool rotationSkewed_ = false;  // rotation Y differs from rotation X (which setRotation clears)
  bool skewed_ = false;          // a skew on either axis (the skews themselves are in the second line)
  bool cascadeColor_ = false;
  float rotationY_ = 0;  // read only while rotationSkewed_
  float scaleX_ = 1, scaleY_ = 1;
  bool running_ = false;
  bool transitionFinished_ = false;
  bool exitStarted_ = false;  // from the exit transition's start until the next enter
  bool componentsUpdateScheduled_ = false;
  Vec2 anchorPoint_;
  Size contentSize_;

  float skewX_ = 0, skewY_ = 0;
  int localZOrder_ = 0;
  int tag_ = INVALID_TAG;
  mutable AffineTransform transform_;

  Node* parent_ = nullptr;
  std::unique_ptr<std::vector<Node*>> childList_;  // made with the first child: most nodes have none
  std::vector<Node*>& childList();
  static const std::vector<Node*> kNoChildren;
  uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
  Color3B realColor_, displayedColor_;
  uint64_t orderOfArrival_ = 0;
  void cutLifeline();

  // What few nodes use: the name, user data, the weak handles' lifeline, the components (retained) and
  // the lifecycle call-backs.
  struct Extras;
  Extras& extras();
  std::unique_ptr<Extras> extras_;
  static const std::vector<Component*> kNoComponents;

  static uint64_t sceneGraphRevision_;
  static uint64_t nextOrderOfArrival_;

};

}  // namespace whisk
