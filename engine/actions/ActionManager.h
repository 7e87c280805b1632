// ActionManager: runs every action of every node, once per frame, before the nodes' own updates.
//
// Targets are kept in the order they first got an action; each target's actions run in the order they
// were added. A target is retained while it has actions, so a node released by everything else lives
// until its actions end (remove it with cleanup to stop them). Call-backs of running actions may add,
// stop or remove any action or node, their own included: the manager defers structural changes until
// the frame's walk is over, and never steps an action after it was removed.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace whisk {

class Action;
class Node;

class ActionManager : public Ref {
 public:
  ActionManager();
  ~ActionManager() override;

  // Starts the action on the target at once; it is stepped from the next update on.
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, const Node* target);
  void removeAllActionsByTag(int tag, const Node* target);
  void removeAllActionsFromTarget(const Node* target);
  void removeAllActions();

  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  size_t getNumberOfRunningActions() const;

  void pauseTarget(const Node* target);
  void resumeTarget(const Node* target);
  bool isTargetPaused(const Node* target) const;

  void update(float dt);

 private:
  struct Element {
    RefPtr<Node> target;
    std::vector<RefPtr<Action>> actions;  // null slots are removed actions awaiting compaction
    bool paused = false;
    bool dirty = false;  // listed in dirty_: has null slots to compact
    size_t liveActions = 0;
  };

  Element* find(const Node* target) const;
  // Stops and clears one slot; never compacts, so callers may keep walking the element's list.
  void removeAt(Element& element, size_t index);
  void compactIfIdle();
  void compact();
  void sweepShells();

  std::vector<std::unique_ptr<Element>> elements_;
  std::unordered_map<const Node*, Element*> byTarget_;
  // Walks in progress (the frame's update, removals): the lists are compacted only when the last ends,
  // because stopping or releasing an action can run destructors that re-enter the manager.
  struct WalkGuard {
    explicit WalkGuard(ActionManager& m) : manager(m) { ++manager.walks_; }
    ~WalkGuard();
    ActionManager& manager;
  };
  int walks_ = 0;
  std::vector<Element*> dirty_;  // elements with removed actions awaiting compaction
  size_t shells_ = 0;            // elements emptied of actions and target, awaiting the sweep
};

}  // namespace whisk
