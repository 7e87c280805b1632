#include "engine/scene/WeakNode.h"

namespace whisk {

const std::shared_ptr<NodeLifeline>& Node::lifeline() {
  if (!lifeline_) {
    lifeline_ = std::make_shared<NodeLifeline>();
    lifeline_->node = this;
  }
  return lifeline_;
}

void Node::cutLifeline() {
  if (lifeline_) lifeline_->node = nullptr;
}

bool Node::isOnStage() const {
  if (!running_) return false;
  // A scene on its way out marks itself and its subtree; a node added to it since is off stage too.
  for (const Node* node = this; node; node = node->parent_) {
    if (node->exitStarted_) return false;
  }
  return true;
}

}  // namespace whisk
