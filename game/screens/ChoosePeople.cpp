/*
 * Runs the choice of a chef among four children and the change into chef's clothes once that child
 * has a photo. Each child has two numbers, 0 to 3 for the plain form and the same plus 4 for the
 * chef form, so 2 and 6 are one child. The first entry walks the children in; a tap swaps bench
 * and front through touchBoneEnd, and showHat, dressLanded and flyHat follow one another by
 * callbacks. A change of form replaces the model's node, and people_ and chosen_ are raw pointers,
 * so each such swap has to update both.
 */
#include "game/screens/ChoosePeople.h"

#include <algorithm>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/ButtonClearance.h"
#include "game/framework/StudioLayer.h"
#include "game/people/LQ_Model.h"
#include "game/people/PeopleData.h"
#include "game/platform/Analytics.h"
#include "game/platform/RuntimePermissionManager.h"
#include "game/platform/SSCMoreGameButton.h"

using namespace whisk;

const Vec2 ChoosePeople::kChefPlace{0.5f, 0.2599f};
const Vec2 ChoosePeople::kBackRow[3] = {{0.8f, 0.6781f}, {0.5f, 0.6781f}, {0.2f, 0.6781f}};

namespace {
const char* const kMusic = "sound/bg/BG_START.mp3";
const char* const kAnalyticsScreen = "food0.0_cupcake_takephoto";
const char* const kChooseVoice = "sound/Voice Over/tap to choose chef.mp3";
const char* const kChefVoice = "sound/Voice Over/you are the chef.mp3";
const char* const kSuccessSound = "sound/general/draw_success.mp3";
const char* const kHatSound = "sound/award stick_in.mp3";
const char* const kSparkles = "particles/decorateParticle.plist";
const char* const kPhotoFrame = "PNG/photo/head.png";
const char* const kHatLock = "the chef's hat";
constexpr float kWalkSeconds = 0.8f;
constexpr float kFlySeconds = 0.7f;
constexpr float kHatSeconds = 0.5f;
constexpr float kBackRowScale = 0.7f;
// An offset from the hat's landing point, not a place on the screen: flyHat adds it for the start
// and moves by its negative to land.
const Vec2 kHatStart{400, 500};
constexpr int kChefZOrder = 2;
constexpr int kMoreGamesZOrder = 15;
constexpr int kHatZOrder = 10;
constexpr int kSparklesZOrder = 30;

// The person's chef photo, or the photo frame that invites one.
SpriteFrame* faceFrameOf(int peopleIndex) {
  // Photos are looked up under the chef number, so both forms share one: 1 % 4 + 4 and 5 % 4 + 4
  // are both 5. Without a photo the frame picture is used, and the result is null when that can't
  // be loaded either.
  if (Sprite* photo = PeopleData::getPeopleFace(peopleIndex % 4 + 4)) return photo->getSpriteFrame();
  Texture2D* frame = TextureCache::getInstance().addImage(kPhotoFrame);
  return frame ? SpriteFrame::createWithTexture(frame) : nullptr;
}

bool hasPhoto(int peopleIndex) { return PeopleData::getPeopleFace(peopleIndex % 4 + 4) != nullptr; }

// Where a node's picture is centred, in world space.
Vec2 worldCentre(Node* node) {
  const Size& size = node->getContentSize();
  return node->convertToWorldSpace({size.width / 2, size.height / 2});
}
}  // namespace

ChoosePeople* ChoosePeople::create() { return createAutoreleased<ChoosePeople>(); }

// --- creation ---------------------------------------------------------------------------------------

bool ChoosePeople::init() {
  if (!BaseStepLayer::init()) return false;
  if (!loadStudioLayer(kScene)) return false;
  optionLayer_ = studioLayer_->getNodeByName("optionLayer");
  if (!optionLayer_) {
    log("ChoosePeople: %s has no \"optionLayer\"", kScene);
    return false;
  }
  chosen_ = nullptr;

  SSCMoreGameButton::addBelowHome(this, studioLayer_->getNodeByName("btn_home"), kMoreGamesZOrder);
  return true;
}

