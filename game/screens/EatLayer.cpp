#include "game/screens/EatLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/AblumLayer.h"
#include "game/framework/BezierCreator.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/MyDialog.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/eat/CheckEatPercent.h"
#include "game/framework/eat/EatSprite.h"
#include "game/platform/Analytics.h"
#include "game/platform/SSCInternalLibManager.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/screens/GamePeopleLayer.h"

using namespace whisk;

namespace {
constexpr int kMoreGameZOrder = 15;
constexpr const char* kArrivalLock = "the cupcake comes in";
constexpr int kFrontZOrder = 1;
constexpr float kRaiseSeconds = 0.4f;
// The plate's flight: from the right of the table, arcing up and over onto its place.
const Vec2 kFlyStart{543.89f, 420.10f};
const Vec2 kFlyControl1{508.32f, 822.56f};
const Vec2 kFlyControl2{335.17f, 789.80f};
// The more-games button comes with the others, from the side of the screen it stands on.
const char* const kButtons[] = {"btn_home", "btn_camer", "btn_pre", "moreGames"};
const int kButtonSides[] = {ActionHelper::kShowFromLeft, ActionHelper::kShowFromRight, ActionHelper::kShowFromLeft};

int sideOf(Node* button, size_t index, const Vec2& place) {
  if (index < std::size(kButtonSides)) return kButtonSides[index];
  const Node* parent = button->getParent();
  const bool right = parent && place.x > parent->getContentSize().width / 2;
  return right ? ActionHelper::kShowFromRight : ActionHelper::kShowFromLeft;
}
}  // namespace

EatLayer* EatLayer::create() { return createAutoreleased<EatLayer>(); }

// --- creation ---------------------------------------------------------------------------------------

bool EatLayer::init() {
  if (!BaseStepLayer::init()) return false;
  if (!loadStudioLayer(kScene)) return false;
  if (Node* cup = studioLayer_->getNodeByName("cupdec")) cup->setVisible(false);
  if (Node* next = studioLayer_->getNodeByName("btn_next")) nextPlace_ = next->getPosition();

  eatCheck_ = CheckEatPercent::create();
  if (!eatCheck_) return false;
  eatCheck_->percentCallback = [this](float eaten) {
    if (eaten > kEatenEnough) checkEnd();
  };  // the component is this screen's own and stops measuring when the screen leaves the stage
  addComponent(eatCheck_);

  // Under the camera button, so that each top corner holds two buttons: under "btn_pre" it hung alone
  // below the column, over the table's back edge and the curtain.
  Node* ui = studioLayer_->getNodeByName("uiLayer");
  // It waits hidden with the other corner buttons and flies in with them when the cupcake comes.
  if (SSCMoreGameButton* more =
          SSCMoreGameButton::addBelowHome(ui ? ui : this, studioLayer_->getNodeByName("btn_camer"), kMoreGameZOrder)) {
    more->setVisible(false);
  }
  buttonPlaces_ = buttonPlaces(studioLayer_);
  hangTitleOverTable();
  return true;
}

void EatLayer::hangTitleOverTable() {
  Node* title = studioLayer_->getNodeByName("title");
  Node* edge = studioLayer_->getNodeByName("tableEdge");
  if (!title || !edge || !title->getParent() || !edge->getParent()) return;
  // The ribbon stays until the first tap. At the top of the screen it hid the people's faces on every
  // frame but the tallest, as there is no room above their heads; over the table's back edge, between
  // their faces and the cupcake, it covers only the cloth on every frame shape. It stays in the buttons'
  // layer (which the album picture leaves out), placed by the table rather than by the screen's top.
  title->removeComponent(ui::LayoutComponent::kName);
  const Vec2 world = edge->getParent()->convertToWorldSpace(edge->getPosition() + Vec2(0, kTitleOverEdge));
  title->setPosition(title->getParent()->convertToNodeSpace(world));
}

std::vector<Vec2> EatLayer::buttonPlaces(StudioLayer* studio) {
  std::vector<Vec2> places;
  for (const char* name : kButtons) {
    Node* button = studio->getNodeByName(name);
    places.push_back(button ? button->getPosition() : Vec2());
  }
  return places;
}

// --- entrance ---------------------------------------------------------------------------------------

void EatLayer::onEnterTransitionDidFinish() {
  BaseStepLayer::onEnterTransitionDidFinish();
  SoundPlayer::getInstance()->playBackGroundMusic(kMusic);
  askRateOnce(this, [this] { setUp(); });
}

