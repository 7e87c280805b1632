/*
 * Builds a skeleton from shared armature data and animates it. ArmatureAnimation samples the
 * current movement's key frames into each bone's tween, colour, depth and display;
 * Armature::updatePose then combines bind pose, tween and override, applies the parent bone's
 * transform and places the shown skin. Skins are children of the armature node itself, not of one
 * another, so each receives its bone's full transform in armature space. Each update runs the
 * animation first and the pose second.
 */
#include "engine/studio/Armature.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"

namespace whisk::studio {
namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

BonePose lerpPose(const BonePose& a, const BonePose& b, float t) {
  // Angles are mixed as plain numbers, not by the shortest way round: halfway from 350 to 10
  // degrees is 180.
  return {Vec2::lerp(a.position, b.position, t), Vec2::lerp(a.scale, b.scale, t), lerp(a.rotation, b.rotation, t),
          Vec2::lerp(a.skew, b.skew, t)};
}

// The same map as Node's transform with the anchor at the origin: rotations turn each axis clockwise.
AffineTransform poseTransform(const BonePose& pose) {
  float rx = degreesToRadians(pose.rotation + pose.skew.x), ry = degreesToRadians(pose.rotation + pose.skew.y);
  // A rotation of 90 degrees at scale 1 gives a = 0 and b = -1: the x axis points down, which is
  // clockwise with y up.
  return {std::cos(rx) * pose.scale.x, -std::sin(rx) * pose.scale.x, std::sin(ry) * pose.scale.y,
          std::cos(ry) * pose.scale.y, pose.position.x, pose.position.y};
}

// Gives a node the position, scales and rotation skews that make its transform `m` (anchor centred).
void placeNode(Node* node, const AffineTransform& m) {
  // Undoes poseTransform: the length of each axis is its scale and its direction is its angle. A
  // negative scale comes back as a positive one with that axis turned half a circle, which gives
  // the same matrix.
  float scaleX = std::sqrt(m.a * m.a + m.b * m.b), scaleY = std::sqrt(m.c * m.c + m.d * m.d);
  node->setRotationSkewX(radiansToDegrees(std::atan2(-m.b, m.a)));
  node->setRotationSkewY(radiansToDegrees(std::atan2(m.c, m.d)));
  node->setScale(scaleX, scaleY);
  node->setPosition(m.tx, m.ty);
}

}  // namespace

// --- Skin ----------------------------------------------------------------------------------------

Skin* Skin::create(const DisplayData& display) { return createAutoreleased<Skin>(display); }

bool Skin::init(const DisplayData& display) {
  if (!Sprite::init()) return false;
  display_ = display;
  setAnchorPoint({0.5f, 0.5f});
  // A frame from a loaded sheet wins over a separate picture file.
  if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(display.name)) {
    setSpriteFrame(frame);
    return true;
  }
  // Not in a sheet: a picture beside the armature file, else a path from the asset root.
  FileUtils& files = FileUtils::getInstance();
  const std::string& file = files.isFileExist(display.file) ? display.file : display.name;
  if (Texture2D* texture = TextureCache::getInstance().addImage(file)) setTexture(texture);
  // Succeeds even without a picture, leaving a blank skin. Armature::init uses the result
  // unchecked, and key frames choose displays by index, so each display must keep its place.
  return true;
}

Skin* Skin::createWithFrame(SpriteFrame* frame, const std::string& name) {
  Skin* skin = createAutoreleased<Skin>();
  if (skin) {
    skin->display_.name = name;
    skin->setAnchorPoint({0.5f, 0.5f});
    skin->setSpriteFrame(frame);
  }
  return skin;
}

// --- Bone ----------------------------------------------------------------------------------------

Bone::Bone(Armature* armature, const BoneData* data) : armature_(armature), data_(data), z_(data->z) {}

Skin* Bone::getDisplayNode() const {
  return displayIndex_ >= 0 && displayIndex_ < int(skins_.size()) ? skins_[size_t(displayIndex_)] : nullptr;
}

