#include "game/screens/ServeLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/effects/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/AblumLayer.h"
#include "game/framework/ButtonClearance.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/ComponentEvents.h"
#include "game/framework/components/LQPolygon.h"
#include "game/framework/components/TouchMoveComponent.h"
#include "game/people/LQ_Model.h"
#include "game/people/PeopleData.h"
#include "game/platform/Analytics.h"
#include "game/platform/RuntimePermissionManager.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/screens/EatLayer.h"
#include "game/screens/GamePeopleLayer.h"

using namespace whisk;

const Vec2 ServeLayer::kChefPlace{132.57f, 365.6f};
const Vec2 ServeLayer::kCustomerPlace{565.21f, 613.12f};
const Vec2 ServeLayer::kCustomerExit{-165.47f, 802.36f};
const Vec2 ServeLayer::kHeldPlace{-90, -20};

namespace {
constexpr int kMoreGameZOrder = 15;
constexpr const char* kArrivalLock = "the chef and the first cupcake come in";
constexpr float kMoreGameBeside = 110;
constexpr int kPlateZOrder = 1;
constexpr int kCustomerZOrder = -1;
constexpr float kShadowInSeconds = 0.2f;
constexpr float kShadowOutSeconds = 0.1f;
constexpr float kShadowBackDelay = 0.15f;
constexpr float kShadowBackSeconds = 0.15f;
constexpr float kHintSeconds = 0.8f;
constexpr float kDrawnTopY = 236;
constexpr float kThanksDelay = 1.0f;
constexpr float kIdleDelay = 3.2f;
constexpr float kPulseSeconds = 0.5f;

// The finished cupcake as the decoration screen saved it.
std::string cupcakePicture() { return FileUtils::getInstance().getWritablePath() + "fileImageCup.png"; }

Vec2 worldCentre(Node* node) { return node->convertToWorldSpace(CocosHelper::centreOf(node)); }
}  // namespace

ServeLayer* ServeLayer::create() { return createAutoreleased<ServeLayer>(); }

ServeLayer::~ServeLayer() {
  // An answer arriving after the screen has gone must not reach it.
  if (askedPermission_) RuntimePermissionManager::getInstance()->onPermissionResult = nullptr;
}

// --- creation ---------------------------------------------------------------------------------------

bool ServeLayer::init() {
  if (!BaseStepLayer::init()) return false;
  if (!loadStudioLayer(kScene)) return false;
  praiseVoices_ = {"sound/Voice Over/new/well done.mp3", "sound/Voice Over/new/great.mp3",
                   "sound/Voice Over/new/wonderful.mp3"};
  if (Node* cup = studioLayer_->getNodeByName("cupdec")) {
    cup->setVisible(false);
    cupPlace_ = cup->getPosition();
  }
  if (Node* next = studioLayer_->getNodeByName("btn_next")) nextPlace_ = next->getPosition();
  // The decoration screen writes a new picture for every cupcake: never serve an older one from the cache.
  TextureCache::getInstance().removeTextureForKey(cupcakePicture());
  // The chef stands tall on the left: the small more-games button goes beside "btn_pre" in the top row
  // rather than under it, where it would cover the chef's face.
  Node* ui = studioLayer_->getNodeByName("uiLayer");
  Node* back = studioLayer_->getNodeByName("btn_pre");
  if (SSCMoreGameButton* more = SSCMoreGameButton::addBelowHome(ui ? ui : this, back, kMoreGameZOrder); more && back) {
    more->setPosition(back->getPosition() + Vec2(kMoreGameBeside, 0));
  }
  // It waits hidden with the other corner buttons and flies in with them after the chef.
  if (Node* more = studioLayer_->getNodeByName("moreGames")) more->setVisible(false);
  buttonPlaces_ = EatLayer::buttonPlaces(studioLayer_);
  return true;
}

// --- entrance ---------------------------------------------------------------------------------------

void ServeLayer::onEnterTransitionDidFinish() {
  BaseStepLayer::onEnterTransitionDidFinish();
  SoundPlayer::getInstance()->playBackGroundMusic(EatLayer::kMusic);
  EatLayer::askRateOnce(this, [this] { setUp(); });
}