void EatLayer::askRateOnce(Node* screen, std::function<void()> then) {
  if (!isFirstEat) {
    then();
    return;
  }
  isFirstEat = false;
  MyDialog* dialog = MyDialog::create("", kRateDialog);
  Scene* scene = screen->getScene();
  if (!dialog || !scene) {
    then();
    return;
  }
  // The set-up waits for the answer; a screen left meanwhile sets nothing up.
  dialog->resultCallback = [weak = WeakNode<>(screen), then = std::move(then)](MyDialog*, int answer) {
    if (answer == 0) SSCInternalLibManager::getInstance()->rateUs();
    if (weak.onStage()) then();
  };
  scene->addChild(dialog);
}

void EatLayer::setUp() {
  if (customers_) return;
  Analytics::getInstance()->sendScreenEvent(kScreenEvent);
  lockInput(kArrivalLock);
  customers_ = GamePeopleLayer::addBehind(studioLayer_->getNodeByName("OptionLayer"));
  if (customers_) {
    customers_->showOtherWithDefault();
    customers_->setHappySound({kHappyVoice});
  }
  if (Node* again = studioLayer_->getNodeByName("eat_again")) againPlace_ = again->getPosition();
  ActionHelper::delayFunc(kArriveDelay, this, whileOnStage(this, [this] { cupcakeArrives(); }));
}

void EatLayer::flyInButtons(StudioLayer* studio, const std::vector<Vec2>& places) {
  SoundPlayer::getInstance()->playEffect("sound/general/ingredients_fly_in.mp3");
  SoundPlayer::getInstance()->playEffect("sound/ingredients_fly_in.mp3");
  for (size_t i = 0; i < std::size(kButtons) && i < places.size(); ++i) {
    Node* button = studio->getNodeByName(kButtons[i]);
    if (!button) continue;
    ActionHelper::showBackInOut(button, places[i], sideOf(button, i, places[i]), nullptr, kButtonSeconds);
    button->setVisible(true);
  }
}

void EatLayer::cupcakeArrives() {
  flyInButtons(studioLayer_, buttonPlaces_);
  Node* cup = studioLayer_->getNodeByName("cupdec");
  if (!cup) {
    unlockInput(kArrivalLock);
    return;
  }
  cup->setVisible(true);
  buildCupcake(cup);
  buildCream(cup);
  ActionHelper::showTitle(studioLayer_->getNodeByName("title"), ActionHelper::kShowFromTop);

  // The plate grows as it flies, passing under its neighbours for the first part of the arc.
  const Vec2 place = cup->getPosition();
  cup->runAction(ScaleTo::create(kGrowSeconds, 1.0f));
  Node* parent = cup->getParent();
  const int z = cup->getLocalZOrder();
  parent->reorderChild(cup, -1);
  ActionHelper::delayFunc(kRaiseSeconds, cup, [parent, cup, z] { parent->reorderChild(cup, z == -1 ? 0 : z); });  // dies with the cup
  cup->setPosition(kFlyStart);
  cup->runAction(Sequence::create(BezierCreator::createAction({kFlyStart, kFlyControl1, kFlyControl2, place}, kFlySeconds),
                                  CallFunc::create(whileOnStage(this, [this] { cupcakeLanded(); }))));
}

void EatLayer::cupcakeLanded() {
  unlockInput(kArrivalLock);
  if (Node* shadow = studioLayer_->getNodeByName("plates_shadow")) shadow->setVisible(true);
  // Nothing to bite (the cupcake's pictures are missing, logged): the player is not left without a way on.
  if (eatCheck_->getCheckNodes().empty()) {
    log("EatLayer: there is nothing to bite; the cupcake counts as eaten");
    checkEnd();
  }
}

