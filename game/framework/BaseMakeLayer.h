// BaseMakeLayer: the base of a making screen where ingredient containers are brought to a bowl and
// poured in, and where the batter is then stirred with a spoon. It brings the bowl in, makes and wires
// one DragFall per container, makes the bowl react to each pour, runs the tilt prompt, counts the pours,
// and once every container made so far has poured it moves the bowl to its mixing pose and runs the
// whole stirring sequence (spoon in, drag into the bowl, batter pictures changing while stirred, spoon out).
// Nodes are found by name in the screen's editor scene file; a missing node skips its effect.
// Depends on: BaseStepLayer, the components (DragFall, MoveHideShade, DistanceToTarget,
// TimerChangeComponent, FrameStatus), ActionHelper, SoundPlayer.
// Does not: create containers by itself or decide when they are enabled or need a tilt (the screen does).
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "game/framework/BaseStepLayer.h"

namespace whisk {
class ActionInterval;
}
class DistanceToTarget;
class DragFall;
class LQComponent;
class MoveHideShade;
class OperateListner;
class TimerChangeComponent;

class BaseMakeLayer : public BaseStepLayer {
 public:
  // The tag of the tilt prompt's forever action, and of the batter's stirring action.
  static constexpr int kGravityPromptTag = 987;
  static constexpr int kMixActionTag = 2222;

  ~BaseMakeLayer() override;

  // --- entering -----------------------------------------------------------------------------------
  // Finds the tilt prompt and silences every particle system the editor file placed.
  void onEnter() override;

  // --- the bowl and the containers ----------------------------------------------------------------
  void showBowl();
  // Brings the named node in on a Bézier path from `direction` (ActionHelper::ShowDirection) after `delay`.
  void showNode(const std::string& name, int direction, float delay);
  // The pour behaviour of one container, counted and attached to `node` (when not null); disabled or
  // enabled and given its tilt need by the caller.
  DragFall* createDraOperate(whisk::Node* node);
  // "bowl" and "bowlUp" take their "pouring" / "start" poses in 0.3 s.
  void layerScale();
  void layerScaleBack();
  // Hooks while the spoon stirs and when it stops; nothing in the base.
  virtual void scaleBowl() {}
  virtual void scaleBackBowl() {}

  // --- stirring -----------------------------------------------------------------------------------
  void showSpoon();

  // --- buttons and prompts ------------------------------------------------------------------------
  // A button whose name contains "rote" wobbles; nothing else.
  void touchEnd(whisk::ui::Widget* widget) override;
  // The finger stops, and the pointer "down" hides.
  void stopPrompt() override;

  // --- component call-backs (subclasses override startFall and fallEnd and call these first) ------
  virtual whisk::ActionInterval* getMixAction() const;
  // An action run on the batter while the spoon stirs; paused whenever the finger lifts.
  virtual void setMixAction(whisk::ActionInterval* action);
  virtual void mixEnd(LQComponent* component, OperateListner* listener);
  virtual void startFall(LQComponent* component, OperateListner* listener);
  virtual void fallEnd(LQComponent* component, OperateListner* listener);
  virtual void moveToTarget(LQComponent* component, OperateListner* listener);

  // --- state --------------------------------------------------------------------------------------
  int getPourCount() const { return pourCount_; }
  int getContainerCount() const { return containerCount_; }
  bool isTargetReached() const { return targetReached_; }
  MoveHideShade* getSpoonDrag() const { return spoonDrag_.get(); }
  TimerChangeComponent* getBatterFrames() const { return batterFrames_.get(); }

 protected:
  // The named node of the editor file, or null (also when there is no studio layer yet).
  whisk::Node* findNode(const std::string& name) const;

  whisk::Vec2 spoonCheckPoint_{0.2f, 0.2f};  // fractions of the spoon's size, tested against the bowl
  float spoonStirAngle_ = 0;                 // the spoon's rotation while it stirs
  std::vector<std::string> batterFrameFiles_;  // the batter's pictures while stirred; set before the spoon shows

 private:
  // Runs the named timeline pose on "bowl" and "bowlUp" (each when present and posed) in `duration`.
  void poseBowl(const std::string& pose, float duration);
  void runGravityPrompt(DragFall* fall);
  void spoonArrived();
  void spoonEntersBowl(DistanceToTarget* distance);
  void stirMove();
  void stirStop(DistanceToTarget* distance);
  // The world rectangle of the named node; logs once and gives an empty one when it is missing.
  whisk::Rect targetRect(const std::string& name) const;

  whisk::RefPtr<whisk::ActionInterval> mixAction_;
  bool mixActionStarted_ = false;  // an action runs once; later stirring resumes it
  whisk::RefPtr<MoveHideShade> spoonDrag_;
  whisk::RefPtr<TimerChangeComponent> batterFrames_;
  whisk::RefPtr<whisk::Node> gravityPrompt_;
  bool targetReached_ = false;
  int pourCount_ = 0;
  int containerCount_ = 0;
};
