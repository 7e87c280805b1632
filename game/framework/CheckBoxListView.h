// CheckBoxListView: a radio group over the check boxes inside a node of the editor scene (the
// decoration screen's category column). Tapping a box bounces it and selects it (the one selected
// before is deselected); tapping the selected box again deselects it when there is an unselect function.
// On a scroll view it also scrolls one step (the distance between two neighbouring boxes) back or forth.
// A plain object, held by value by its screen; it holds no reference to the boxes beyond the container's.
// Depends on: ui::CheckBox, ui::ScrollView.
#pragma once

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace whisk::ui {
class CheckBox;
}

class CheckBoxListView {
 public:
  using Function = std::function<void(whisk::ui::CheckBox* box, unsigned index)>;
  static constexpr float kScrollSeconds = 0.2f;

  // Every check box below `node` reports to this list; on a scroll view with two children or more the
  // step is measured once from the first two. Setting the same container again keeps the selection.
  void setContainer(whisk::Node* node);
  whisk::Node* getContainer() const { return container_.get(); }

  void setEnable(bool enabled) { enabled_ = enabled; }
  bool isEnable() const { return enabled_; }
  float getStep() const { return step_; }
  whisk::ui::CheckBox* getSelected() const { return selected_; }
  // Deselects without calling anything (a screen starting over).
  void clearSelected();

  // Scrolls one step back ("top") or forward ("bottom"), to the nearest whole step, in 0.2 s.
  void preScolll();
  void nextScoll();

  Function selectFunction;
  Function unSelectFunction;
  bool useGray = false;

 private:
  void boxTapped(whisk::ui::CheckBox* box, bool nowSelected);
  unsigned indexOf(whisk::ui::CheckBox* box) const;
  void scrollBy(float steps);

  whisk::RefPtr<whisk::Node> container_;
  whisk::ui::CheckBox* selected_ = nullptr;  // a descendant of the container
  bool enabled_ = true;
  float step_ = -1;
};
