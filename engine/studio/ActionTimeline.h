// ActionTimeline: plays a scene file's timeline on the tree built from that file.
//
// It is an Action run on the root of the tree; it finds each track's node by name below the root when
// started and moves it on the virtual clock (frame = seconds × frame rate, fractional frames tween).
// Named animations are frame ranges played once or looping; reaching the range's last frame calls the
// last-frame call-back (which may replace or clear itself, start another animation, or remove the tree).
// A node's key frames can be read at an animation's start frame (the poses screens move nodes to) and
// detached, after which the timeline leaves that node alone.
// Depends on: Action, Node, SceneData, Easing. Does not: own the nodes' lifetime beyond keeping the
// tracked nodes alive while it exists, or play sounds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/studio/SceneData.h"

namespace whisk::studio {

struct NodeKeyFrame {
  TrackProperty property;
  KeyFrame frame;
};

class ActionTimeline : public Action {
 public:
  static ActionTimeline* create(std::shared_ptr<const TimelineData> data);
  bool init(std::shared_ptr<const TimelineData> data);

  // --- playing ------------------------------------------------------------------------------------
  // Plays the named animation from its start frame; false (and one log line) for an unknown name.
  bool play(const std::string& animationName, bool loop);
  void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
  // Shows `frame` at once and stops there.
  void gotoFrameAndPause(int frame);
  void pause() { playing_ = false; }
  void resume() { playing_ = true; }
  bool isPlaying() const { return playing_; }
  bool isLooping() const { return loop_; }
  int getCurrentFrame() const { return static_cast<int>(currentFrame_); }
  int getStartFrame() const { return startFrame_; }
  int getEndFrame() const { return endFrame_; }
  void setTimeSpeed(float speed) { speed_ = speed; }
  float getTimeSpeed() const { return speed_; }

  const AnimationInfo* getAnimationInfo(const std::string& name) const { return data_->findAnimation(name); }
  bool isAnimationInfoExists(const std::string& name) const { return getAnimationInfo(name) != nullptr; }
  const TimelineData& getData() const { return *data_; }

  // Called each time the playing range reaches its last frame; an empty function clears it.
  void setLastFrameCallFunc(std::function<void()> callback) { lastFrameCallback_ = std::move(callback); }
  void clearLastFrameCallFunc() { lastFrameCallback_ = nullptr; }

  // --- key frames of one node ---------------------------------------------------------------------
  // Every key frame of the node's tracks that sits exactly on the animation's start frame; empty for an
  // unknown animation or node, or once the node's key frames were detached.
  std::vector<NodeKeyFrame> getKeyFramesAtAnimationStart(const std::string& nodeName,
                                                         const std::string& animationName) const;
  // Detaches every track of the named node: the timeline no longer moves it.
  void removeNodeTimelines(const std::string& nodeName);

  // --- Action -------------------------------------------------------------------------------------
  ActionTimeline* clone() const override;
  bool isDone() const override { return false; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;

 private:
  struct Binding {
    const Track* track;
    RefPtr<Node> node;  // null when the root has no node of the track's name
    const KeyFrame* shownPicture = nullptr;
  };

  void bind();
  void applyFrame(float frame);
  static void applyTrack(const Track& track, Node* node, float frame);

  std::shared_ptr<const TimelineData> data_;
  std::vector<std::string> detached_;  // node names whose tracks are skipped
  std::vector<Binding> bindings_;
  std::function<void()> lastFrameCallback_;
  double currentFrame_ = 0;
  int startFrame_ = 0;
  int endFrame_ = 0;
  bool loop_ = false;
  bool playing_ = false;
  float speed_ = 1;
};

}  // namespace whisk::studio
