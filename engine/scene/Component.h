// Component: a named behaviour attached to a node (at most one per name on a node).
// The owner calls onAdd/onRemove when it attaches or detaches it, onEnter/onExit as the owner enters and
// leaves the stage, and update(dt) every frame while the component is enabled.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace whisk {

class Node;

class Component : public Ref {
 public:
  static Component* create();
  virtual bool init() { return true; }

  const std::string& getName() const { return name_; }
  void setName(const std::string& name) { name_ = name; }
  Node* getOwner() const { return owner_; }
  // Set by the owner; a component is not attached by calling this.
  void setOwner(Node* owner) { owner_ = owner; }

  virtual bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }

  virtual void onAdd() {}
  virtual void onRemove() {}
  virtual void onEnter() {}
  virtual void onExit() {}
  virtual void update(float /*dt*/) {}

 private:
  std::string name_;
  Node* owner_ = nullptr;  // not retained: the owner retains the component
  bool enabled_ = true;
};

}  // namespace whisk