void EatLayer::buildCupcake(Node* cup) {
  const std::vector<std::string> cupPictures = FoodData::getDecorationCupPath();
  studioLayer_->changeNode("cupdec", cupPictures.front());
  // A cup with a front part (the rainbow cups) holds the top between its back and its front.
  const bool hasFront = cupPictures.size() > 1;
  if (hasFront) {
    if (Sprite* front = Sprite::create(cupPictures[1])) {
      front->setPosition(CocosHelper::centreOf(cup));
      cup->addChild(front, kFrontZOrder);
    }
  }
  Sprite* top = Sprite::create(FoodData::getDecorationCupcake());
  cupcakeBites_ = EatSprite::create();
  if (!top || !cupcakeBites_) return;  // a missing picture has been logged by the texture cache
  top->setPosition(hasFront ? CocosHelper::centreOf(cup) : Vec2(cup->getContentSize().width / 2, kCupcakeY));
  cupcakeBites_->setCheckEnable(false);
  cupcakeBites_->addSprite(top);
  cupcakeBites_->bitePicture = kBitePicture;
  cupcakeBites_->biteSound = kBiteSound;
  eatCheck_->addCheckNode(cupcakeBites_);
  cup->addChild(cupcakeBites_);
  cupcakeBites_->CloneSprite();
}

void EatLayer::buildCream(Node* cup) {
  const std::string path = FileUtils::getInstance().getWritablePath() + "fileImage.png";
  if (!FileUtils::getInstance().isFileExist(path)) {
    log("EatLayer: no decorated cream saved (%s); the cupcake is eaten without it", path.c_str());
    return;
  }
  // The decoration screen writes a new picture for every cupcake: never show an older one from the cache.
  TextureCache::getInstance().removeTextureForKey(path);
  Sprite* cream = Sprite::create(path);
  creamBites_ = cream ? EatSprite::create() : nullptr;
  if (!creamBites_) return;
  creamBites_->setCheckEnable(false);
  creamBites_->addSprite(cream);
  creamBites_->bitePicture = kBitePicture;
  creamBites_->biteSound = kBiteSound;
  eatCheck_->addCheckNode(creamBites_);
  cup->addChild(creamBites_);
  const float raise = FoodData::getCakeType() == CUPCAKE_RAINBOW ? kRainbowCreamRaise : kNormalCreamRaise;
  const float height = cream->getContentSize().height;
  cream->setPosition(cup->getContentSize().width / 2, cup->getContentSize().height + raise +
                                                          (height - kPictureMargin - kReferenceHeight) * kHeightRaise);
}

// --- finishing --------------------------------------------------------------------------------------

void EatLayer::checkEnd() {
  Node* again = studioLayer_->getNodeByName("eat_again");
  if (!again || again->isVisible()) return;
  finished_ = true;
  SoundPlayer::getInstance()->playEffect(kCheer);
  if (customers_) customers_->happyAnimal();
  eatCheck_->percentCallback = nullptr;
  ActionHelper::showBackInOut(again, againPlace_, ActionHelper::kShowFromTop, nullptr, kButtonSeconds);
  again->setVisible(true);
  if (auto* button = dynamic_cast<ui::Widget*>(again)) button->setEnabled(true);
  if (Node* next = studioLayer_->getNodeByName("btn_next")) {
    ActionHelper::showBackInOut(next, nextPlace_, ActionHelper::kShowFromRight, nullptr, kButtonSeconds);
    next->setVisible(true);
  }
  log("EatLayer: the cupcake is eaten");
}

// --- buttons ----------------------------------------------------------------------------------------

void EatLayer::touchEnd(ui::Widget* widget) {
  if (widget->getName() != "eat_again") {
    sharedButton(widget, [this] { saveAbumle(); });
    return;
  }
  widget->setTouchEnabled(false);
  // A whole cupcake again from the same saved pictures, without a transition or a second rating question.
  Scene* scene = SceneFlow::createScene("EatLayer");
  if (!scene) return;
  if (auto* fresh = dynamic_cast<EatLayer*>(scene->getChildren().front())) fresh->setHasPeople(hasPeople_);
  Director::getInstance()->replaceScene(scene);
}

void EatLayer::sharedButton(ui::Widget* widget, const std::function<void()>& saveAlbum) {
  const std::string& name = widget->getName();
  if (name == "btn_pre") {
    widget->setTouchEnabled(false);
    SceneFlow::pop();
  } else if (name == "btn_camer") {
    saveAlbum();
    SoundPlayer::getInstance()->playEffect(kCameraSound);
  } else if (name == "btn_next") {
    widget->setTouchEnabled(false);
    SceneFlow::popToRootThenSlide("ChoosePeople");
  }
}

void EatLayer::saveAbumle() {
  AblumLayer::openOver(this, studioLayer_->getNodeByName("uiLayer"), studioLayer_->getNodeByName("OptionLayer"));
}
