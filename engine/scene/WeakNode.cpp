#include "engine/scene/WeakNode.h"

namespace whisk {

// Node::lifeline() and the cut at destruction live in Node.cpp, with the node's extras that hold it.

bool Node::isOnStage() const {
  if (!running_) return false;
  // A scene on its way out marks itself and its subtree; a node added to it since is off stage too.
  for (const Node* node = this; node; node = node->parent_) {
    if (node->exitStarted_) return false;
  }
  return true;
}

}  // namespace whisk
