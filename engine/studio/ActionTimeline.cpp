/*
 * Moves a tree of nodes along key-framed tracks. Starting the action binds the tracks that are not
 * detached to nodes found by name; play and the goto methods set the position, and step advances
 * it by time. These show the result through applyFrame, which hands a bound track to applyTrack
 * or, for pictures, handles it itself. Playing before the action has a target moves nothing yet,
 * because no track is bound; the nodes follow from the first step after the start.
 */
#include "engine/studio/ActionTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/ui/Picture.h"

namespace whisk::studio {
namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

uint8_t lerpByte(float a, float b, float t) {
  // Rounds and clamps, since a t above 1 could leave the byte's range: from 0 to 255, t 0.5 gives
  // 128 and t 1.1 gives 255.
  return static_cast<uint8_t>(std::clamp(std::lround(lerp(a, b, t)), 0L, 255L));
}

}  // namespace

ActionTimeline* ActionTimeline::create(std::shared_ptr<const TimelineData> data) {
  return createAutoreleased<ActionTimeline>(std::move(data));
}

bool ActionTimeline::init(std::shared_ptr<const TimelineData> data) {
  if (!data) return false;
  data_ = std::move(data);
  // The whole timeline is the range until another is set, so resume alone plays it from frame 0.
  endFrame_ = data_->duration;
  return true;
}

ActionTimeline* ActionTimeline::clone() const {
  // The copy shares the data but starts stopped, with the full range and no last-frame call-back.
  ActionTimeline* copy = create(data_);
  copy->detached_ = detached_;
  copy->speed_ = speed_;
  return copy;
}

void ActionTimeline::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  bind();
}

void ActionTimeline::bind() {
  bindings_.clear();
  if (!target_) return;
  for (const Track& track : data_->tracks) {
    if (std::find(detached_.begin(), detached_.end(), track.node) != detached_.end()) continue;
    bindings_.push_back({&track, target_->seekByName(track.node)});
  }
}

bool ActionTimeline::play(const std::string& animationName, bool loop) {
  const AnimationInfo* info = data_->findAnimation(animationName);
  if (!info) {
    log("ActionTimeline: no animation named \"%s\"", animationName.c_str());
    return false;
  }
  gotoFrameAndPlay(info->startFrame, info->endFrame, loop);
  return true;
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
  startFrame_ = std::clamp(startFrame, 0, data_->duration);
  // The end is held at or after the start: with a duration of 60, 50 to 80 becomes 50 to 60 and 40
  // to 10 becomes 40 to 40.
  endFrame_ = std::clamp(endFrame, startFrame_, data_->duration);
  loop_ = loop;
  playing_ = true;
  currentFrame_ = startFrame_;
  applyFrame(static_cast<float>(currentFrame_));
}

void ActionTimeline::gotoFrameAndPause(int frame) {
  playing_ = false;
  currentFrame_ = std::clamp(frame, 0, data_->duration);
  applyFrame(static_cast<float>(currentFrame_));
}

void ActionTimeline::step(float dt) {
  if (!playing_ || !target_) return;
  // A call-back may drop the last reference to this timeline (by removing its tree).
  RefPtr<ActionTimeline> keepAlive(this);
  currentFrame_ += static_cast<double>(dt) * data_->frameRate * speed_;
  if (currentFrame_ < endFrame_) {
    applyFrame(static_cast<float>(currentFrame_));
    return;
  }
  applyFrame(static_cast<float>(endFrame_));
  if (loop_) {
    double length = endFrame_ - startFrame_;
    // Carries the overshoot into the next round: for the range 10 to 30, reaching 33 goes on at
    // 13. fmod also covers a step longer than the range, and a range without length is kept out of
    // it because fmod by zero gives NaN.
    currentFrame_ = length > 0 ? startFrame_ + std::fmod(currentFrame_ - endFrame_, length) : startFrame_;
  } else {
    currentFrame_ = endFrame_;
    playing_ = false;
  }
  // The position and playing state are settled before the call, so an animation started by the
  // call-back is not overwritten afterwards.
  if (lastFrameCallback_) {
    // Copied so that the call-back may clear or replace itself while it runs.
    std::function<void()> callback = lastFrameCallback_;
    callback();
  }
}

