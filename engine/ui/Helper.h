// ui::Helper: small tree utilities for editor-made trees.
#pragma once

namespace whisk {
class Node;
}

namespace whisk::ui {

class Helper {
 public:
  // Re-applies the layout rule of every node below `root` (parents before their children), after
  // `root`'s size was set, typically to the visible size.
  static void doLayout(Node* root);
  // (A search by name is Node::seekByName: the engine has one depth-first lookup.)
};

}  // namespace whisk::ui
