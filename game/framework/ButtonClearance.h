// ButtonClearance: people stand clear of buttons. A child's spot on a screen is moved sideways, by the
// least distance, until the child standing there overlaps none of the screen's buttons, so no button hides
// a face and a tap on a face never lands on a button. The people screen uses it for every place on its
// stage, the chef overlay of the step screens for the chef and the customer; a new screen that puts
// people down passes their spots through clearSpot.
// The buttons are the ones a finger can press: shown buttons and check boxes, the navigation buttons
// ("btn_...") and the more-games button, which count while hidden too because they appear during a step.
// Depends on: the engine's node tree, ui widgets, the director's visible area; SSCMoreGameButton.
// Does not: move a person (the caller walks them there) or keep people clear of one another.
#pragma once

#include <vector>

#include "engine/math/Vec2.h"

namespace whisk {
class Node;
}

class ButtonClearance {
 public:
  // The room kept between a person's box and a button's.
  static constexpr float kMargin = 8;
  // A child's box changes as it idles, waves and jumps: the room kept for that, as parts of the box's
  // width on either side and of its height above (a jump lifts the whole child by about an eighth).
  static constexpr float kSwingRoom = 0.08f;
  static constexpr float kJumpRoom = 0.13f;
  // How far a spot is moved at a time while a clear one is sought.
  static constexpr float kStep = 4;

  // The world boxes of the buttons under `root`, cut to the visible area (a button off screen counts not).
  static std::vector<whisk::Rect> buttonBoxes(whisk::Node* root);
  // The world box of a person (an armature: the union of its shown parts; any other node: its bounding
  // box) standing at `spot`, a point in the person's parent's space.
  static whisk::Rect personBoxAt(whisk::Node* person, const whisk::Vec2& spot);
  // `spot` when `person` standing there (with the room for its movements) is clear of every box by the
  // margin; else the nearest spot
  // to the left or right at which the whole person stays on screen and is clear, the side towards the
  // middle of the screen first. When there is none, `spot` as it is (logged).
  static whisk::Vec2 clearSpot(whisk::Node* person, const whisk::Vec2& spot, const std::vector<whisk::Rect>& buttons);
  // The same against the buttons of the screen the person has been added to (its topmost ancestor).
  static whisk::Vec2 clearSpot(whisk::Node* person, const whisk::Vec2& spot);
  // Whether `person` walking straight from `from` to `to` (points in its parent's space) stays clear of
  // the buttons of its screen by the margin all the way (looked at every kStep world units). A child
  // walking in to a clear spot may still pass behind a corner button on the way.
  static bool wayClear(whisk::Node* person, const whisk::Vec2& from, const whisk::Vec2& to);
  // A row of spots (a bench) that keeps its order and even spacing: its two ends are moved clear as
  // clearSpot moves one spot, measured with `person`'s box, and the spots between are spread evenly
  // between them; a spot between that is still not clear is moved on its own.
  static std::vector<whisk::Vec2> clearRow(whisk::Node* person, const std::vector<whisk::Vec2>& spots);
};