void ServeLayer::setUp() {
  Node* people = studioLayer_->getNodeByName("OptionLayer");
  if (!chef_ && people) {
    Analytics::getInstance()->sendScreenEvent(EatLayer::kScreenEvent);
    lockInput(kArrivalLock);
    chef_ = LQ_Model::createModel(PeopleData::getCurrentPeople(), -1);
    if (!chef_) {
      unlockInput(kArrivalLock);
      return;  // the model has logged why
    }
    chef_->setEnable(false);
    if (Sprite* face = PeopleData::getCurrentFace()) {
      chef_->hideFace();
      chef_->changeFace(face->getSpriteFrame());
    }
    people->addChild(chef_);
    chef_->setScale(-kChefScale, kChefScale);  // facing the customers
    chef_->showFromOut(ButtonClearance::clearSpot(chef_, kChefPlace), kWalkSeconds, ActionHelper::kShowFromLeft);
    ActionHelper::delayFunc(kWalkSeconds, this, whileOnStage(this, [this] {
      EatLayer::flyInButtons(studioLayer_, buttonPlaces_);
      showcustomer();
    }));
  }
  if (!customer_) return;
  // Back from the camera: the new photo, or the drawn face when the photo was not taken.
  if (Sprite* photo = PeopleData::getPeopleFace(customer_->getPeopleIndex())) {
    customer_->hideFace();
    customer_->changeFace(photo->getSpriteFrame());
  } else {
    customer_->showFace();
  }
  stopPrompt();
  Node* cup = studioLayer_->getNodeByName("cupdec");
  Node* limit = studioLayer_->getNodeByName("limit");
  if (cup && limit && finger_ && finger_->getParent()) {
    Node* space = finger_->getParent();
    ActionHelper::runMoveHideAction(finger_, space->convertToNodeSpace(worldCentre(cup)),
                                    space->convertToNodeSpace(worldCentre(limit)), kHintSeconds);
  }
}

// --- customers --------------------------------------------------------------------------------------

void ServeLayer::showcustomer() {
  Node* cup = studioLayer_->getNodeByName("cupdec");
  if (!cup) return;
  cup->getParent()->reorderChild(cup, kPlateZOrder);
  cup->setVisible(true);
  const std::string picture = cupcakePicture();
  if (FileUtils::getInstance().isFileExist(picture)) {
    studioLayer_->changeNode("cupdec", picture);
  } else if (Texture2D* drawn = drawnCupcake()) {
    log("ServeLayer: no finished cupcake saved (%s); its cup and baked top are served", picture.c_str());
    studioLayer_->changeNode("cupdec", drawn);
  }
  // The plate under the cupcake, whatever the size of the saved picture.
  if (Node* plate = cup->getChildByName("plate")) plate->setPositionX(cup->getContentSize().width / 2);
  SoundPlayer::getInstance()->playEffect(kComingVoice);
  ActionHelper::showBezier(
      cup, cupPlace_, ActionHelper::kShowFromLeft,
      whileOnStage(this, [this] {
        if (Node* shadow = studioLayer_->getNodeByName("plates_shadow")) {
          shadow->setVisible(true);
          shadow->runAction(FadeTo::create(kShadowInSeconds, 255));
        }
        makePlateDraggable();
        ActionHelper::delayFunc(kInputDelay, this, whileOnStage(this, [this] { unlockInput(kArrivalLock); }));
        bringCustomer();
      }),
      kPlateSeconds);
}

Texture2D* ServeLayer::drawnCupcake() {
  if (drawnCupcake_) return drawnCupcake_->getTexture();
  const std::vector<std::string> cups = FoodData::getDecorationCupPath();
  Sprite* cup = Sprite::create(cups.front());
  Sprite* top = Sprite::create(FoodData::getDecorationCupcake());
  if (!cup || !top) return nullptr;  // logged by the texture cache
  // As the eating screen stands them: the top at 236 in a plain cup, between back and front in a cup
  // with a front part; the picture is tall enough for the top's crown.
  const Size size = cup->getContentSize();
  const float height = std::max(size.height, kDrawnTopY + top->getContentSize().height / 2);
  RefPtr<Node> holder(Node::create());
  cup->setPosition(size.width / 2, size.height / 2);
  holder->addChild(cup);
  const bool hasFront = cups.size() > 1;
  top->setPosition(size.width / 2, hasFront ? size.height / 2 : kDrawnTopY);
  holder->addChild(top);
  if (Sprite* front = hasFront ? Sprite::create(cups[1]) : nullptr) {
    front->setPosition(size.width / 2, size.height / 2);
    holder->addChild(front);
  }
  RenderTexture* canvas = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(std::ceil(height)));
  if (!canvas) return nullptr;
  canvas->beginWithClear(0, 0, 0, 0);
  canvas->drawNode(holder.get());
  canvas->end();
  drawnCupcake_ = canvas;
  return canvas->getTexture();
}

