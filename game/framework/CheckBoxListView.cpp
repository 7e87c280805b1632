/*
 * Turns the check boxes under a container into a list with at most one chosen box and scrolls that
 * list by whole boxes. setContainer hooks each box to boxTapped, which settles the ticks and
 * selected_ before it calls selectFunction or unSelectFunction. It also measures step_, the
 * spacing that scrollBy relies on, so scrolling does nothing until a scroll view with two children
 * has been set.
 */
#include "game/framework/CheckBoxListView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"
#include "game/framework/CocosHelper.h"

using namespace whisk;

namespace {
// The wobble of a tapped category: (x scale, y scale, seconds).
struct Squash {
  float x, y, seconds;
};
// The last entry has to be (1, 1), or a tapped box would stay squashed; the whole wobble takes
// 0.58 s.
constexpr Squash kBounce[] = {{1, 0.8f, 0.13f},  {0.82f, 1, 0.11f}, {1, 0.86f, 0.1f},
                              {0.88f, 1, 0.09f}, {1, 0.89f, 0.08f}, {1, 1, 0.07f}};
constexpr int kBounceTag = 7301;

// The children holding the boxes: a scroll view's are in its inner container.
Node* holderOf(Node* container) {
  if (auto* view = dynamic_cast<ui::ScrollView*>(container)) return view->getInnerContainer();
  return container;
}
}  // namespace

void CheckBoxListView::setContainer(Node* node) {
  // The same container again (a screen coming back) keeps its choice.
  if (node != container_.get()) selected_ = nullptr;
  container_ = node;
  if (!node) return;
  CocosHelper::visitAllNode(node, [this](Node* child) {
    auto* box = dynamic_cast<ui::CheckBox*>(child);
    if (!box) return;
    box->addEventListener([this, box](Ref*, ui::CheckBox::EventType type) {
      boxTapped(box, type == ui::CheckBox::EventType::selected);
    });
  });
  auto* view = dynamic_cast<ui::ScrollView*>(node);
  const auto& children = holderOf(node)->getChildren();
  // Measured only while step_ is -1, so a later container keeps the spacing already found.
  if (step_ != -1 || !view || children.size() < 2) return;
  // Spacing of the first two children, positive when they run rightwards or downwards: tops at y =
  // 500 and 380 give 120.
  step_ = view->getDirection() == ui::ScrollView::Direction::horizontal
              ? children[1]->getPositionX() - children[0]->getPositionX()
              : children[0]->getPositionY() - children[1]->getPositionY();
}

void CheckBoxListView::clearSelected() {
  if (selected_) selected_->setSelected(false);
  selected_ = nullptr;
}

// Counts among the holder's direct children, other nodes included; a box nested deeper gives the
// number of children.
unsigned CheckBoxListView::indexOf(ui::CheckBox* box) const {
  const auto& children = holderOf(container_.get())->getChildren();
  auto it = std::find(children.begin(), children.end(), box);
  return static_cast<unsigned>(it - children.begin());
}

// The box has already toggled itself when this runs, so nowSelected is its new state and each path
// sets the tick that should remain.
void CheckBoxListView::boxTapped(ui::CheckBox* box, bool nowSelected) {
  if (!enabled_) {
    box->setSelected(!nowSelected);  // toggled back: nothing happened
    return;
  }
  box->setColor({255, 255, 255});
  // Ends a wobble still running from a quick second tap, so two do not pull at the scale together.
  box->stopActionByTag(kBounceTag);
  std::vector<FiniteTimeAction*> steps;
  for (const Squash& s : kBounce) steps.push_back(ScaleTo::create(s.seconds, s.x, s.y));
  Action* bounce = Sequence::create(steps);
  bounce->setTag(kBounceTag);
  box->runAction(bounce);

  const unsigned index = indexOf(box);
  if (box == selected_) {
    if (unSelectFunction) {
      // Cleared before the callback, which therefore finds no box chosen.
      selected_ = nullptr;
      box->setSelected(false);
      unSelectFunction(box, index);
    } else {
      box->setSelected(true);  // stays chosen
    }
    return;
  }
  // The box losing the choice is unticked silently; unSelectFunction is for a second tap on the
  // chosen box only.
  if (selected_) selected_->setSelected(false);
  selected_ = box;
  box->setSelected(true);
  if (selectFunction) selectFunction(box, index);
}

// --- scrolling --------------------------------------------------------------------------------------

void CheckBoxListView::preScolll() { scrollBy(-1); }
void CheckBoxListView::nextScoll() { scrollBy(1); }

void CheckBoxListView::scrollBy(float steps) {
  auto* view = dynamic_cast<ui::ScrollView*>(container_.get());
  // Also keeps an unmeasured or zero step out of the divisions below.
  if (!view || step_ <= 0) return;
  const Size viewSize = view->getContentSize();
  const Size inner = view->getInnerContainerSize();
  const Vec2 now = view->getInnerContainerPosition();
  if (view->getDirection() == ui::ScrollView::Direction::horizontal) {
    // Forward shows the boxes further right: the container moves left, from 0 to view - inner.
    const float lowest = std::min(0.0f, viewSize.width - inner.width);
    // The boxes all fit, and going on would divide by zero.
    if (lowest >= 0) return;
    // Rounds to a whole step, so a list dragged by hand lines up again. With lowest = -600, step
    // 120 and now.x = -130, one step forward gives -250 / 120, rounded to -2, so x = -240 and the
    // view goes to 40 percent.
    float x = std::round((now.x - steps * step_) / step_) * step_;
    x = std::clamp(x, lowest, 0.0f);
    view->scrollToPercentHorizontal(100 * x / lowest, kScrollSeconds, true);
  } else {
    // Forward shows the boxes further down: the container rises, from view - inner (the top) to 0.
    const float lowest = std::min(0.0f, viewSize.height - inner.height);
    if (lowest >= 0) return;
    // Distance from the top, in whole steps. From the top at -600 with step 120, one step forward
    // gives 120, so y = -480 and the percentage is 100 * (1 - 0.8) = 20.
    float travelled = std::round((now.y - lowest + steps * step_) / step_) * step_;
    const float y = std::clamp(lowest + travelled, lowest, 0.0f);
    view->scrollToPercentVertical(100 * (1 - y / lowest), kScrollSeconds, true);
  }
}
