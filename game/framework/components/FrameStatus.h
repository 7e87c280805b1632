// FrameStatus: the poses an editor scene file names for one node ("pouring", "pourEnd", "start", ...),
// read from the scene's timeline: the node's key frames at a named animation's start frame. It turns
// them into "to" actions, applies them at once, or detaches the node from the timeline.
// Depends on: engine/studio ActionTimeline, engine actions. Does not: play the timeline.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/studio/ActionTimeline.h"

namespace whisk {
class ActionInterval;
}

class FrameStatus : public whisk::Ref {
 public:
  static FrameStatus* create(const std::string& nodeName);
  bool init(const std::string& nodeName);

  const std::string& getNodeName() const { return nodeName_; }
  // A new timeline forgets the poses kept from the old one; null lets go of it and keeps them.
  void setSearchAction(whisk::studio::ActionTimeline* timeline);
  whisk::studio::ActionTimeline* getSearchAction() const { return timeline_.get(); }

  // The node's key frames at the start frame of the named animation; empty when there is none. Results
  // are kept, so poses stay readable after remove().
  const std::vector<whisk::studio::NodeKeyFrame>& searchFrame(const std::string& animationName);
  // "To" actions of `duration` toward the pose, run together; null when the pose has no frame.
  whisk::ActionInterval* createAction(float duration, const std::string& animationName);
  // Puts the node (found by name below the timeline's root) into the pose at once; false when either is missing.
  bool applayAnimation(const std::string& animationName);
  // Detaches every key frame of the node from the timeline, which then leaves the node alone.
  void remove();

  // Whether a skew frame stands for a plain rotation (its two skews within 1 degree).
  static bool isRotationSkew(const whisk::Vec2& skew);

 private:
  std::string nodeName_;
  whisk::RefPtr<whisk::studio::ActionTimeline> timeline_;
  std::map<std::string, std::vector<whisk::studio::NodeKeyFrame>> cache_;
};
