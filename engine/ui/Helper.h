// ui::Helper: small tree utilities for editor-made trees.
#pragma once

#include <string>

namespace whisk {
class Node;
}

namespace whisk::ui {

class Helper {
 public:
  // Re-applies the layout rule of every node below `root` (parents before their children), after
  // `root`'s size was set, typically to the visible size.
  static void doLayout(Node* root);
  // Depth-first search by name below and including `root`.
  static Node* seekNodeByName(Node* root, const std::string& name);
};

}  // namespace whisk::ui
