#include "game/people/LQ_Model.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/WeakNode.h"
#include "engine/studio/ArmatureData.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ButtonClearance.h"
#include "game/framework/StudioLayer.h"

using namespace whisk;
using whisk::studio::Bone;

namespace LQ_Model_action {
// These name movements inside the armature file. Several roles share "2", so playing one of them
// shows the same movement as the default.
const std::string default_ac = "2";
const std::string run_action = "3";
const std::string jump_action = "6";
const std::string proud_action = "2";
const std::string dec_action = "2";
const std::string shake_hand_boy = "2";
const std::string shake_hand_girl = "2";
}  // namespace LQ_Model_action

namespace {
constexpr float kSwapOutSeconds = 0.7f;
constexpr float kSwapInSeconds = 0.5f;
// Room for arms and legs swinging past the idle outline while the child walks.
constexpr float kWalkSwing = 24;
constexpr float kPopUpStartScale = 0.2f;  // a popping-up child starts at a fifth of its size

// Zero counts as positive, so the result can carry a sign onto a size without ever wiping it out.
float signOf(float value) { return value < 0 ? -1.0f : 1.0f; }

// A picture name without its extension ("head1.png" → "head1").
std::string stem(const std::string& name) { return name.substr(0, name.find('.')); }

// A frame that shows nothing: a part whose picture is missing stays blank instead of showing a stray one.
SpriteFrame* emptyFrame() { return SpriteFrame::create(nullptr, Rect(), false, Vec2(), Size()); }
}  // namespace

// --- creation ---------------------------------------------------------------------------------------

LQ_Model* LQ_Model::createModel(int index, int level) {
  (void)level;  // kept for the callers' signature; every form is built from its index alone
  return whisk::createAutoreleasedBy<LQ_Model>([&](LQ_Model* model) { return model->initByindex(index); });
}

LQ_Model::~LQ_Model() = default;

bool LQ_Model::armatureOf(int index, std::string& file, std::string& sheet, std::string& name) {
  if (index < 0 || index > 7) return false;
  if (index < 4) {
    int n = index + 1;
    file = formatString("scenefiles/acg/%d/model%d/model%d/model%d.ExportJson", n, n, n, n);
    sheet = formatString("acg/%d/Plist.plist", n);
    name = formatString("model%d", n);
  } else {
    int n = index - 3;
    file = formatString("scenefiles/acg/%dchef/model%d/model%d/model%dchef.ExportJson", n, n, n, n);
    sheet = formatString("acg/%dchef/Plist.plist", n);
    name = formatString("model%dchef", n);
  }
  return true;
}

bool LQ_Model::initByindex(int index) {
  std::string file, sheet, name;
  if (!armatureOf(index, file, sheet, name)) {
    log("LQ_Model: there is no person with people index %d", index);
    return false;
  }
  peopleIndex_ = index;
  studio::ArmatureDataManager::getInstance().addArmatureFileInfo(file);
  // Added every time: a screen may have dropped unused frames since the armature file was first read.
  SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
  if (!Armature::init(name)) return false;
  changePic();
  return true;
}

// --- skins ------------------------------------------------------------------------------------------

void LQ_Model::changePic() {
  for (const auto& [boneName, bone] : getBoneDic()) {
    // Covers every display of a bone, not just the one showing, so a later switch of display also
    // finds this person's picture.
    for (studio::Skin* skin : bone->getDisplays()) {
      SpriteFrame* frame = getSpriteFrame(stem(skin->getDisplayName()));
      skin->setSpriteFrame(frame ? frame : emptyFrame());
    }
  }
}

SpriteFrame* LQ_Model::getSpriteFrame(const std::string& name) const {
  SpriteFrameCache& frames = SpriteFrameCache::getInstance();
  std::string own = isChef() ? formatString("acg/%dchef/model%d/Resources/%s.png", peopleIndex_ - 3, peopleIndex_ - 3,
                                            name.c_str())
                             : formatString("acg/%d/model%d/Resources/%s.png", peopleIndex_ + 1, peopleIndex_ + 1,
                                            name.c_str());
  // The older "ACG/<n>/" frame names are not looked up: every shipped sheet names its frames as above.
  return frames.getSpriteFrameByName(own);
}

