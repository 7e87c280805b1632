// MoveHideShade: a drag that swaps the dragged object's pictures. While it moves, the owner's own picture
// turns transparent (its children "noshade", the object without its shadow, stays; "moving" is shown);
// when it has flown back, the owner's picture returns ("noshade": a 0.15 s fade; "moving" is hidden again).
#pragma once

#include "game/framework/components/TouchMoveComponent.h"

class MoveHideShade : public TouchMoveComponent {
  DYN_DECLARE_CLASS(MoveHideShade)

 public:
  static constexpr float kFadeBackDuration = 0.15f;

  // The swap happens first, then the screen's listeners hear the event.
  void dispatcherEvent(const std::string& name) override;
  void dispatcherEventWithData(const std::string& name, const DynAny& data) override;

 private:
  void swapPictures(const std::string& name);
};
