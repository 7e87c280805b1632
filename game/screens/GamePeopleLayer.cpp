#include "game/screens/GamePeopleLayer.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/events/Touch.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/ButtonClearance.h"
#include "game/framework/components/DragFall.h"
#include "game/people/LQ_Model.h"
#include "game/people/PeopleData.h"
#include "game/platform/RuntimePermissionManager.h"

using namespace whisk;

const Vec2 GamePeopleLayer::kChefPlace{488.49f, 637.03f};
// Our children are drawn for the choosing screen's big stage; over a step they stand smaller, so that a
// whole child fits between the stand points and the top of the screen.
constexpr float kOverlayScale = 0.7f;
const Vec2 GamePeopleLayer::kOtherHappyPlace{200, 637.03f};
const Vec2 GamePeopleLayer::kOtherDefaultPlace{120, 637.03f};

namespace {
constexpr float kHeartDelay = 0.6f;
const Vec2 kHeartPoint{-90.5f, 132.27f};  // the chef's hand, in the chef's space

// Walks the whole subtree under node, so every DragFall below it is switched, however deep it
// sits. Nodes without that component are passed over, but their children are still visited.
void switchOffFrameStatusRemoval(Node* node) {
  if (auto* fall = dynamic_cast<DragFall*>(node->getComponent("DragFall"))) fall->setAutoRemoveFrameStatus(false);
  for (Node* child : node->getChildren()) switchOffFrameStatusRemoval(child);
}
}  // namespace

GamePeopleLayer* GamePeopleLayer::create() { return createAutoreleased<GamePeopleLayer>(); }

GamePeopleLayer* GamePeopleLayer::addBehind(Node* holder) {
  if (!holder) return nullptr;
  GamePeopleLayer* layer = create();
  if (layer) holder->addChild(layer, -1);
  return layer;
}

bool GamePeopleLayer::init() {
  if (!BaseStepLayer::init()) return false;
  happySounds_ = {"sound/cheer_star.mp3"};
  return true;
}

// --- entrance and exit ------------------------------------------------------------------------------

void GamePeopleLayer::onEnterTransitionDidFinish() {
  BaseStepLayer::onEnterTransitionDidFinish();
  if (!chef_) {
    chef_ = LQ_Model::createModel(PeopleData::getCurrentPeople(), -1);
    if (!chef_) return;  // the model has logged why
    if (Sprite* face = PeopleData::getCurrentFace()) {
      chef_->hideFace();
      chef_->changeFace(face->getSpriteFrame());
    }
    chef_->faceTouchCall = [this](LQ_Model* model) { faceTouched(model); };
    // The body takes the touch (the face asks for a photo): a tap there makes the chef hop.
    chef_->touchEndCall = [](LQ_Model* chef, Touch*) { chef->hop(); };
    chef_->setScale(kOverlayScale);
    addChild(chef_);
    chef_->comeIn(placeFor(chef_, kChefSpot, kChefPlace), kWalkSeconds, ActionHelper::kShowFromRight, false);
  } else {
    chef_->setEnable(true);
    putCurrentFace();
    chef_->faceTouchCall = [this](LQ_Model* model) { faceTouched(model); };
  }
  if (other_) {
    other_->setEnable(false);
    other_->showFace();
  }
}

void GamePeopleLayer::putCurrentFace() {
  if (Sprite* face = PeopleData::getCurrentFace()) {
    chef_->hideFace();
    chef_->changeFace(face->getSpriteFrame());
  } else {
    chef_->showFace();
  }
}

void GamePeopleLayer::onExitTransitionDidStart() {
  BaseStepLayer::onExitTransitionDidStart();
  if (chef_) chef_->setEnable(false);
  if (other_) other_->setEnable(false);
}

// --- the success reaction ---------------------------------------------------------------------------

void GamePeopleLayer::happyAnimal() {
  if (chef_) chefCheers(chef_);
  if (other_) {
    other_->getAnimation()->play(LQ_Model_action::jump_action, -1, 1);
  } else {
    createotherModel();
    if (other_) {
      other_->comeIn(placeFor(other_, kCustomerSpot, kOtherHappyPlace), kWalkSeconds, ActionHelper::kShowFromLeft,
                     true);
    }
  }
  if (!happySounds_.empty()) {
    SoundPlayer::getInstance()->playEffect(happySounds_[static_cast<size_t>(lrand48()) % happySounds_.size()]);
  }
}

