#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace whisk {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() = default;

ActionManager::Element* ActionManager::find(const Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    log("ActionManager::addAction: the action or the target is null");
    return;
  }
  Element* element = find(target);
  if (!element) {
    auto created = std::make_unique<Element>();
    created->target = target;
    created->paused = paused;
    element = created.get();
    byTarget_[target] = element;
    elements_.push_back(std::move(created));
  }
  if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
    log("ActionManager::addAction: the action already runs on this target");
    return;
  }
  element->actions.emplace_back(action);
  ++element->liveActions;
  action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, size_t index) {
  RefPtr<Action> action = std::move(element.actions[index]);
  element.actions[index] = nullptr;
  --element.liveActions;
  if (!element.dirty) {
    element.dirty = true;
    dirty_.push_back(&element);
  }
  action->stop();
}

ActionManager::WalkGuard::~WalkGuard() {
  --manager.walks_;
  manager.compactIfIdle();
}

void ActionManager::compactIfIdle() {
  // Outside any walk the lists are tidied at once; inside one, the outermost walk does it at the end.
  if (walks_ == 0 && !dirty_.empty()) compact();
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  WalkGuard walk(*this);
  Node* target = action->getOriginalTarget();
  Element* element = find(target);
  if (!element) return;  // already finished or never run: nothing to stop
  for (size_t i = 0; i < element->actions.size(); ++i) {
    if (element->actions[i] == action) {
      removeAt(*element, i);
      return;
    }
  }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
  WalkGuard walk(*this);
  Element* element = find(target);
  if (!element) return;
  for (size_t i = 0; i < element->actions.size(); ++i) {
    if (element->actions[i] && element->actions[i]->getTag() == tag) {
      removeAt(*element, i);
      return;
    }
  }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
  WalkGuard walk(*this);
  Element* element = find(target);
  if (!element) return;
  for (size_t i = 0; i < element->actions.size(); ++i) {
    if (element->actions[i] && element->actions[i]->getTag() == tag) removeAt(*element, i);
  }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
  WalkGuard walk(*this);
  Element* element = find(target);
  if (!element) return;
  for (size_t i = 0; i < element->actions.size(); ++i) {
    if (element->actions[i]) removeAt(*element, i);
  }
}

void ActionManager::removeAllActions() {
  WalkGuard walk(*this);  // no target is released before every one of them has been stopped
  std::vector<const Node*> targets;
  for (const auto& element : elements_) {
    if (element->target) targets.push_back(element->target.get());
  }
  for (const Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Element* element = find(target);
  if (!element) return nullptr;
  for (const RefPtr<Action>& action : element->actions) {
    if (action && action->getTag() == tag) return action.get();
  }
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Element* element = find(target);
  return element ? element->liveActions : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
  size_t count = 0;
  for (const auto& element : elements_) count += element->liveActions;
  return count;
}

void ActionManager::pauseTarget(const Node* target) {
  if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
  if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  Element* element = find(target);
  return element && element->paused;
}

void ActionManager::update(float dt) {
  if (walks_ == 0) sweepShells();
  WalkGuard walk(*this);
  // Targets that get their first action during the walk start next frame; actions added to a
  // target already walked this frame also wait, those added further along run at once.
  const size_t count = elements_.size();
  for (size_t e = 0; e < count; ++e) {
    Element& element = *elements_[e];
    if (!element.target) continue;  // an emptied shell, only left here when update is re-entered
    for (size_t i = 0; i < element.actions.size(); ++i) {
      if (element.paused) break;  // a call-back may pause the target mid-walk
      Action* action = element.actions[i].get();
      if (!action) continue;
      RefPtr<Action> keep(action);
      action->step(dt);
      // The step may have removed the action (stopping it) or finished it.
      if (element.actions[i] == action && action->isDone()) removeAt(element, i);
    }
  }
}

void ActionManager::compact() {
  // Only the elements that lost actions are tidied, so removing many nodes one by one stays linear.
  // An element left without actions lets go of its target and stays behind as an empty shell that the
  // next update sweeps out in one pass. Releasing a target can destroy it, and its destructor calls back
  // into the manager, so the targets are released only once the lists are consistent again.
  std::vector<Element*> dirty;
  dirty.swap(dirty_);
  std::vector<RefPtr<Node>> released;
  for (Element* element : dirty) {
    element->dirty = false;
    auto& actions = element->actions;
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    if (actions.empty() && element->target) {
      byTarget_.erase(element->target.get());
      released.push_back(std::move(element->target));
      element->target = nullptr;
      ++shells_;
    }
  }
  released.clear();
}

void ActionManager::sweepShells() {
  if (shells_ == 0) return;
  shells_ = 0;
  elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                 [](const std::unique_ptr<Element>& element) { return !element->target; }),
                  elements_.end());
}

}  // namespace whisk
