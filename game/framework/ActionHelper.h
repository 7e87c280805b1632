// ActionHelper: the small animations every screen shares — entrances from outside the screen, exits,
// delayed call-backs, the hint finger's loops, press wobbles and the title's entrance.
// All static; each call builds new actions and runs them on the given node, so they die with it.
#pragma once

#include <functional>

#include "engine/math/Vec2.h"

namespace whisk {
class Action;
class ActionInterval;
class Node;
}  // namespace whisk

class ActionHelper {
 public:
  // The side of the screen a node comes from or leaves to.
  enum ShowDirection { kShowFromTop = 0, kShowFromBottom = 1, kShowFromLeft = 2, kShowFromRight = 3 };
  using Done = std::function<void()>;

  // The tag of the title's idle bounce.
  static const int titleActionTag = 9112;

  // Waits `delay` on the node, then calls `f`; lost if the node stops its actions or leaves the stage.
  static void delayFunc(float delay, whisk::Node* node, Done f);
  // Places the node just outside the visible rectangle on side `dir`, level with `target`.
  static void setStartPostion(whisk::Node* node, whisk::Vec2 target, int dir);
  static void showBackInOut(whisk::Node* node, whisk::Vec2 target, int dir, Done f = nullptr,
                            float duration = 1.0f);
  static void showBouce(whisk::Node* node, whisk::Vec2 target, int dir, Done f = nullptr,
                        float duration = 1.0f);
  static void show(whisk::Node* node, whisk::Vec2 target, int dir, Done f = nullptr, float duration = 1.0f,
                   float period = 0.3f);
  static void showRote(whisk::Node* node, whisk::Vec2 target, int dir, Done f = nullptr,
                       float duration = 1.0f);
  static void showBezier(whisk::Node* node, whisk::Vec2 target, int dir, Done f = nullptr,
                         float duration = 1.0f);
  static void hide(whisk::Node* node, int dir, Done f = nullptr, bool remove = false, float duration = 0.5f);
  static void showTitle(whisk::Node* node, int dir);

  // The hint finger's bob, forever.
  static whisk::Action* createUpDownPrompt();
  // The hint hand's fingertip in its picture ("hand.png", 120 x 150, pointing up), from the lower left.
  static constexpr float kFingerTipX = 47, kFingerTipY = 142;
  // How far the fingertip reaches into a thing it points up at.
  static constexpr float kFingerTipInside = 6;
  // Puts the hint hand (as it stands: anchor, scale) under `target` with its fingertip just inside the
  // middle of the target's lower edge, so that it points up at the thing rather than covering it.
  static void pointUpAt(whisk::Node* finger, whisk::Node* target);
  // The same for a thing whose lower middle is at `world` (a point in world space).
  static void pointUpAt(whisk::Node* finger, const whisk::Vec2& world);
  static void runMoveHideAction(whisk::Node* node, const whisk::Vec2& from, const whisk::Vec2& to, float duration);
  static void runBezierMoveHideAction(whisk::Node* node, const whisk::Vec2& from, const whisk::Vec2& to,
                                      float duration);
  static whisk::ActionInterval* getScaleBtnAction();
  static whisk::ActionInterval* createRoteAction(float angle, float duration);

 private:
  // The point just outside side `dir` for the node, in its parent's space.
  static whisk::Vec2 outsidePoint(whisk::Node* node, whisk::Vec2 reference, int dir);
  // Places the node outside side `dir`, runs `move` (which ends at the target), then calls `f`.
  static void enter(whisk::Node* node, whisk::Vec2 target, int dir, whisk::ActionInterval* move, Done f);
};