void Bone::changeDisplayWithIndex(int index, bool force) {
  // Index -1 is valid and hides every skin; other values outside the list leave the display as it
  // was.
  if (index < -1 || index >= int(skins_.size())) {
    log("Bone %s: there is no display %d", getName().c_str(), index);
    return;
  }
  // Armature::init passes force so that the first choice sets the visible flags even if the index
  // already matches.
  if (index == displayIndex_ && !force) return;
  displayIndex_ = index;
  for (size_t i = 0; i < skins_.size(); ++i) skins_[i]->setVisible(int(i) == index);
}

bool Bone::addDisplay(SpriteFrame* frame, int index) {
  // An index equal to the number of skins appends one, a smaller one replaces that skin's picture,
  // and a larger one is refused so the list has no gaps. An appended skin stays hidden until its
  // index is chosen.
  if (!frame || index < 0 || index > int(skins_.size())) return false;
  if (index == int(skins_.size())) {
    Skin* skin = Skin::createWithFrame(frame, getName());
    skin->setVisible(false);
    armature_->addChild(skin, z_);
    skins_.push_back(skin);
  }
  skins_[size_t(index)]->setSpriteFrame(frame);
  return true;
}

void Bone::changeDisplay(SpriteFrame* frame) {
  if (Skin* skin = getDisplayNode(); skin && frame) skin->setSpriteFrame(frame);
}

Rect Bone::getDisplayBoundingBox() const {
  Skin* skin = getDisplayNode();
  return skin ? skin->getBoundingBox() : Rect();
}

bool Bone::containsWorldPoint(const Vec2& worldPoint) const {
  Skin* skin = getDisplayNode();
  if (!skin || !skin->isVisible()) return false;
  const Size& size = skin->getContentSize();
  // Testing in the skin's own space makes the hit area follow rotation and skew, which an upright
  // bounding box would not.
  return Rect(0, 0, size.width, size.height).containsPoint(skin->convertToNodeSpace(worldPoint));
}

// --- ArmatureAnimation ---------------------------------------------------------------------------

bool ArmatureAnimation::play(const std::string& name, int blendFrames, int loop) {
  const MovementData* movement = armature_->getArmatureData().findMovement(name);
  if (!movement) {
    log("Armature %s: no movement named \"%s\"", armature_->getArmatureName().c_str(), name.c_str());
    return false;
  }
  const std::vector<Bone*>& bones = armature_->getBones();
  // Blend from whatever the bones show now, unless nothing has played yet.
  blendFrames_ = movement_ ? (blendFrames >= 0 ? blendFrames : movement->blendFrames) : 0;
  blendFrom_.resize(bones.size());
  // Copied before applyPose overwrites the tweens. A movement started in the middle of a blend
  // therefore continues from the half-blended pose.
  for (size_t i = 0; i < bones.size(); ++i) blendFrom_[i] = bones[i]->tween_;
  blendElapsed_ = 0;
  movement_ = movement;
  // A negative loop takes the movement's own setting, 0 plays once and a positive value repeats.
  loop_ = loop < 0 ? movement->loop : loop > 0;
  frame_ = 0;
  playing_ = true;
  paused_ = false;
  complete_ = false;
  // The value -1 matches no key frame, so applyPose treats the first one as newly reached and sets
  // its display and depth.
  lastKeyFrame_.assign(bones.size(), -1);
  applyPose();
  armature_->updatePose();
  // Sent last, when the new state and pose are in place, because the call-back may start another
  // movement.
  emit(MovementEventType::start);
  return true;
}

bool ArmatureAnimation::playWithIndex(int index, int blendFrames, int loop) {
  const auto& movements = armature_->getArmatureData().movements;
  if (index < 0 || index >= int(movements.size())) {
    log("Armature %s: no movement number %d", armature_->getArmatureName().c_str(), index);
    return false;
  }
  return play(movements[size_t(index)].name, blendFrames, loop);
}

void ArmatureAnimation::stop() { playing_ = false; }

void ArmatureAnimation::gotoAndPause(int frame) {
  if (!movement_) return;
  // With a duration of 30, asking for frame 45 shows frame 30. Blending is switched off below so
  // the pose is exactly that frame's.
  frame_ = std::clamp(frame, 0, movement_->duration);
  blendFrames_ = 0;
  playing_ = false;
  applyPose();
  armature_->updatePose();
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
  static const std::string kNone;
  return movement_ ? movement_->name : kNone;
}

