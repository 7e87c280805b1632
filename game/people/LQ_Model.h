// LQ_Model: one of the four children as an animated armature, in plain form (people index 0..3) or
// chef form (4..7). It wears the player's face photo on its head, walks in from outside the screen,
// swaps places with another child, plays a movement once and falls back to idle, and reports taps on
// its body (touchEndCall) and on its head (faceTouchCall).
// Depends on: the engine's armature (studio), sprite-frame cache, touch events, actions; ActionHelper.
// Does not: know about photos on disk (PeopleData) or which screen it stands on.
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/studio/Armature.h"
#include "game/framework/ActionHelper.h"

namespace whisk {
class SpriteFrame;
class Touch;
}  // namespace whisk

// The movement names of the armature files.
namespace LQ_Model_action {
extern const std::string default_ac;  // idle
extern const std::string run_action;  // walking
extern const std::string jump_action;  // the happy jump
extern const std::string proud_action;
extern const std::string dec_action;
extern const std::string shake_hand_boy;
extern const std::string shake_hand_girl;
}  // namespace LQ_Model_action

class LQ_Model : public whisk::studio::Armature {
 public:
  // Plain form for 0..3, chef form for 4..7; the level is not used (callers pass -1). Null when the
  // armature cannot be built.
  static LQ_Model* createModel(int index, int level);
  // The armature file, sprite sheet and armature name of a person (0..3 the children, 4..7 their chef
  // forms); false for any other index. What a model is built from, and what is loaded ahead for it.
  static bool armatureOf(int index, std::string& file, std::string& sheet, std::string& name);
  ~LQ_Model() override;

  virtual int getPeopleIndex() const { return peopleIndex_; }
  virtual void setPeopleIndex(int index) { peopleIndex_ = index; }
  virtual int getLevel() const { return level_; }
  virtual void setLevel(int level) { level_ = level; }
  bool isChef() const { return peopleIndex_ >= 4; }

  // --- movements
  void showDefaut();
  // Plays `name` once, then idles.
  void playEndDefault(const std::string& name);
  void showFromOut(const whisk::Vec2& target, float duration, ActionHelper::ShowDirection dir);
  void showEndWithHappy(const whisk::Vec2& target, float duration, ActionHelper::ShowDirection dir);
  // Where showFromOut and showEndWithHappy start: off screen on side `dir`, level with `target`.
  whisk::Vec2 outsideStart(const whisk::Vec2& target, ActionHelper::ShowDirection dir);
  // Pops up at `target` instead of walking there: grows from its feet with a little overshoot, then
  // idles, or jumps for joy when `happy` (as showEndWithHappy ends).
  void popUp(const whisk::Vec2& target, bool happy);
  static constexpr float kPopUpSeconds = 0.45f;
  // Comes in to `target` (a spot in its parent, which is on the screen): walks in from side `dir` as
  // showFromOut (showEndWithHappy when `happy`) when the whole way is clear of the screen's buttons
  // (ButtonClearance::wayClear), else pops up there, so that no child passes behind a corner button.
  void comeIn(const whisk::Vec2& target, float duration, ActionHelper::ShowDirection dir, bool happy);
  // A tap on a child that has nothing else to do: it hops once with the button sound, then idles; not
  // while it walks, pops up or trades places (true when it hopped).
  bool hop();
  // Trades places, size and depth with `other`: this one leaves the screen and comes back from the right.
  // Places, not positions: a child still walking in trades the spot it was walking to.
  void changeFocure(LQ_Model* other, std::function<void()> done);
  // Where the model stands, or walks to while it is walking in; its position until a place is given.
  whisk::Vec2 getPlace() const { return hasPlace_ ? place_ : getPosition(); }
  void setPlace(const whisk::Vec2& place) {
    place_ = place;
    hasPlace_ = true;
  }
  // The size it stands at: the size it grows to while it pops up, else its scale (x and y, signed).
  whisk::Vec2 getStandScale() const { return popping_ ? popScale_ : whisk::Vec2(getScaleX(), getScaleY()); }

  // --- face and hat
  whisk::studio::Bone* getFace() const { return getBone("head1"); }
  whisk::studio::Bone* getBtn() const { return getBone("head1"); }
  void hideFace();
  void showFace();
  // Puts a photo (or the photo frame) on the head and tilts the hat onto it.
  void changeFace(whisk::SpriteFrame* frame);
  void showBone(whisk::studio::Bone* bone, int displayIndex);

  // --- skins
  void changePic();
  whisk::SpriteFrame* getSpriteFrame(const std::string& name) const;

  // --- touches
  void setEnable(bool enabled);
  bool isEnable() const { return enabled_; }
  virtual bool onTouchBegan(whisk::Touch* touch, whisk::Event* event);
  virtual void onTouchEnded(whisk::Touch* touch, whisk::Event* event);
  std::function<void(LQ_Model*, whisk::Touch*)> touchEndCall;
  std::function<void(LQ_Model*)> faceTouchCall;

  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;

 private:
  bool initByindex(int index);
  bool touchesHead(const whisk::Vec2& location) const;
  bool touchesBody(const whisk::Vec2& location) const;
  // Puts the model off screen on side `dir`, level with `target`.
  void placeOutside(const whisk::Vec2& target, ActionHelper::ShowDirection dir);
  // Half the drawn width, in the parent's space, measured from the model's position.
  float halfWidth() const;
  // Where this model stands just outside the left or right edge, at height y of its parent.
  whisk::Vec2 outsideEdge(bool left, float y) const;

  int peopleIndex_ = 0;
  int level_ = 0;
  whisk::Vec2 place_;
  bool hasPlace_ = false;
  whisk::Vec2 popScale_;
  bool popping_ = false;
  bool enabled_ = true;
  whisk::RefPtr<whisk::EventListenerTouchOneByOne> listener_;
};