void GamePeopleLayer::chefCheers(LQ_Model* chef) {
  switch (lrand48() % 3) {
    case 0: chef->playEndDefault("5"); break;
    case 1:
      chef->playEndDefault("4");
      ActionHelper::delayFunc(kHeartDelay, chef, [chef] {
        Scene* scene = Director::getInstance()->getRunningScene();
        ParticleSystem* hearts = ParticleSystem::create(kHeartParticle);
        if (!scene || !hearts) return;
        // The hearts drift away from the face, whichever way the chef looks.
        hearts->setScaleX(chef->getScaleX() < 0 ? 1 : -1);
        hearts->setPosition(scene->convertToNodeSpace(chef->convertToWorldSpace(kHeartPoint)));
        hearts->setAutoRemoveOnFinish(true);
        scene->addChild(hearts);
      });
      break;
    default: chef->getAnimation()->play(LQ_Model_action::jump_action, -1, 1); break;
  }
}

void GamePeopleLayer::createotherModel() {
  if (other_) return;
  int chefPerson = chef_ ? chef_->getPeopleIndex() % 4 : PeopleData::getCurrentPeople() % 4;
  // One of the three other children, each as likely.
  int person = (chefPerson + 1 + static_cast<int>(lrand48() % 3)) % 4;
  other_ = LQ_Model::createModel(person, -1);
  if (!other_) return;
  other_->setScale(-kOverlayScale, kOverlayScale);  // mirrored: it faces the chef
  other_->setEnable(false);
  addChild(other_);
  // Posed as it will stand, so that its spot is measured as it will stand: a model not yet posed is
  // narrower (the decoration screen's customer stood with an arm under the category column).
  other_->showDefaut();
  other_->updatePose();
}

void GamePeopleLayer::showOtherWithDefault() {
  createotherModel();
  if (!other_) return;
  Vec2 place = placeFor(other_, kCustomerSpot, kOtherDefaultPlace, kOtherDefaultPlace - kOtherHappyPlace);
  other_->comeIn(place, 1.0f, ActionHelper::kShowFromLeft, false);
}

// --- where they stand -------------------------------------------------------------------------------

Vec2 GamePeopleLayer::placeFor(LQ_Model* person, const char* mark, const Vec2& usual, const Vec2& fromMark) {
  Vec2 spot = usual;
  // The layer lies on its holder's origin, so the holder's marks are points of this layer too.
  Node* holder = getParent();
  if (Node* marked = holder ? holder->getChildByName(mark) : nullptr) {
    spot = marked->getPosition() + fromMark;
    // A mark may ask for a smaller child where the screen has less room.
    if (marked->getScale() != 1.0f) {
      person->setScale(marked->getScale() * (person->getScaleX() < 0 ? -1.0f : 1.0f), marked->getScale());
    }
  }
  return ButtonClearance::clearSpot(person, spot);
}

// --- the face photo ---------------------------------------------------------------------------------


void GamePeopleLayer::faceTouched(LQ_Model* model) {
  photoPeople_ = model;
  // Weak: an answer that arrives after the step screen has gone (or while it is being left) is dropped.
  WeakNode<GamePeopleLayer> self(this);
  RuntimePermissionManager::getInstance()->requestPhotoPermission([self](int code, bool granted) {
    if (GamePeopleLayer* layer = self.onStage()) layer->onPermissionGrantedResult(code, granted);
  });
}

void GamePeopleLayer::onPermissionGrantedResult(int requestCode, bool granted) {
  // Opened from the next frame, on the UI thread, whatever thread answered.
  if (RuntimePermissionManager::photoPermissionGranted(requestCode, granted)) {
    ActionHelper::delayFunc(0, this, [this] { openCamera(); });
  }
}

void GamePeopleLayer::openCamera() {
  // A second tap during the change of screen must not open another camera. The scene walk comes
  // before the push, while the step's scene is still the running one.
  if (chef_) chef_->faceTouchCall = nullptr;
  if (Scene* scene = Director::getInstance()->getRunningScene()) switchOffFrameStatusRemoval(scene);
  // The person is recorded before the camera screen is made. Without a preceding face tap the chef
  // is used.
  LQ_Model* person = photoPeople_ ? photoPeople_ : chef_;
  if (person) PeopleData::setCamerPeople(person->getPeopleIndex());
  SceneFlow::pushNow("CamerLayer");
}