Vec2 ChoosePeople::stagePoint(const Vec2& fraction) const {
  const Size& size = optionLayer_->getContentSize();
  return {size.width * fraction.x, size.height * fraction.y};
}

// Builds the child without placing it: the caller still has to set its scale and place, add it to
// a parent, bind its touch and enter it in people_. Null when the model can't be made, which each
// caller checks.
LQ_Model* ChoosePeople::makePerson(int index) {
  LQ_Model* model = LQ_Model::createModel(index, -1);
  if (!model) return nullptr;  // the model has logged why
  model->hideFace();
  model->changeFace(faceFrameOf(index));
  return model;
}

void ChoosePeople::bindTouch(LQ_Model* model) {
  model->touchEndCall = [this](LQ_Model* tapped, Touch* touch) { touchBoneEnd(tapped, touch); };
}

// --- entrance ---------------------------------------------------------------------------------------

void ChoosePeople::onEnterTransitionDidFinish() {
  BaseStepLayer::onEnterTransitionDidFinish();
  // chosen_ doubles as the first-entry flag: it is null until firstEntry has made the chef, so a
  // later return from the camera just refreshes the face.
  if (!chosen_) {
    firstEntry();
  } else {
    refreshChosenFace();
  }
}

void ChoosePeople::firstEntry() {
  if (Node* next = studioLayer_->getNodeByName("btn_next")) next->stopAllActions();
  SoundPlayer::getInstance()->playBackGroundMusic(kMusic);
  Analytics::getInstance()->sendScreenEvent(kAnalyticsScreen);
  SoundPlayer::getInstance()->playEffect(kChooseVoice);

  int current = PeopleData::getCurrentPeople();
  // With a photo the front child starts in chef form, otherwise in plain form: current 6 gives
  // model 6 or model 2.
  chosen_ = makePerson(hasPhoto(current) ? current % 4 + 4 : current % 4);
  if (!chosen_) return;
  optionLayer_->addChild(chosen_, kChefZOrder);
  chosen_->comeIn(ButtonClearance::clearSpot(chosen_, stagePoint(kChefPlace)), kWalkSeconds,
                  ActionHelper::kShowFromRight, false);
  bindTouch(chosen_);  // the chef hops when tapped
  people_.push_back(chosen_);

  int slot = 0;
  // The chef is left out and the others get slots in order: with 5 in front, 4, 6 and 7 take slots
  // 0, 1 and 2.
  for (int chef = 4; chef <= 7; ++chef) {
    if (chef == current) continue;
    // The random part stays below 0.2 s and the step is 0.4 s, so the walks start in slot order:
    // slot 0 after 0.6 to 0.79 s, slot 1 after 1.0 to 1.19 s, slot 2 after 1.4 to 1.59 s.
    float delay = 0.6f + 0.4f * slot + 0.01f * static_cast<float>(lrand48() % 20);
    ActionHelper::delayFunc(delay, this, [this, chef, slot] { walkInBackRow(chef % 4, slot); });
    ++slot;
  }
}

void ChoosePeople::walkInBackRow(int person, int slot) {
  LQ_Model* model = makePerson(person);
  if (!model) return;
  model->setScale(-kBackRowScale, kBackRowScale);
  optionLayer_->addChild(model);
  // The bench runs under the corner buttons: its children stand clear of them, evenly spaced, and pop up
  // there when walking in would take them behind the buttons.
  std::vector<Vec2> bench;
  for (const Vec2& place : kBackRow) bench.push_back(stagePoint(place));
  // The whole row is worked out on each call and one slot taken from it, so that the separate
  // calls agree on the spacing.
  model->comeIn(ButtonClearance::clearRow(model, bench)[slot], kWalkSeconds, ActionHelper::kShowFromLeft, false);
  bindTouch(model);
  people_.push_back(model);
  // Slot 2 starts last, so the prompt waits until the bench is being filled to its end. faceClick
  // stores false under the key, which keeps the finger away on later entries too.
  if (slot == 2 && finger_ && KeyValueStore::getInstance().getBoolForKey(kFingerPromptKey, true)) {
    finger_->setVisible(true);
    finger_->runAction(ActionHelper::createUpDownPrompt());
  }
}

