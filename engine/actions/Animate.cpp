/*
 * Plays a list of timed sprite frames on a node. Animation checks and holds the frames, their
 * lengths in units and the loop count; Animate turns the lengths into start fractions of one loop.
 * Starting finds the node's FrameDisplay and remembers its picture, each update picks the frame
 * for the current progress, and stopping can put the old picture back. Without a FrameDisplay the
 * action still runs for its full time but shows nothing.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace whisk {

// --- Animation -------------------------------------------------------------------------------------

Animation* Animation::create(const std::vector<AnimationFrame>& frames, float delayPerUnit, unsigned loops) {
  return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
  std::vector<AnimationFrame> timed;
  timed.reserve(frames.size());
  // Every frame gets one unit, so all last equally long; a null frame is passed on and refused by
  // init().
  for (SpriteFrame* frame : frames) timed.push_back({frame, 1.0f});
  return create(timed, delayPerUnit, loops);
}

Animation::Animation() = default;
Animation::~Animation() = default;

bool Animation::init(const std::vector<AnimationFrame>& frames, float delayPerUnit, unsigned loops) {
  if (delayPerUnit < 0 || loops == 0) {
    log("Animation::create: %s", loops == 0 ? "loops is zero" : "the delay per unit is negative");
    return false;
  }
  for (const AnimationFrame& frame : frames) {
    // Zero-length frames and an empty list are accepted.
    if (!frame.spriteFrame || frame.delayUnits < 0) {
      log("Animation::create: a frame is %s", frame.spriteFrame ? "of negative length" : "null");
      return false;
    }
    totalDelayUnits_ += frame.delayUnits;
  }
  frames_ = frames;
  delayPerUnit_ = delayPerUnit;
  loops_ = loops;
  return true;
}

Animation* Animation::clone() const {
  Animation* copy = create(frames_, delayPerUnit_, loops_);
  // The flag is not an argument of create(), so it has to be copied separately.
  copy->setRestoreOriginalFrame(restoreOriginalFrame_);
  return copy;
}

// --- Animate ---------------------------------------------------------------------------------------

Animate* Animate::create(Animation* animation) {
  if (!animation) {
    log("Animate::create: the animation is null");
    return nullptr;
  }
  return createAutoreleased<Animate>(animation);
}

Animate::Animate() = default;
Animate::~Animate() = default;

bool Animate::init(Animation* animation) {
  animation_ = animation;
  const float total = animation->getTotalDelayUnits();
  float units = 0;
  for (const AnimationFrame& frame : animation->getFrames()) {
    // Start of each frame as a fraction of one loop: lengths 1, 2, 1 give 0, 0.25, 0.75. If all
    // lengths are zero, every start is 0.
    frameStarts_.push_back(total > 0 ? units / total : 0.0f);
    units += frame.delayUnits;
  }
  return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  display_ = dynamic_cast<FrameDisplay*>(target);
  // warned_ is not reset, so an action started again and again logs this once.
  if (!display_ && !warned_) {
    warned_ = true;
    log("Animate: the node '%s' cannot show sprite frames (it is not a picture node)", target->getName().c_str());
  }
  originalFrame_ = display_ ? display_->getDisplayFrame() : nullptr;
  // No real index is -1, so the first update after a start always sets a frame.
  currentFrame_ = -1;
  currentLoop_ = -1;
}

void Animate::stop() {
  // Must run before display_ and originalFrame_ are cleared below.
  if (display_ && animation_->getRestoreOriginalFrame()) display_->setDisplayFrame(originalFrame_.get());
  display_ = nullptr;
  originalFrame_ = nullptr;
  ActionInterval::stop();
}

void Animate::update(float t) {
  const auto& frames = animation_->getFrames();
  if (!display_ || frames.empty()) return;
  // Which loop, and how far through it; the very end shows the last frame of the last loop.
  const float loops = static_cast<float>(animation_->getLoops());
  float position = std::clamp(t, 0.0f, 1.0f) * loops;
  int loop = static_cast<int>(std::floor(position));
  float within = position - static_cast<float>(loop);
  // At t = 1 with 2 loops, position is 2 and loop would be 2, one past the last; it becomes loop 1
  // at its very end.
  if (loop >= static_cast<int>(loops)) {
    loop = static_cast<int>(loops) - 1;
    within = 1.0f;
  }
  // Finds the last frame starting at or before this point. With starts 0, 0.25, 0.75 and 2 loops,
  // t = 0.7 gives position 1.4, loop 1, within 0.4, so index 1. Among equal starts the last wins,
  // which skips zero-length frames.
  auto after = std::upper_bound(frameStarts_.begin(), frameStarts_.end(), within);
  int index = std::max(0, static_cast<int>(after - frameStarts_.begin()) - 1);
  // The loop is compared too, so a one-frame animation sets its frame again in each loop.
  if (index == currentFrame_ && loop == currentLoop_) return;
  currentFrame_ = index;
  currentLoop_ = loop;
  display_->setDisplayFrame(frames[static_cast<size_t>(index)].spriteFrame.get());
}

Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
  // Each frame keeps its own length, and create() works out new starts: lengths 1, 3 start at 0,
  // 0.25, but reversed at 0, 0.75.
  std::vector<AnimationFrame> frames(animation_->getFrames().rbegin(), animation_->getFrames().rend());
  Animation* reversed = Animation::create(frames, animation_->getDelayPerUnit(), animation_->getLoops());
  reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
  return create(reversed);
}

}  // namespace whisk
