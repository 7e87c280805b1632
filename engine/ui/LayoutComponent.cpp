/*
 * Places nodes by their layout rules relative to the parent's current size. doLayout walks the
 * tree and calls refreshLayout on nodes carrying the component; refreshLayout works out the size
 * first, then the position from that size.
 */
#include "engine/ui/LayoutComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Helper.h"

namespace whisk::ui {

LayoutComponent* LayoutComponent::create(const LayoutRule& rule) {
  return createAutoreleased<LayoutComponent>(rule);
}

bool LayoutComponent::init(const LayoutRule& rule) {
  setName(kName);
  rule_ = rule;
  return true;
}

void LayoutComponent::refreshLayout() {
  Node* node = getOwner();
  if (!node || !node->getParent()) return;
  const Size parent = node->getParent()->getContentSize();
  Size size = node->getContentSize();
  if (rule_.percentWidth) size.width = parent.width * *rule_.percentWidth;
  if (rule_.percentHeight) size.height = parent.height * *rule_.percentHeight;

  // The box is measured scaled, as it is seen; the anchor places it.
  const float scaleX = std::fabs(node->getScaleX()), scaleY = std::fabs(node->getScaleY());
  const Vec2 anchor = node->getAnchorPoint();
  Vec2 position = node->getPosition();
  if (rule_.left && rule_.right) {
    // Overrides a percentage width. The gap is divided by the scale because the content size is
    // unscaled: parent 960, left 20, right 40 and scale 2 give 450, seen as 900. Margins wider
    // than the parent give 0.
    size.width = std::max(0.0f, (parent.width - *rule_.left - *rule_.right) / (scaleX > 0 ? scaleX : 1));
  }
  if (rule_.bottom && rule_.top) {
    size.height = std::max(0.0f, (parent.height - *rule_.bottom - *rule_.top) / (scaleY > 0 ? scaleY : 1));
  }
  const float width = size.width * scaleX, height = size.height * scaleY;
  // Left wins over right, and either wins over percentX. Continuing the example, anchor 0.5 puts x
  // at 20 + 0.5 * 900 = 470.
  if (rule_.left) position.x = *rule_.left + anchor.x * width;
  else if (rule_.right) position.x = parent.width - *rule_.right - (1 - anchor.x) * width;
  else if (rule_.percentX) position.x = parent.width * *rule_.percentX;
  if (rule_.bottom) position.y = *rule_.bottom + anchor.y * height;
  else if (rule_.top) position.y = parent.height - *rule_.top - (1 - anchor.y) * height;
  else if (rule_.percentY) position.y = parent.height * *rule_.percentY;

  if (!(size == node->getContentSize())) node->setContentSize(size);
  node->setPosition(position);
}

void Helper::doLayout(Node* root) {
  if (!root) return;
  // A child is laid out before the descent, as its own children measure against its new size; the
  // root passed in is not laid out itself.
  for (Node* child : root->getChildren()) {
    if (auto* layout = dynamic_cast<LayoutComponent*>(child->getComponent(LayoutComponent::kName))) {
      layout->refreshLayout();
    }
    doLayout(child);
  }
}

}  // namespace whisk::ui