void ServeLayer::makePlateDraggable() {
  Node* cup = studioLayer_->getNodeByName("cupdec");
  Node* limit = studioLayer_->getNodeByName("limit");
  if (!cup || !limit) return;
  if (plateDrag_) cup->removeComponent(plateDrag_);
  plateDrag_ = TouchMoveComponent::create();
  plateDrag_->setMoveType(MoveToTarget);
  plateDrag_->setTarget(LQRect::create(CocosHelper::getNodeRectInWorld(limit)));
  plateDrag_->addListners(ComponentEvents::ComponentTouchMove, [this](LQComponent*, OperateListner*) {
    if (Node* shadow = studioLayer_->getNodeByName("plates_shadow")) shadow->runAction(FadeTo::create(kShadowOutSeconds, 0));
  });
  plateDrag_->addListners(ComponentEvents::ComponentTouchCancle, [this](LQComponent*, OperateListner*) {
    if (Node* shadow = studioLayer_->getNodeByName("plates_shadow")) {
      shadow->runAction(Sequence::create(DelayTime::create(kShadowBackDelay), FadeTo::create(kShadowBackSeconds, 255)));
    }
  });
  plateDrag_->addListners(ComponentEvents::ComponentTouchEnd, [this](LQComponent*, OperateListner*) { serve(); });
  cup->addComponent(plateDrag_);
}

void ServeLayer::bringCustomer() {
  Node* people = studioLayer_->getNodeByName("OptionLayer");
  if (!people) return;
  // One of the other three children: the chef does not queue for its own cupcake.
  const int chefPerson = chef_ ? chef_->getPeopleIndex() % 4 : 0;
  const int person = (chefPerson + 1 + static_cast<int>(lrand48() % 3)) % 4;
  customer_ = LQ_Model::createModel(person, -1);
  if (!customer_) return;
  customer_->setScale(kCustomerScale);
  people->addChild(customer_, kCustomerZOrder);
  customer_->showFromOut(ButtonClearance::clearSpot(customer_, kCustomerPlace), kWalkSeconds,
                         ActionHelper::kShowFromRight);
  // A new customer wears the photo frame until someone takes a photo for them.
  PeopleData::removePeopleFace(person);
  customer_->hideFace();
  if (Sprite* head = Sprite::create(kDefaultHead)) customer_->changeFace(head->getSpriteFrame());
  ActionHelper::delayFunc(kPhotoPromptDelay, customer_, whileOnStage(this, [this] { showPhotoPrompt(); }));
  customer_->faceTouchCall = [this](LQ_Model* model) {  // cleared when served or photographed
    photoPeople_ = model;
    askedPermission_ = true;
    RuntimePermissionManager::getInstance()->requestPhotoPermission(
        [this](int code, bool granted) { onPermissionGrantedResult(code, granted); });
  };
}

void ServeLayer::showPhotoPrompt() {
  if (!customer_ || !finger_ || !finger_->getParent()) return;
  stopPrompt();
  finger_->setScale(1);
  if (studio::Bone* head = customer_->getFace()) {
    const Rect box = head->getDisplayBoundingBox();
    // The fingertip just under the chin, pointing up at the face: the child sees the whole face frame
    // the hint is about, not a hand over it.
    ActionHelper::pointUpAt(finger_, customer_->convertToWorldSpace({box.getMidX(), box.getMinY()}));
  }
  finger_->runAction(RepeatForever::create(
      Sequence::create(ScaleTo::create(kPulseSeconds, 1.05f), ScaleTo::create(kPulseSeconds, 0.95f))));
  finger_->setVisible(true);
  voiceId_ = static_cast<int>(SoundPlayer::getInstance()->playEffect(kPhotoVoice));
}

// --- serving ----------------------------------------------------------------------------------------

