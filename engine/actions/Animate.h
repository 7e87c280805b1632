// Frame animation: an Animation (a list of sprite frames with their timing) and the Animate action that
// shows it on a node.
//
// Animate talks to its node only through the FrameDisplay interface, which picture nodes (sprites)
// implement; on any other node it logs once and does nothing. Each frame lasts delayUnits × delayPerUnit
// seconds; the whole list plays `loops` times. With restoreOriginalFrame the node gets back the frame it
// showed before the animation when the action stops (finished or removed).
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace whisk {

class SpriteFrame;

// Implemented by nodes that show a sprite frame.
class FrameDisplay {
 public:
  virtual ~FrameDisplay() = default;
  virtual void setDisplayFrame(SpriteFrame* frame) = 0;
  virtual SpriteFrame* getDisplayFrame() const = 0;
};

struct AnimationFrame {
  RefPtr<SpriteFrame> spriteFrame;
  float delayUnits = 1;
};

class Animation : public Ref {
 public:
  // Null (logged) when a frame is null, a delay is negative or loops is zero.
  static Animation* create(const std::vector<AnimationFrame>& frames, float delayPerUnit, unsigned loops = 1);
  // Every frame one unit long.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                           unsigned loops = 1);
  Animation();
  ~Animation() override;
  bool init(const std::vector<AnimationFrame>& frames, float delayPerUnit, unsigned loops);
  Animation* clone() const;

  const std::vector<AnimationFrame>& getFrames() const { return frames_; }
  float getDelayPerUnit() const { return delayPerUnit_; }
  unsigned getLoops() const { return loops_; }
  float getTotalDelayUnits() const { return totalDelayUnits_; }
  // One pass through the frames, in seconds.
  float getDuration() const { return totalDelayUnits_ * delayPerUnit_; }
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

 private:
  std::vector<AnimationFrame> frames_;
  float delayPerUnit_ = 0;
  unsigned loops_ = 1;
  float totalDelayUnits_ = 0;
  bool restoreOriginalFrame_ = false;
};

class Animate : public ActionInterval {
 public:
  static Animate* create(Animation* animation);
  Animate();
  ~Animate() override;
  bool init(Animation* animation);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float progress) override;
  Animate* clone() const override;
  // The frames in the opposite order.
  Animate* reverse() const override;
  Animation* getAnimation() const { return animation_.get(); }
  // The index of the frame shown last, or -1 before the first.
  int getCurrentFrameIndex() const { return currentFrame_; }

 private:
  RefPtr<Animation> animation_;
  std::vector<float> frameStarts_;  // fraction of one loop at which each frame begins
  FrameDisplay* display_ = nullptr;
  RefPtr<SpriteFrame> originalFrame_;
  int currentFrame_ = -1;
  int currentLoop_ = -1;
  bool warned_ = false;
};

}  // namespace whisk