void ActionTimeline::applyFrame(float frame) {
  for (Binding& binding : bindings_) {
    if (!binding.node) continue;
    if (binding.track->property != TrackProperty::picture) {
      applyTrack(*binding.track, binding.node.get(), frame);
      continue;
    }
    // Pictures change only when another key frame is reached: looking one up every frame is wasteful.
    const std::vector<KeyFrame>& frames = binding.track->frames;
    auto next = std::upper_bound(frames.begin(), frames.end(), frame,
                                 [](float f, const KeyFrame& k) { return f < static_cast<float>(k.frame); });
    const KeyFrame* shown = next == frames.begin() ? &frames.front() : &*(next - 1);
    // Key frames are compared by address, which works because data_ is const and outlives the
    // bindings. A fresh binding holds null, so its first picture is set.
    if (shown != binding.shownPicture) {
      binding.shownPicture = shown;
      ui::setNodePicture(binding.node.get(), shown->picture);
    }
  }
}

void ActionTimeline::applyTrack(const Track& track, Node* node, float frame) {
  const std::vector<KeyFrame>& frames = track.frames;
  // The key frame at or before `frame` (the first one before the track starts).
  auto next = std::upper_bound(frames.begin(), frames.end(), frame,
                               [](float f, const KeyFrame& k) { return f < static_cast<float>(k.frame); });
  const KeyFrame& from = next == frames.begin() ? frames.front() : *(next - 1);
  const KeyFrame& to = (next == frames.begin() || next == frames.end()) ? from : *next;
  float t = 0;
  // upper_bound found a key strictly after frame, so the divisor is above zero. With keys at 10
  // and 20, frame 15 gives 0.5 before easing; from 20 on, from and to are the same key and t stays
  // 0.
  if (&from != &to) t = applyEase(from.ease, (frame - from.frame) / static_cast<float>(to.frame - from.frame));

  switch (track.property) {
    case TrackProperty::position:
      node->setPosition(Vec2::lerp(from.xy, to.xy, t));
      break;
    case TrackProperty::scale:
      node->setScale(lerp(from.xy.x, to.xy.x, t), lerp(from.xy.y, to.xy.y, t));
      break;
    case TrackProperty::rotation:
      node->setRotation(lerp(from.value, to.value, t));
      break;
    case TrackProperty::skew:
      node->setSkewX(lerp(from.xy.x, to.xy.x, t));
      node->setSkewY(lerp(from.xy.y, to.xy.y, t));
      break;
    case TrackProperty::opacity:
      node->setOpacity(lerpByte(from.value, to.value, t));
      break;
    case TrackProperty::visible:
      node->setVisible(from.visible);
      break;
    case TrackProperty::color:
      node->setColor({lerpByte(from.color.r, to.color.r, t), lerpByte(from.color.g, to.color.g, t),
                      lerpByte(from.color.b, to.color.b, t)});
      break;
    case TrackProperty::picture:
      break;  // applyFrame shows pictures, once per key frame
  }
}

std::vector<NodeKeyFrame> ActionTimeline::getKeyFramesAtAnimationStart(const std::string& nodeName,
                                                                       const std::string& animationName) const {
  std::vector<NodeKeyFrame> result;
  const AnimationInfo* info = data_->findAnimation(animationName);
  if (!info || std::find(detached_.begin(), detached_.end(), nodeName) != detached_.end()) return result;
  for (const Track& track : data_->tracks) {
    if (track.node != nodeName) continue;
    for (const KeyFrame& frame : track.frames) {
      if (frame.frame == info->startFrame) result.push_back({track.property, frame});
    }
  }
  return result;
}

void ActionTimeline::removeNodeTimelines(const std::string& nodeName) {
  // The name is remembered so that a later bind skips the node too; the node keeps the values it
  // was last given.
  if (std::find(detached_.begin(), detached_.end(), nodeName) == detached_.end()) detached_.push_back(nodeName);
  std::erase_if(bindings_, [&](const Binding& b) { return b.track->node == nodeName; });
}

}  // namespace whisk::studio
