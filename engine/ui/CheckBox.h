// ui::CheckBox: a widget with a box picture and a cross (tick) picture shown over it while selected.
// A release inside toggles the state and tells the listener (selected or unselected); setting the state
// by program does not. The pressed box picture shows while held, the disabled pictures while disabled.
// Touch is on from creation.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace whisk {
class Sprite;
}

namespace whisk::ui {

class CheckBox : public Widget {
 public:
  enum class EventType { selected, unselected };
  using EventCallback = std::function<void(Ref* sender, EventType type)>;

  static CheckBox* create();
  // Pictures: the box, the box while pressed, the cross, the box and cross while disabled (any of the
  // last four may be empty). Null when the box or the cross cannot be found.
  static CheckBox* create(const std::string& box, const std::string& boxPressed, const std::string& cross,
                          const std::string& boxDisabled, const std::string& crossDisabled, bool fromFrame = false);
  bool init() override;

  bool loadTextures(const std::string& box, const std::string& boxPressed, const std::string& cross,
                    const std::string& boxDisabled, const std::string& crossDisabled, bool fromFrame = false);
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }
  void setEnabled(bool enabled) override;
  void setContentSize(const Size& size) override;

 protected:
  void onPressStateChanged() override { refreshShown(); }
  void onReleased() override;

 private:
  enum { kBox, kBoxPressed, kCross, kBoxDisabled, kCrossDisabled, kCount };
  void refreshShown();

  Sprite* sprites_[kCount] = {};  // children
  bool has_[kCount] = {};
  bool selected_ = false;
  EventCallback eventCallback_;
};

}  // namespace whisk::ui