// --- movements --------------------------------------------------------------------------------------

void LQ_Model::showDefaut() { getAnimation()->play(LQ_Model_action::default_ac); }

void LQ_Model::playEndDefault(const std::string& name) {
  getAnimation()->setMovementEventCallFunc(
      [this](Armature*, studio::ArmatureAnimation::MovementEventType type, const std::string&) {
        if (type == studio::ArmatureAnimation::MovementEventType::complete) showDefaut();
      });
  getAnimation()->play(name, -1, 0);
}

void LQ_Model::showFromOut(const Vec2& target, float duration, ActionHelper::ShowDirection dir) {
  stopAllActions();
  setPlace(target);
  placeOutside(target, dir);
  getAnimation()->play(LQ_Model_action::run_action);
  runAction(Sequence::create(MoveTo::create(duration, target), CallFunc::create(whileOnStage(this, [this] { showDefaut(); }))));
}

void LQ_Model::showEndWithHappy(const Vec2& target, float duration, ActionHelper::ShowDirection dir) {
  setPlace(target);
  placeOutside(target, dir);
  getAnimation()->play(LQ_Model_action::run_action);
  runAction(Sequence::create(MoveTo::create(duration, target),
                             CallFunc::create(whileOnStage(this, [this] { getAnimation()->play(LQ_Model_action::jump_action); }))));
}

Vec2 LQ_Model::outsideStart(const Vec2& target, ActionHelper::ShowDirection dir) {
  const Vec2 here = getPosition();
  placeOutside(target, dir);
  const Vec2 start = getPosition();
  setPosition(here);
  return start;
}

void LQ_Model::popUp(const Vec2& target, bool happy) {
  stopAllActions();
  setPlace(target);
  setPosition(target);
  const float scaleX = getScaleX(), scaleY = getScaleY();
  popScale_ = {scaleX, scaleY};
  popping_ = true;
  setScale(scaleX * kPopUpStartScale, scaleY * kPopUpStartScale);
  runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(kPopUpSeconds, scaleX, scaleY)),
                             CallFunc::create(whileOnStage(this, [this, happy] {
                               popping_ = false;
                               if (happy) {
                                 getAnimation()->play(LQ_Model_action::jump_action);
                               } else {
                                 showDefaut();
                               }
                             }))));
}

void LQ_Model::comeIn(const Vec2& target, float duration, ActionHelper::ShowDirection dir, bool happy) {
  if (!ButtonClearance::wayClear(this, outsideStart(target, dir), target)) {
    popUp(target, happy);
  } else if (happy) {
    showEndWithHappy(target, duration, dir);
  } else {
    showFromOut(target, duration, dir);
  }
}

void LQ_Model::placeOutside(const Vec2& target, ActionHelper::ShowDirection dir) {
  ActionHelper::setStartPostion(this, target, dir);
  // An armature has no content size of its own, so the helper puts its feet on the edge; half of its
  // drawn width more keeps the whole child off screen until it walks in.
  float half = halfWidth();
  if (dir == ActionHelper::kShowFromLeft) setPositionX(getPositionX() - half);
  if (dir == ActionHelper::kShowFromRight) setPositionX(getPositionX() + half);
}

float LQ_Model::halfWidth() const {
  // The box need not be centred on the node's position, so the offset of its middle is added. A
  // box 100 wide whose middle lies 10 to one side gives 50 + 10 + 24 = 84.
  Rect box = getBoundingBox();
  // The box is in the parent's space; the helper works in the parent's space too.
  return box.size.width / 2 + std::abs(box.getMidX() - getPositionX()) + kWalkSwing;
}