int ArmatureAnimation::getMovementCount() const { return int(armature_->getArmatureData().movements.size()); }

void ArmatureAnimation::update(float dt) {
  if (!movement_ || !playing_ || paused_) return;
  // At 60 frames a second and speed 1, a step of 0.05 seconds advances 3 frames; the fraction is
  // kept between updates.
  double frames = static_cast<double>(dt) * armature_->getArmatureData().frameRate * speed_;
  frame_ += frames;
  blendElapsed_ += frames;
  const double duration = movement_->duration;
  if (frame_ < duration) {
    applyPose();
    return;
  }
  if (loop_) {
    // Carries the overshoot into the next round: at duration 30, frame 31.5 becomes 1.5. A step
    // long enough to pass several rounds still sends one loopComplete.
    frame_ = std::fmod(frame_ - duration, duration);
    // Forgets the reached key frames so that each round applies displays and depths afresh, even
    // for a bone with a single key frame.
    lastKeyFrame_.assign(lastKeyFrame_.size(), -1);
    applyPose();
    emit(MovementEventType::loopComplete);
  } else {
    frame_ = duration;
    // The flags are settled before the event, since a play() made from the call-back sets them
    // again and must not be overwritten afterwards.
    playing_ = false;
    complete_ = true;
    applyPose();
    emit(MovementEventType::complete);
  }
}

void ArmatureAnimation::applyPose() {
  const std::vector<Bone*>& bones = armature_->getBones();
  const float frame = static_cast<float>(frame_);
  // Four frames into a ten-frame blend gives 0.4; without a blend the value is 1 and the target
  // pose is used unmixed.
  const float blend = blendFrames_ > 0 ? std::min(1.0f, static_cast<float>(blendElapsed_ / blendFrames_)) : 1.0f;
  for (size_t i = 0; i < bones.size(); ++i) {
    Bone* bone = bones[i];
    auto it = movement_->bones.find(bone->getName());
    BonePose target;  // a bone the movement does not name rests in its bind pose
    if (it != movement_->bones.end()) {
      const std::vector<BoneFrame>& frames = it->second;
      // Finds the first key frame after the current time, so the list must be sorted and not
      // empty. With keys at 0, 10 and 20, frame 14 lies between 10 and 20 with t = 0.4 before
      // easing. Before the first key or from the last one on, that key is held, and t = 0 avoids
      // dividing by a zero span.
      auto next = std::upper_bound(frames.begin(), frames.end(), frame,
                                   [](float f, const BoneFrame& k) { return f < static_cast<float>(k.frame); });
      size_t fromIndex = next == frames.begin() ? 0 : size_t(next - frames.begin()) - 1;
      const BoneFrame& from = frames[fromIndex];
      const BoneFrame& to = (next == frames.begin() || next == frames.end()) ? from : *next;
      float t = &from == &to ? 0 : applyEase(from.ease, (frame - from.frame) / float(to.frame - from.frame));
      target = lerpPose(from.offset, to.offset, t);
      bone->color_ = {uint8_t(lerp(from.color.r, to.color.r, t)), uint8_t(lerp(from.color.g, to.color.g, t)),
                      uint8_t(lerp(from.color.b, to.color.b, t))};
      bone->opacity_ = uint8_t(std::lround(lerp(from.opacity, to.opacity, t)));
      // Displays and depth change when a key frame is reached, so a display the game chose stays
      // until the movement itself says otherwise.
      if (lastKeyFrame_[i] != int(fromIndex)) {
        lastKeyFrame_[i] = int(fromIndex);
        bone->z_ = from.z;
        bone->changeDisplayWithIndex(from.display);
      }
    }
    // Blending covers the pose alone; colour, opacity, depth and display switch to the new
    // movement at once. A bone the movement does not name keeps its previous values for those
    // four.
    bone->tween_ = blend < 1 ? lerpPose(blendFrom_[i], target, applyEase(Ease::sineInOut, blend)) : target;
  }
}

void ArmatureAnimation::emit(MovementEventType type) {
  if (!callback_) return;
  // Copied: the call-back may replace itself, play another movement or remove the armature.
  MovementEventCallback callback = callback_;
  callback(armature_, type, movement_->name);
}

