// LayoutComponent: a node's layout rule, kept on the node so that a relayout after the parent's size
// changed (the editor file's root resized to the visible size) puts it where its file meant.
//
// Rules per axis: a distance from one edge of the parent to the node's box (left/right, bottom/top),
// both opposite edges (the node stretches between them), or a fraction of the parent's size for the
// anchor point (percentX/percentY); the node's size may also be a fraction of the parent's size. An
// axis without a rule keeps its position.
#pragma once

#include <optional>

#include "engine/scene/Component.h"

namespace whisk {
class Node;
}

namespace whisk::ui {

struct LayoutRule {
  std::optional<float> left, right, top, bottom;
  std::optional<float> percentX, percentY;
  std::optional<float> percentWidth, percentHeight;
};

class LayoutComponent : public Component {
 public:
  static constexpr const char* kName = "__layout";
  static LayoutComponent* create(const LayoutRule& rule);
  using Component::init;  // the base's init() stays visible beside this one
  bool init(const LayoutRule& rule);

  const LayoutRule& getRule() const { return rule_; }
  void setRule(const LayoutRule& rule) { rule_ = rule; }
  // Places the owner inside its parent by the rule.
  void refreshLayout();

 private:
  LayoutRule rule_;
};

}  // namespace whisk::ui