Vec2 LQ_Model::outsideEdge(bool left, float y) const {
  Director* director = Director::getInstance();
  Vec2 origin = director->getVisibleOrigin();
  Size visible = director->getVisibleSize();
  Node* parent = getParent();
  Vec2 world = parent ? parent->convertToWorldSpace({getPositionX(), y}) : Vec2(getPositionX(), y);
  // Subtracting the converted origin leaves only the length as scaled by the parents, without
  // their position.
  Vec2 worldHalf = parent ? parent->convertToWorldSpace({halfWidth(), 0}) - parent->convertToWorldSpace({0, 0})
                          : Vec2(halfWidth(), 0);
  float extra = getContentSize().width * getAnchorPoint().x + std::abs(worldHalf.x);
  // With a visible area from 0 to 960, an unscaled parent, no content width and a half width of
  // 84, the left spot is -84 and the right one 1044. Only x is converted back; y is returned as
  // given.
  world.x = left ? origin.x - extra : origin.x + visible.width + extra;
  Vec2 local = parent ? parent->convertToNodeSpace(world) : world;
  return {local.x, y};
}

bool LQ_Model::hop() {
  if (getNumberOfRunningActions() > 0) return false;
  SoundPlayer::getInstance()->playEffect(StudioLayer::generalBtnSound);
  playEndDefault(LQ_Model_action::jump_action);
  return true;
}

void LQ_Model::changeFocure(LQ_Model* other, std::function<void()> done) {
  if (other == this || !other) {
    if (done) done();
    return;
  }
  stopAllActions();
  WeakNode<LQ_Model> b(other);
  // Where each one stands or is walking to: a child tapped mid-walk takes the other's place and leaves
  // its own spot for the other, never the point it happened to be passing.
  const Vec2 bPosition = other->getPlace(), aPosition = getPlace();
  setPlace(bPosition);
  other->setPlace(aPosition);
  const int bZ = other->getLocalZOrder(), aZ = getLocalZOrder();
  // Sizes, not scales: a child tapped while it pops up trades the size it was growing to.
  const Vec2 aScale = getStandScale(), bScale = other->getStandScale();
  popping_ = other->popping_ = false;
  if (Node* parent = getParent()) parent->reorderChild(this, 1);
  getAnimation()->play(LQ_Model_action::run_action);

  auto swap = CallFunc::create(whileOnStage(this, [this, b, bPosition, aPosition, bZ, aZ, aScale, bScale] {
    if (Node* parent = getParent()) parent->reorderChild(this, bZ);
    setScale(std::abs(bScale.x), signOf(aScale.y) * std::abs(bScale.y));
    setPosition(outsideEdge(false, bPosition.y));
    LQ_Model* bRaw = b.get();
    if (!bRaw) return;  // the other child has gone: this one simply comes back to its new place
    float bTargetX;
    if (aPosition.x < bPosition.x) {
      bTargetX = signOf(bScale.x) * std::abs(aScale.x);
    } else {
      b->setScaleX(-1);
      bTargetX = -std::abs(aScale.x);
    }
    const float aScaleX = std::abs(aScale.x);
    b->stopAllActions();  // a walk-in still under way would pull it back to its old spot
    b->runAction(Sequence::create(
        Spawn::create(MoveTo::create(kSwapInSeconds, aPosition),
                      ScaleTo::create(kSwapInSeconds, bTargetX, signOf(bScale.y) * std::abs(aScale.y))),
        CallFunc::create(whileOnStage(bRaw, [bRaw, aScaleX] { bRaw->setScaleX(-aScaleX); }))));
    b->getAnimation()->play(LQ_Model_action::run_action);
    if (Node* parent = b->getParent()) parent->reorderChild(bRaw, aZ);
  }));
  auto arrive = CallFunc::create(whileOnStage(this, [this, b, done = std::move(done)] {
    showDefaut();
    if (LQ_Model* bRaw = b.get()) bRaw->showDefaut();
    if (done) done();
  }));
  bool leftFirst = aScale.x > 0;
  runAction(Sequence::create(MoveTo::create(kSwapOutSeconds, outsideEdge(leftFirst, aPosition.y)), swap,
                             MoveTo::create(kSwapInSeconds, bPosition), arrive));
}

// --- face and hat -----------------------------------------------------------------------------------