// Back from the camera: the chosen child shows the photo just taken, or loses a deleted one.
void ChoosePeople::refreshChosenFace() {
  // Three cases act: a plain child with a photo gets the face and then the dress and hat, a chef
  // with a photo gets just the new face, and a chef whose photo is gone is replaced by the plain
  // model. A plain child without a photo stays as it is.
  int index = chosen_->getPeopleIndex();
  Sprite* photo = PeopleData::getPeopleFace(index % 4 + 4);
  if (photo && index < 4) {
    chosen_->changeFace(photo->getSpriteFrame());
    showHat();
  } else if (photo) {
    chosen_->changeFace(photo->getSpriteFrame());
  } else if (index >= 4) {
    LQ_Model* plain = makePerson(index % 4);
    if (!plain) return;
    plain->setScale(chosen_->getScaleX(), chosen_->getScaleY());
    plain->setPosition(chosen_->getPlace());
    plain->setPlace(chosen_->getPlace());
    bindTouch(plain);
    plain->getAnimation()->play(LQ_Model_action::default_ac, -1, 1);
    chosen_->getParent()->addChild(plain, chosen_->getLocalZOrder());
    LQ_Model* old = chosen_;
    replacePerson(old, plain);
    old->removeFromParent();
    chosen_ = plain;
  }
}

void ChoosePeople::replacePerson(LQ_Model* old, LQ_Model* replacement) {
  std::replace(people_.begin(), people_.end(), old, replacement);
}

// --- choosing ---------------------------------------------------------------------------------------

void ChoosePeople::touchBoneEnd(LQ_Model* tapped, Touch*) {
  // Swaps the tapped child with the chef. changeFocure gets the rest as a callback, so chosen_
  // still names the old chef until that runs; the photo button and the children are off in
  // between.
  LQ_Model* front = chosen_;
  if (!front) return;
  if (tapped == front) {
    tapped->hop();  // already the chef: a hop, not nothing
    return;
  }
  PeopleData::setCurrentPeople(tapped->getPeopleIndex() % 4 + 4);
  setFaceTouchEnabled(false);
  tapped->touchEndCall = nullptr;

  // A chef with a photo goes back to the bench in plain form: the plain child waits there, hidden.
  LQ_Model* plain = nullptr;
  if (hasPhoto(front->getPeopleIndex())) {
    plain = makePerson(front->getPeopleIndex() % 4);
    if (plain) {
      plain->setScale(tapped->getScaleX(), tapped->getScaleY());
      // It waits where the chef will sit: the tapped child's place, wherever it is on its walk.
      plain->setPosition(tapped->getPlace());
      plain->setPlace(tapped->getPlace());
      tapped->getParent()->addChild(plain, tapped->getLocalZOrder());
      bindTouch(plain);
      plain->getAnimation()->play(LQ_Model_action::default_ac, -1, 1);
      replacePerson(front, plain);
      // Scale 0 keeps the plain child out of sight while the chef form goes back to the same
      // place; the callback then gives it the bench scale.
      plain->setScale(0);
    }
  }
  // Comes after the plain child has joined people_, so that it is switched off with the others.
  enablePeople(false);
  tapped->changeFocure(front, [this, front, tapped, plain] {
    bindTouch(front);
    if (plain) {
      plain->setScale(-kBackRowScale, kBackRowScale);
      front->removeFromParent();
    }
    chosen_ = tapped;
    LQ_Model* benched = plain ? plain : front;
    Vec2 seat = benched->getParent()->convertToWorldSpace(benched->getPlace());
    log("ChoosePeople: child %d is the chef; child %d sits on the bench at (%.0f, %.0f)", tapped->getPeopleIndex(),
        benched->getPeopleIndex(), seat.x, seat.y);
    enablePeople(true);
    if (hasPhoto(tapped->getPeopleIndex())) showHat();
    setFaceTouchEnabled(true);
  });
}

