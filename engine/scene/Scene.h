// Scene and Layer: the roots of what the director runs, and the plain full-screen container.
// Both take the visible size when created; the director runs one scene at a time.
#pragma once

#include "engine/scene/Node.h"

namespace whisk {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
};

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
};

}  // namespace whisk
