// DragFall: an ingredient container dragged over the bowl that pours there.
//
// It carries a MoveHideShade drag (move type 0: released away from the target it flies back). When the
// container's check point enters the target the drag stops and the container takes its "pouring" pose
// from the editor timeline (FrameStatus); then it pours: "pouring" shows, "inner" shrinks, the sound and
// the "particle" stream start, and "FallThingstartFall" is raised. With needGravity the player tilts the
// device (or taps the container) to pour, through a TouchAccleRoteComponent made for that pour.
// The screen ends the pour by raising "FallThingfallEnd" on it, which stops the stream and the sound.
// Optional children of the container: "pouring", "noshade" or "moving", "inner", "particle", "Audio".
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "game/framework/components/FrameStatus.h"
#include "game/framework/components/LQComponent.h"

class MoveHideShade;
class TouchAccleRoteComponent;

class DragFall : public LQComponent {
  DYN_DECLARE_CLASS(DragFall)

 public:
  static const std::string fallingAnimation;  // "pouring"
  static const std::string pourEndAnimation;  // "pourEnd"

  ~DragFall() override;
  bool init() override;
  void onAdd() override;
  void onExit() override;

  // --- settings -----------------------------------------------------------------------------------
  void setTargetRect(const whisk::Rect& worldRect);
  void setCheckPoint(const whisk::Vec2& fraction);
  void setFrameStatus(FrameStatus* frameStatus) { frameStatus_ = frameStatus; }
  FrameStatus* getFrameStatus() const { return frameStatus_.get(); }
  void setMoveToTargetTime(float seconds) { moveToTargetTime_ = seconds; }
  float getMoveToTargetTime() const { return moveToTargetTime_; }
  void setNeedGravity(bool needGravity) { needGravity_ = needGravity; }
  bool getNeedGravity() const { return needGravity_; }
  void setAutoRemoveFrameStatus(bool autoRemove) { autoRemoveFrameStatus_ = autoRemove; }
  bool getAutoRemoveFrameStatus() const { return autoRemoveFrameStatus_; }

  MoveHideShade* getDragComponent() const;
  // The tilt of the pour under way, or null.
  TouchAccleRoteComponent* getTiltComponent() const;

  // --- the pour -----------------------------------------------------------------------------------
  bool checkInlimit() const;
  void pouring();
  void showPouring();
  void hidePouring();
  void fallEnd();

 private:
  void onDragMove();
  void moveToTiltPose();
  void onTiltEnd(OperateListner* listener);
  // The picture hidden while pouring: "noshade", else "moving", else the owner itself.
  whisk::Node* restingPicture() const;

  whisk::RefPtr<FrameStatus> frameStatus_;
  float moveToTargetTime_ = 0.4f;
  bool needGravity_ = false;
  bool autoRemoveFrameStatus_ = true;
  float pourAngle_ = 0;
  whisk::RefPtr<OperateListner> dragListener_;  // ours, on the drag; dropped if we die first
};
