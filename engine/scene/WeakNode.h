// WeakNode: a non-owning handle to a node that knows when the node is gone or has left the stage.
//
// A delayed call, an action's call-back or a listener that touches a screen's nodes outlives nothing it
// should not: it holds a WeakNode (or is wrapped by whileOnStage) instead of a raw pointer or a RefPtr.
// get() is null once the node has been destroyed (the node clears the shared lifeline in its
// destructor); onStage() is also null while the node is not running or while the scene it is in is
// being left (its exit transition has started), so a screen on its way out starts nothing new — no
// scene change, no sound, no second pour — while its picture still slides or fades away.
// The node is never retained: a handle does not keep a screen alive.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/Node.h"

namespace whisk {

// What a node shares with its weak handles; the node clears `node` in its destructor.
struct NodeLifeline {
  Node* node = nullptr;
};

template <typename T = Node>
class WeakNode {
 public:
  WeakNode() = default;
  WeakNode(T* node) : lifeline_(node ? node->lifeline() : nullptr) {}
  template <typename U>
  WeakNode(const WeakNode<U>& other) : WeakNode(static_cast<T*>(other.get())) {}

  // The node, or null once it has been destroyed.
  T* get() const { return lifeline_ && lifeline_->node ? static_cast<T*>(lifeline_->node) : nullptr; }
  // The node while it is alive, running and not in a scene that is being left; else null.
  T* onStage() const {
    T* node = get();
    return node && node->isOnStage() ? node : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  void reset() { lifeline_.reset(); }

 private:
  std::shared_ptr<const NodeLifeline> lifeline_;
};

// Wraps a call-back so that it runs only while `node` is on stage (see WeakNode::onStage); the node is not
// retained. Use it for every delayed call, action call-back and listener that touches a screen's nodes.
template <typename F>
std::function<void()> whileOnStage(Node* node, F&& callback) {
  return [weak = WeakNode<>(node), call = std::forward<F>(callback)]() mutable {
    if (weak.onStage()) call();
  };
}

// The same for call-backs that take arguments: a timer's dt (whileOnStageWith<float>), a CallFuncN's node
// (whileOnStageWith<Node*>). A skipped call-back returns nothing.
template <typename... Args, typename F>
std::function<void(Args...)> whileOnStageWith(Node* node, F&& callback) {
  return [weak = WeakNode<>(node), call = std::forward<F>(callback)](Args... args) mutable {
    if (weak.onStage()) call(std::forward<Args>(args)...);
  };
}

}  // namespace whisk
