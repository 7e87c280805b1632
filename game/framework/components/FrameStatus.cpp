/*
 * Looks up a node's key frames at the start of a named animation and turns them into a pose,
 * either as timed actions or at once. Both ways go through searchFrame(), which reads the timeline
 * once per pose and then answers from cache_. Cached poses are enough for createAction(), but
 * applayAnimation() also needs the timeline itself, to find the node.
 */
#include "game/framework/components/FrameStatus.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

using whisk::studio::NodeKeyFrame;
using whisk::studio::TrackProperty;

FrameStatus* FrameStatus::create(const std::string& nodeName) {
  return whisk::createAutoreleased<FrameStatus>(nodeName);
}

bool FrameStatus::init(const std::string& nodeName) {
  nodeName_ = nodeName;
  return true;
}

void FrameStatus::setSearchAction(whisk::studio::ActionTimeline* timeline) {
  if (timeline == timeline_.get()) return;
  // Letting go of a timeline keeps the poses read from it; another timeline has poses of its own.
  if (timeline) cache_.clear();
  timeline_ = timeline;
}

// The limit is strict: skews of 30 and 30.6 count as a rotation of 30, while 30 and 31 remain a
// skew.
bool FrameStatus::isRotationSkew(const whisk::Vec2& skew) { return std::fabs(skew.x - skew.y) < 1.0f; }

const std::vector<NodeKeyFrame>& FrameStatus::searchFrame(const std::string& animationName) {
  auto it = cache_.find(animationName);
  if (it != cache_.end()) return it->second;
  std::vector<NodeKeyFrame> frames;
  if (timeline_) frames = timeline_->getKeyFramesAtAnimationStart(nodeName_, animationName);
  // An unknown pose is not kept: the timeline may be given later, or the pose asked for before it exists.
  if (frames.empty()) {
    // Static because the caller gets a reference that must outlive this call.
    static const std::vector<NodeKeyFrame> kNone;
    return kNone;
  }
  // Adding further poses to a std::map leaves this reference valid; setSearchAction() with another
  // timeline clears the map and ends it.
  return cache_.emplace(animationName, std::move(frames)).first->second;
}

whisk::ActionInterval* FrameStatus::createAction(float duration, const std::string& animationName) {
  std::vector<whisk::FiniteTimeAction*> actions;
  for (const NodeKeyFrame& key : searchFrame(animationName)) {
    const whisk::Vec2& xy = key.frame.xy;
    switch (key.property) {
      case TrackProperty::position: actions.push_back(whisk::MoveTo::create(duration, xy)); break;
      case TrackProperty::rotation: actions.push_back(whisk::RotateTo::create(duration, key.frame.value)); break;
      case TrackProperty::scale: actions.push_back(whisk::ScaleTo::create(duration, xy.x, xy.y)); break;
      case TrackProperty::skew:
        if (isRotationSkew(xy)) {
          actions.push_back(whisk::RotateTo::create(duration, xy.x));
        } else {
          actions.push_back(whisk::SkewTo::create(duration, xy.x, xy.y));
        }
        break;
      default: break;  // opacity, visibility, colour and pictures are not part of a pose
    }
  }
  if (actions.empty()) return nullptr;
  return whisk::Spawn::create(actions);
}

bool FrameStatus::applayAnimation(const std::string& animationName) {
  // After setSearchAction(nullptr) this fails even for cached poses, since the node is reached
  // through the timeline's root.
  whisk::Node* root = timeline_ ? timeline_->getOriginalTarget() : nullptr;
  whisk::Node* node = root ? root->seekByName(nodeName_) : nullptr;
  if (!node) {
    whisk::log("FrameStatus: no running timeline holds a node named '%s'", nodeName_.c_str());
    return false;
  }
  const std::vector<NodeKeyFrame>& frames = searchFrame(animationName);
  for (const NodeKeyFrame& key : frames) {
    const whisk::Vec2& xy = key.frame.xy;
    switch (key.property) {
      case TrackProperty::position: node->setPosition(xy); break;
      case TrackProperty::rotation: node->setRotation(key.frame.value); break;
      case TrackProperty::scale: node->setScale(xy.x, xy.y); break;
      case TrackProperty::skew:
        if (isRotationSkew(xy)) {
          node->setRotation(xy.x);
        } else {
          node->setSkewX(xy.x);
          node->setSkewY(xy.y);
        }
        break;
      default: break;
    }
  }
  // Tells whether the pose has frames at all, even if they hold nothing but properties skipped
  // above.
  return !frames.empty();
}

void FrameStatus::remove() {
  // Poses that should stay available must have been looked up before this; cache_ itself is not
  // touched.
  if (timeline_) timeline_->removeNodeTimelines(nodeName_);
}