void ServeLayer::serve() {
  stopPrompt();
  Node* cup = studioLayer_->getNodeByName("cupdec");
  if (!customer_ || !cup) return;
  plateDrag_->setEnabled(false);
  cup->stopAllActions();
  cup->setPosition(cupPlace_);
  customer_->faceTouchCall = nullptr;
  ++served_;

  customer_->getAnimation()->play("10", -1, 1);
  if (studio::Bone* hand = customer_->getBone("cupcake")) {
    if (auto* picture = dynamic_cast<Sprite*>(cup)) hand->changeDisplay(picture->getSpriteFrame());
    hand->setScale(kHeldScale);
    hand->setPosition(kHeldPlace);
  }
  cup->setVisible(false);

  LQ_Model* leaving = customer_;
  leaving->stopAllActions();
  // Off to the upper left, unless that way passes behind the buttons of the top row (it does on every
  // frame shape): then back out through the door it came in by, turned to face the way it walks.
  Vec2 exit = kCustomerExit;
  Vec2 size(kLeaveScale, kLeaveScale);
  if (!ButtonClearance::wayClear(leaving, leaving->getPosition(), kCustomerExit)) {
    exit = leaving->outsideStart(leaving->getPosition(), ActionHelper::kShowFromRight);
    leaving->setScaleX(-leaving->getScaleX());
    size.x = -kLeaveScale;
  }
  leaving->runAction(Sequence::create(
      Spawn::create(MoveTo::create(kLeaveSeconds, exit), ScaleTo::create(kLeaveSeconds, size.x, size.y)),
      CallFunc::create([this, leaving] {  // runs on the customer, a child of this screen
        if (customer_ == leaving) customer_ = nullptr;
        leaving->removeFromParent();
        if (!isOnStage()) return;
        checkEnd();
        showcustomer();
      })));
  log("ServeLayer: customer %d is served", served_);

  chefReacts();
  SoundPlayer* sound = SoundPlayer::getInstance();
  sound->playEffect(praiseVoices_[static_cast<size_t>(lrand48()) % praiseVoices_.size()]);
  sound->playEffect(kCheer);
  ActionHelper::delayFunc(kThanksDelay, this, whileOnStage(this, [] { SoundPlayer::getInstance()->playEffect(kThanksVoice); }));
  stopPrompt();
}

void ServeLayer::chefReacts() {
  if (!chef_) return;
  GamePeopleLayer::chefCheers(chef_);
  ActionHelper::delayFunc(kIdleDelay, chef_, [this] { chef_->getAnimation()->play(LQ_Model_action::default_ac, -1, 1); });
}

void ServeLayer::checkEnd() {
  Node* next = studioLayer_->getNodeByName("btn_next");
  if (!next || next->isVisible()) return;
  ActionHelper::showBackInOut(next, nextPlace_, ActionHelper::kShowFromRight, nullptr, kButtonSeconds);
  next->setVisible(true);
}

// --- a customer's photo -----------------------------------------------------------------------------

void ServeLayer::onPermissionGrantedResult(int requestCode, bool granted) {
  // Opened from the next frame, on the UI thread, whatever thread answered.
  if (RuntimePermissionManager::photoPermissionGranted(requestCode, granted)) {
    ActionHelper::delayFunc(0, this, whileOnStage(this, [this] { openCamera(); }));
  }
}

void ServeLayer::openCamera() {
  stopPrompt();
  if (voiceId_ != -1) {
    SoundPlayer::getInstance()->stopEffectLoop(voiceId_);
    voiceId_ = -1;
  }
  if (customer_) {
    customer_->stopAllActions();
    customer_->faceTouchCall = nullptr;
  }
  if (photoPeople_) PeopleData::setCamerPeople(photoPeople_->getPeopleIndex());
  SceneFlow::pushNow("CamerLayer");
}

// --- buttons ----------------------------------------------------------------------------------------

void ServeLayer::touchEnd(ui::Widget* widget) {
  if (widget->getName() != "eat_again") {
    EatLayer::sharedButton(widget, [this] { saveAbumle(); });
    return;
  }
  widget->setTouchEnabled(false);
  SceneFlow::replaceNow("ServeLayer");
}

void ServeLayer::saveAbumle() {
  AblumLayer::openOver(this, studioLayer_->getNodeByName("uiLayer"), studioLayer_->getNodeByName("OptionLayer"));
}
