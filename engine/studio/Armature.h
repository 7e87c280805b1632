// Armature: a skeletal character built from an armature file's data (see ArmatureData.h).
//
// Each bone poses one of its displays — a Skin, a sprite child of the armature drawn in bone z-order —
// from its bind pose, the movement's key frames (tweened with their easing) and the bone's own
// overrides set at run time (position and rotation added, scale multiplied). ArmatureAnimation plays
// movements once or looping, blends into a new movement from the current pose over the movement's
// blend frames, and reports start, complete and loopComplete to a call-back (which may play another
// movement, or remove the armature). Skins can be swapped at run time (a new sprite frame on a display,
// another display added), a bone switched to another display or to none (-1), and bones hit-tested.
// Depends on: ArmatureData, Sprite, SpriteFrameCache, TextureCache, the scheduler (update per frame).
// Does not: mesh-deform, carry sound or frame events, or nest armatures in bones.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene2d/Sprite.h"
#include "engine/studio/ArmatureData.h"

namespace whisk::studio {

class Armature;

// A display of a bone: a sprite that remembers the picture name its file gave it.
class Skin : public Sprite {
 public:
  static Skin* create(const DisplayData& display);
  // A display added at run time, showing `frame`.
  static Skin* createWithFrame(SpriteFrame* frame, const std::string& name);
  using Sprite::init;
  bool init(const DisplayData& display);
  const std::string& getDisplayName() const { return display_.name; }
  const Vec2& getOffset() const { return display_.offset; }

 private:
  DisplayData display_;
};

class Bone : public Ref {
 public:
  const std::string& getName() const { return data_->name; }
  Bone* getParentBone() const { return parent_; }
  const std::vector<Bone*>& getChildBones() const { return children_; }
  Armature* getArmature() const { return armature_; }

  // --- displays -----------------------------------------------------------------------------------
  // -1 hides the bone; an index past the list is refused with a log line.
  void changeDisplayWithIndex(int index, bool force = false);
  int getDisplayIndex() const { return displayIndex_; }
  const std::vector<Skin*>& getDisplays() const { return skins_; }
  // The display shown now, or null.
  Skin* getDisplayNode() const;
  // Puts a picture on display `index` (replacing its frame), or appends a display when index equals the
  // display count. False when index is beyond that or the frame is null.
  bool addDisplay(SpriteFrame* frame, int index);
  // The picture of the display shown now is replaced.
  void changeDisplay(SpriteFrame* frame);

  // --- run-time overrides, combined with the movement -----------------------------------------------
  void setPosition(const Vec2& position) { override_.position = position; }
  void setScale(float scale) { override_.scale = {scale, scale}; }
  void setScale(float x, float y) { override_.scale = {x, y}; }
  void setRotation(float degrees) { override_.rotation = degrees; }
  const Vec2& getPosition() const { return override_.position; }
  Vec2 getScale() const { return override_.scale; }
  float getRotation() const { return override_.rotation; }

  // --- geometry -----------------------------------------------------------------------------------
  // The bone's transform into the armature's space (valid after the armature's last update).
  const AffineTransform& getArmatureTransform() const { return armatureTransform_; }
  // The shown display's box in the armature's space; empty when it shows none.
  Rect getDisplayBoundingBox() const;
  // Whether a world point lies inside the shown display's picture rectangle.
  bool containsWorldPoint(const Vec2& worldPoint) const;
  int getZOrder() const { return z_; }
  uint8_t getAnimatedOpacity() const { return opacity_; }
  const Color3B& getAnimatedColor() const { return color_; }

 private:
  friend class Armature;
  friend class ArmatureAnimation;
  Bone(Armature* armature, const BoneData* data);

  Armature* armature_;  // not retained: the armature owns its bones
  const BoneData* data_;
  Bone* parent_ = nullptr;
  std::vector<Bone*> children_;
  std::vector<Skin*> skins_;  // children of the armature
  int displayIndex_ = -1;
  // What the movement says now (offsets from the bind pose), and what the game set.
  BonePose tween_;
  BonePose override_;
  int z_ = 0;
  Color3B color_ = Color3B::WHITE;
  uint8_t opacity_ = 255;
  AffineTransform armatureTransform_;
};

class ArmatureAnimation : public Ref {
 public:
  enum class MovementEventType { start, complete, loopComplete };
  using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string& movement)>;

  // blendFrames −1: the movement's own; loop −1: the movement's own, 0 once, 1 looping.
  // False (and one log line) for an unknown movement.
  bool play(const std::string& name, int blendFrames = -1, int loop = -1);
  bool playWithIndex(int index, int blendFrames = -1, int loop = -1);
  void stop();
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPlaying() const { return movement_ != nullptr && playing_ && !paused_; }
  bool isComplete() const { return complete_; }
  // Shows frame `frame` of the current movement and stops there.
  void gotoAndPause(int frame);
  const std::string& getCurrentMovementID() const;
  int getCurrentFrameIndex() const { return static_cast<int>(frame_); }
  int getMovementCount() const;
  void setSpeedScale(float scale) { speed_ = scale; }
  float getSpeedScale() const { return speed_; }
  void setMovementEventCallFunc(MovementEventCallback callback) { callback_ = std::move(callback); }

  void update(float dt);

 private:
  friend class Armature;
  explicit ArmatureAnimation(Armature* armature) : armature_(armature) {}
  void applyPose();
  void emit(MovementEventType type);

  Armature* armature_;  // not retained: the armature owns its animation
  const MovementData* movement_ = nullptr;
  double frame_ = 0;
  bool loop_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool complete_ = false;
  float speed_ = 1;
  // blending from the pose held when the movement started
  std::vector<BonePose> blendFrom_;
  std::vector<int> lastKeyFrame_;  // per bone: the key frame whose display and z were applied
  double blendElapsed_ = 0;
  int blendFrames_ = 0;
  MovementEventCallback callback_;
};

class Armature : public Node {
 public:
  // From the registry (ArmatureDataManager); null (and one log line) for an unknown name.
  static Armature* create(const std::string& name);
  using Node::init;  // the base's init() stays visible beside this one
  bool init(const std::string& name);
  ~Armature() override;

  const std::string& getArmatureName() const { return data_->name; }
  const ArmatureData& getArmatureData() const { return *data_; }
  Bone* getBone(const std::string& name) const;
  const std::unordered_map<std::string, Bone*>& getBoneDic() const { return boneByName_; }
  const std::vector<Bone*>& getBones() const { return bones_; }
  ArmatureAnimation* getAnimation() const { return animation_.get(); }

  // The union of the shown displays, in the parent's space (what the game hit-tests the body with).
  Rect getBoundingBox() const;

  // Poses every bone and skin now (the armature does it every frame while running).
  void updatePose();
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

 private:
  std::shared_ptr<const ArmatureData> data_;
  std::vector<Bone*> bones_;  // owned (one reference each), parents before children
  std::unordered_map<std::string, Bone*> boneByName_;
  RefPtr<ArmatureAnimation> animation_;
};

}  // namespace whisk::studio