void ChoosePeople::enablePeople(bool enabled) {
  for (LQ_Model* model : people_) model->setEnable(enabled);
}

void ChoosePeople::setFaceTouchEnabled(bool enabled) {
  if (auto* face = dynamic_cast<ui::Widget*>(studioLayer_->getNodeByName("faceTouch"))) face->setEnabled(enabled);
}

// --- the chef's dress and hat -----------------------------------------------------------------------

void ChoosePeople::showHat() {
  // Turns the chosen plain child into its chef form. The chef model is set up on the same spot and
  // shrunk to nothing, a loose copy of its dress flies over, and dressLanded then swaps the two
  // models.
  LQ_Model* plain = chosen_;
  if (!plain) return;
  lockInput(kHatLock);  // no input until the hat has landed
  LQ_Model* chef = makePerson(plain->getPeopleIndex() % 4 + 4);
  if (!chef) {
    unlockInput(kHatLock);
    return;
  }
  chef->setScale(plain->getScaleX(), plain->getScaleY());
  chef->setPosition(plain->getPlace());
  chef->setPlace(plain->getPlace());
  chef->getAnimation()->play(LQ_Model_action::default_ac, -1, 1);
  bindTouch(chef);
  plain->getParent()->addChild(chef, plain->getLocalZOrder());
  replacePerson(plain, chef);
  // The pose is updated and the dress measured while the chef still has its full scale; once the
  // scale is 0, its parts would all fall on one point.
  chef->updatePose();

  studio::Skin* dressSkin = chef->getBone("dress") ? chef->getBone("dress")->getDisplayNode() : nullptr;
  // Without a dress bone an empty sprite makes the flight, so dressLanded still runs and flyHat
  // can release the lock.
  Sprite* dress = dressSkin ? Sprite::createWithSpriteFrame(dressSkin->getSpriteFrame()) : Sprite::create();
  dress->setPosition(0, 0);
  addChild(dress);
  Vec2 end = dressSkin ? convertToNodeSpace(worldCentre(dressSkin)) : convertToNodeSpace(chef->convertToWorldSpace({}));
  // Both control points are this one, halfway across and 300 above the start, with y at most 850.
  // From (0, 0) to an end at x = 400 it is (200, 300).
  Vec2 control((dress->getPositionX() + end.x) / 2, std::min(dress->getPositionY() + 300, 850.0f));
  dress->setScale(0.4f);
  dress->runAction(ScaleTo::create(kFlySeconds, 1));
  const Vec2 plainScale(plain->getScaleX(), plain->getScaleY());
  chef->setScale(0);
  auto landed = CallFunc::create(whileOnStage(this, [this, dress, plain, chef, plainScale] {
    dressLanded(dress, plain, chef, plainScale);
  }));
  dress->runAction(Sequence::create(BezierTo::create(kFlySeconds, {control, control, end}), landed));
}

// The dress is on: the chef form takes the plain child's place, and the hat follows a moment later.
void ChoosePeople::dressLanded(Sprite* dress, LQ_Model* plain, LQ_Model* chef, const Vec2& plainScale) {
  addSparkles(dress->getPosition());
  SoundPlayer::getInstance()->playEffect(kSuccessSound);
  chef->setScale(plainScale.x, plainScale.y);
  dress->removeFromParent();
  plain->removeFromParent();
  chosen_ = chef;
  if (studio::Bone* hat = chef->getBone("hat")) hat->changeDisplayWithIndex(-1);
  ActionHelper::delayFunc(kFlySeconds, this, [this] { flyHat(); });
}