// --- Armature ------------------------------------------------------------------------------------

Armature* Armature::create(const std::string& name) { return createAutoreleased<Armature>(name); }

bool Armature::init(const std::string& name) {
  if (!Node::init()) return false;
  data_ = ArmatureDataManager::getInstance().getSharedArmatureData(name);
  if (!data_) {
    log("Armature: no armature named \"%s\" is loaded (add its file to ArmatureDataManager first)", name.c_str());
    return false;
  }
  setName(name);
  setAnchorPoint({0.5f, 0.5f});
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  for (const BoneData& boneData : data_->bones) {
    Bone* bone = new Bone(this, &boneData);
    if (!boneData.parent.empty()) {
      // Parents must come before their children in the data: at() throws for a parent not yet
      // created, and updatePose relies on the same order.
      bone->parent_ = boneByName_.at(boneData.parent);
      bone->parent_->children_.push_back(bone);
    }
    for (const DisplayData& display : boneData.displays) {
      Skin* skin = Skin::create(display);
      skin->setVisible(false);
      addChild(skin, boneData.z);
      bone->skins_.push_back(skin);
    }
    bone->changeDisplayWithIndex(boneData.display, true);
    bones_.push_back(bone);
    boneByName_[boneData.name] = bone;
  }
  animation_ = RefPtr<ArmatureAnimation>(new ArmatureAnimation(this));
  animation_->release();  // the RefPtr holds the only reference
  // Shows the bind pose before any movement has played.
  updatePose();
  return true;
}

Armature::~Armature() {
  // Gives up the reference each bone was created with in init.
  for (Bone* bone : bones_) bone->release();
}

Bone* Armature::getBone(const std::string& name) const {
  auto it = boneByName_.find(name);
  return it == boneByName_.end() ? nullptr : it->second;
}

void Armature::updatePose() {
  for (Bone* bone : bones_) {
    const BonePose& bind = bone->data_->bind;
    const BonePose& tween = bone->tween_;
    const BonePose& user = bone->override_;
    // Positions and angles add while scales multiply, so an untouched override is neutral at 0 and
    // 1. A bind rotation of 30, a tween of 15 and an override of -5 give 40 degrees.
    BonePose pose{bind.position + tween.position + user.position,
                  {bind.scale.x * tween.scale.x * user.scale.x, bind.scale.y * tween.scale.y * user.scale.y},
                  bind.rotation + tween.rotation + user.rotation,
                  bind.skew + tween.skew + user.skew};
    AffineTransform local = poseTransform(pose);
    // Uses the parent's transform from this same pass, which is ready because parents stand
    // earlier in bones_.
    bone->armatureTransform_ = bone->parent_ ? local.concat(bone->parent_->armatureTransform_) : local;
    Skin* skin = bone->getDisplayNode();
    if (!skin) continue;
    // The skin's offset is applied first, in the bone's space, so it turns and scales with the
    // bone.
    placeNode(skin, AffineTransform::translation(skin->getOffset().x, skin->getOffset().y).concat(bone->armatureTransform_));
    if (skin->getLocalZOrder() != bone->z_) skin->setLocalZOrder(bone->z_);
    // Rewritten on each pass, so a colour or opacity set directly on the shown skin lasts only
    // until the next one.
    skin->setColor(bone->color_);
    skin->setOpacity(bone->opacity_);
  }
}

Rect Armature::getBoundingBox() const {
  bool any = false;
  Rect box;
  for (Bone* bone : bones_) {
    Skin* skin = bone->getDisplayNode();
    if (!skin || !skin->isVisible()) continue;
    Rect r = skin->getBoundingBox();
    // The first box is taken as it is; uniting it with the empty starting rectangle could stretch
    // the result to the origin.
    box = any ? box.unionWithRect(r) : r;
    any = true;
  }
  return getNodeToParentTransform().applyToRect(box);
}

void Armature::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void Armature::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

void Armature::update(float dt) {
  // A movement call-back may remove the armature, and updatePose still needs it afterwards.
  RefPtr<Armature> keepAlive(this);
  animation_->update(dt);
  // Runs even when the animation is paused or stopped, so changed bone overrides still show.
  updatePose();
}

}  // namespace whisk::studio