void LQ_Model::showBone(Bone* bone, int displayIndex) {
  if (!bone) return;
  // The chef's hat belongs to the chef form: only the hat animation switches it.
  if (bone->getName() == "hat" && isChef()) return;
  for (Bone* child : bone->getChildBones()) showBone(child, displayIndex);
  // A negative index is passed on and hides the bone, while one past the end leaves the bone as it
  // is. With two displays, 0 and 1 switch and 2 does nothing.
  if (displayIndex < 0 || displayIndex < static_cast<int>(bone->getDisplays().size())) {
    bone->changeDisplayWithIndex(displayIndex);
  }
}

void LQ_Model::hideFace() {
  Bone* head = getFace();
  if (!head) return;
  // Only the parts attached to the head are hidden; the head bone keeps its own display.
  for (Bone* child : head->getChildBones()) showBone(child, -1);
}

void LQ_Model::changeFace(SpriteFrame* frame) {
  Bone* head = getFace();
  if (!frame || !head) return;
  // The parts attached to the head are not touched here; hideFace does that. The scale and offsets
  // set below for head and hat stay until showFace puts them back.
  head->changeDisplay(frame);
  head->setScale(0.8f);
  head->setPosition({0, 30});
  if (Bone* hat = getBone("hat")) {
    hat->setScale(1.2f);
    hat->setRotation(15);
    hat->setPosition({60, 110});
  }
}

void LQ_Model::showFace() {
  if (Bone* hat = getBone("hat")) {
    hat->setRotation(0);
    hat->setScale(1.0f);
    hat->setPosition({0, 0});
  }
  Bone* head = getFace();
  if (!head) return;
  for (studio::Skin* skin : head->getDisplays()) {
    // Skins are looked up again by their display names, which brings back the person's own
    // pictures whatever frame the head was given.
    SpriteFrame* frame = getSpriteFrame(stem(skin->getDisplayName()));
    skin->setSpriteFrame(frame ? frame : emptyFrame());
  }
  head->setScale(1.0f);
  head->setPosition({0, 0});
  for (Bone* child : head->getChildBones()) {
    if (!child->getDisplays().empty()) child->changeDisplayWithIndex(0);
  }
}

// --- touches ----------------------------------------------------------------------------------------

void LQ_Model::setEnable(bool enabled) {
  // The flag is stored as well, because the listener does not exist until the first entering
  // transition has finished and takes its state from here.
  enabled_ = enabled;
  if (listener_) listener_->setEnabled(enabled);
}

bool LQ_Model::touchesHead(const Vec2& location) const {
  Bone* head = getFace();
  // Without a face function the head does not count as touched, and the touch is judged by the
  // body's box alone.
  return head && faceTouchCall && head->getDisplayNode() && head->containsWorldPoint(location);
}

bool LQ_Model::touchesBody(const Vec2& location) const {
  Node* parent = getParent();
  Vec2 local = parent ? parent->convertToNodeSpace(location) : location;
  return getBoundingBox().containsPoint(local);
}

bool LQ_Model::onTouchBegan(Touch* touch, Event*) {
  Vec2 location = touch->getLocation();
  // The touch is claimed even when no body function is set, and since the listener swallows
  // touches, listeners behind the model do not get it.
  return touchesHead(location) || touchesBody(location);
}

void LQ_Model::onTouchEnded(Touch* touch, Event*) {
  Vec2 location = touch->getLocation();
  // The place of release decides, not the place of the first touch: a finger that slid off the
  // model calls nothing, and one that slid from body to head calls the face function.
  if (touchesHead(location)) {
    auto call = faceTouchCall;  // the call may replace or clear it
    call(this);
    return;
  }
  if (touchesBody(location) && touchEndCall) {
    auto call = touchEndCall;
    call(this, touch);
  }
}

void LQ_Model::onEnterTransitionDidFinish() {
  Armature::onEnterTransitionDidFinish();
  // The listener is made once and registered again on each later entry, matching its removal on
  // exit.
  if (!listener_) {
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->setEnabled(enabled_);
    listener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  }
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void LQ_Model::onExitTransitionDidStart() {
  if (listener_) Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
  Armature::onExitTransitionDidStart();
}