void ChoosePeople::flyHat() {
  LQ_Model* chef = chosen_;
  studio::Bone* hat = chef->getBone("hat");
  studio::Bone* head = chef->getFace();
  // Both ways out release the lock taken in showHat: at once when there is no hat or head to work
  // with, otherwise when the hat lands.
  auto landed = [this] { unlockInput(kHatLock); };
  if (!hat || hat->getDisplays().empty() || !head) {
    landed();
    return;
  }
  // The hat is switched on just long enough to read its picture and place, then off again below
  // before the flight begins.
  hat->changeDisplayWithIndex(0);
  chef->updatePose();
  studio::Skin* hatSkin = hat->getDisplayNode();
  Sprite* flying = Sprite::createWithSpriteFrame(hatSkin->getSpriteFrame());
  // With the hat centred at (300, 600) the flight starts at (700, 1100), and the move by (-400,
  // -500) ends on it.
  flying->setPosition(convertToNodeSpace(worldCentre(hatSkin)) + kHatStart);
  flying->setRotation(hat->getRotation());
  flying->setScale(hat->getScale().x * head->getScale().x);
  addChild(flying, kHatZOrder);
  SoundPlayer::getInstance()->playEffect(kHatSound);
  hat->changeDisplayWithIndex(-1);
  // Two full turns over the same time as the move, so the hat lands at the angle it started with.
  flying->runAction(RotateBy::create(kHatSeconds, -720));
  // The callback comes before RemoveSelf because it reads the flying hat's position.
  flying->runAction(Sequence::create(
      MoveBy::create(kHatSeconds, Vec2() - kHatStart), CallFunc::create(whileOnStage(this, [this, flying, landed] {
        addSparkles(flying->getPosition());
        SoundPlayer::getInstance()->playEffect(kSuccessSound);
        SoundPlayer::getInstance()->playEffect(kChefVoice);
        if (studio::Bone* landedHat = chosen_->getBone("hat")) landedHat->changeDisplayWithIndex(0);
        landed();
      })),
      RemoveSelf::create()));
}

void ChoosePeople::addSparkles(const Vec2& point) {
  ParticleSystem* sparkles = ParticleSystem::create(kSparkles);
  if (!sparkles) return;  // the particle loader has logged why
  sparkles->setBlendFunc({BlendFactor::oneMinusSourceAlpha, BlendFactor::oneMinusSourceAlpha});
  sparkles->setAutoRemoveOnFinish(true);
  sparkles->setPosition(point);
  addChild(sparkles, kSparklesZOrder);
}

// --- buttons and the camera -------------------------------------------------------------------------

void ChoosePeople::touchEnd(ui::Widget* widget) {
  const std::string& name = widget->getName();
  if (name == "btn_next") {
    studioLayer_->setIsChange(true);
    enablePeople(false);
    SceneFlow::replaceSlide("SelectPage");
  } else if (name == "faceTouch") {
    // Weak: an answer that arrives after the screen has gone (or while it is being left) is dropped.
    WeakNode<ChoosePeople> self(this);
    RuntimePermissionManager::getInstance()->requestPhotoPermission([self](int code, bool granted) {
      if (ChoosePeople* screen = self.onStage()) screen->onPermissionGrantedResult(code, granted);
    });
  }
}

void ChoosePeople::onPermissionGrantedResult(int requestCode, bool granted) {
  // Opened from the next frame, on the UI thread, whatever thread answered.
  if (RuntimePermissionManager::photoPermissionGranted(requestCode, granted)) {
    ActionHelper::delayFunc(0, this, [this] { openCamera(); });
  }
}

void ChoosePeople::openCamera() {
  studioLayer_->setIsChange(true);
  faceClick(chosen_);
}

// Opens the camera under the child's chef number, so models 2 and 6 both ask for person 6. The
// camera is pushed over this screen instead of replacing it, and on return refreshChosenFace picks
// up the result. A null model does nothing.
void ChoosePeople::faceClick(LQ_Model* model) {
  if (!model) return;
  KeyValueStore::getInstance().setBoolForKey(kFingerPromptKey, false);
  stopPrompt();
  PeopleData::setCamerPeople(model->getPeopleIndex() % 4 + 4);
  SceneFlow::pushNow("CamerLayer");
}
