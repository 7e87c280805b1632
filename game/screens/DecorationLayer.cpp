/*
 * Runs the decorating of the cupcake, from its flight in to the picture saved for the next screen.
 * Input stays locked during the entrance until the category buttons have come. Choosing a category
 * rebuilds the item strip and settles which placed pieces can be moved; choosing an item then arms
 * the cream for candy taps, opens a sprinkle layer or flies a single piece over. Candies, sprinkle
 * layers and landed pieces all end up as children of cream_, named by category plus kPlacedSuffix,
 * and so are drawn with it when it is saved. The cream and its world-space outline must exist
 * before anything can be placed.
 */
#include "game/screens/DecorationLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/RenderTexture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/CupcakeParts.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/ComponentEvents.h"
#include "game/framework/components/LQPolygon.h"
#include "game/framework/components/PolygonHelp.h"
#include "game/framework/components/TouchNodeComponent.h"
#include "game/framework/kds/MultiSprite.h"
#include "game/framework/kds/MyBaseAdapter.h"
#include "game/framework/kds/MyScollView.h"
#include "game/people/LQ_Model.h"
#include "game/platform/EventMotionCotrol.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/screens/AddSprinkle.h"
#include "game/screens/ChooseServeEat.h"
#include "game/screens/GamePeopleLayer.h"

using namespace whisk;

namespace {
constexpr int kMoreGameZOrder = 15;
constexpr int kCreamZOrder = 1;
constexpr int kPieceZOrder = 2;
constexpr int kParticleZOrder = 30;
constexpr int kChooserZOrder = 60;
constexpr float kShadowSeconds = 0.3f;
constexpr float kCandyGrowSeconds = 0.2f;
constexpr float kCandyScale = 0.4f;
constexpr int kCandyScaleSteps = 30;  // 0.4 .. 0.69
constexpr float kSprinkleAreaRaise = 100;
const char* const kFlySound = "sound/general/ingredients_fly_in.mp3";
const char* const kVoice = "sound/Voice Over/decorate page.mp3";
const char* const kChooseVoice = "sound/Voice Over/eat or serve_01.mp3";
const char* const kSelectSound = "sound/select.mp3";
const char* const kChooseSound = "sound/choose.mp3";
const char* const kCandySound = "sound/general/decoration_tap.mp3";
const char* const kSprinkleSound = "sound/general/decoration_sprinkle.mp3";
const char* const kPieceSound = "sound/general/decoration_others.mp3";
const char* const kParticleSound = "sound/general/draw_success.mp3";
const char* const kResetSound = "sound/7.reset.mp3";
const char* const kTapComponent = "TouchNodeComponent";
const char* const kShadowComponent = "TouchShadowComponlent";
// Marks that no voice has been started yet; it is tested before each stop so that this value isn't
// passed on as a sound id.
constexpr unsigned kNoVoice = static_cast<unsigned>(-1);
// Each lock is released under the name it was taken with, so a lockInput and its unlockInput must
// share the constant.
const char* const kFlyInLock = "decoration: the cupcake flies in";
const char* const kFlightLock = "decoration: a piece flies onto the cream";
// The cream's outline (around its centre) as drawn for a cream 360 wide: a tall cream peaks in the
// middle, a low one is a flatter dome. The screen's creams are narrower, so x is scaled to their width.
constexpr float kOutlineWidth = 360;
// Height above which a cream takes the tall outline; one of exactly 220 still takes the low one.
constexpr float kTallCream = 220;
const Vec2 kTallOutline[] = {{178.7f, -116}, {178.1f, -10.9f}, {16.3f, 109.9f}, {-172.4f, 0.6f}, {-179.3f, -116}};
const Vec2 kLowOutline[] = {{-178.1f, -104.1f}, {-177.8f, -8},   {-53.4f, 73.6f}, {13.3f, 86.4f},
                            {102.4f, 69.1f},    {166.8f, 15.9f}, {177.9f, -103.8f}};

// Both ends can come up: (0, 359) gives 0 to 359. Needs high >= low, since the span is used as a
// divisor.
int randomBetween(int low, int high) { return low + static_cast<int>(lrand48() % (high - low + 1)); }

Vec2 worldCentre(Node* node) { return node->convertToWorldSpace(CocosHelper::centreOf(node)); }
}  // namespace

DecorationLayer* DecorationLayer::create() { return createAutoreleased<DecorationLayer>(); }

DecorationLayer::DecorationLayer() : voiceId_(kNoVoice) {}

DecorationLayer::~DecorationLayer() = default;

// --- creation ---------------------------------------------------------------------------------------

bool DecorationLayer::init() {
  if (!BaseDecorationLayer::init()) return false;
  // The old record is cleared before the cup is added to it below; in the other order the new
  // entry would be wiped as well.
  FoodData::clearDecoration();
  setHighlight(Sprite::create(kHighlight));
  voiceId_ = kNoVoice;
  if (!loadStudioLayer(kScene)) return false;
  if (Node* cup = studioLayer_->getNodeByName("cupdec")) FoodData::addDecoration("cupdec", cup);

  if (auto* column = dynamic_cast<ui::ScrollView*>(studioLayer_->getNodeByName("scorllView"))) {
    // The names of the boxes serve as the category names, in child order, so renaming or
    // reordering them in the scene changes the categories. They start at scale 0 and showControls
    // grows them.
    for (Node* box : column->getInnerContainer()->getChildren()) {
      categories_.push_back(box->getName());
      box->setScale(0);
    }
  } else {
    log("DecorationLayer: %s has no \"scorllView\" with the category buttons", kScene);
  }

  addShelfStrip("icon_bg");

  // The resting places are read while the nodes still stand where the scene put them; the entrance
  // animations later fly them back to these points.
  if (Node* cup = studioLayer_->getNodeByName("cupdec")) cupPlace_ = cup->getPosition();
  if (Node* next = studioLayer_->getNodeByName("btn_next")) nextPlace_ = next->getPosition();
  if (Node* reset = studioLayer_->getNodeByName("btn_reset")) resetPlace_ = reset->getPosition();
  // The cup and the two buttons stay hidden until their entrance, and "icon_bg" until the first
  // category is selected.
  for (const char* name : {"btn_next", "btn_reset", "cupdec", "icon_bg"}) {
    if (Node* node = studioLayer_->getNodeByName(name)) node->setVisible(false);
  }
  categoryButtons_.selectFunction = [this](ui::CheckBox* box, unsigned index) { select(box, index); };
  categoryButtons_.unSelectFunction = [this](ui::CheckBox* box, unsigned index) { unSelect(box, index); };
  // In "uiLayer", so that it goes with the other corner buttons while the serve-or-eat chooser is up
  // (on this screen it stood over the chooser's dim, beside its serve button).
  if (Node* reset = studioLayer_->getNodeByName("btn_reset")) {
    Node* ui = studioLayer_->getNodeByName("uiLayer");
    SSCMoreGameButton::addBelowHome(ui ? ui : this, reset, kMoreGameZOrder);
  }
  return true;
}

// --- entrance and exit ------------------------------------------------------------------------------

void DecorationLayer::onEnterTransitionDidFinish() {
  BaseDecorationLayer::onEnterTransitionDidFinish();
  SoundPlayer::getInstance()->playBackGroundMusic(kMusic);
  EventMotionCotrol::setMultTouch(true);
  SpriteFrameCache::getInstance().addSpriteFramesWithFile(kFrames);
  categoryButtons_.setContainer(studioLayer_->getNodeByName("scorllView"));
  // Coming back from the eat or serve screen, the cupcake is still decorated, so the entrance is
  // skipped and only the layer hidden by the next button is shown again.
  if (!firstEntry_) {
    if (Node* ui = studioLayer_->getNodeByName("uiLayer")) ui->setVisible(true);
    return;
  }
  if (customers_) return;
  flyCupcakeIn();
}

void DecorationLayer::onExitTransitionDidStart() {
  BaseDecorationLayer::onExitTransitionDidStart();
  // Multi-touch is switched on for this screen only while it is up, so leaving has to switch it
  // off again.
  EventMotionCotrol::setMultTouch(false);
}

void DecorationLayer::buildCupcake(Node* cup) {
  CupcakeParts::fillCup(studioLayer_, cup);
  const std::vector<std::string> creams = FoodData::getDecorationPath("cream", FoodData::getIcecreamIndex());
  cream_ = Sprite::create(creams.front());
  // A null cream_ is a state the rest of the code allows for: the outline stays empty, freeClick
  // stops before placing anything, and no eat picture is saved.
  if (!cream_) {
    log("DecorationLayer: no cream picture %s; nothing can be decorated", creams.front().c_str());
    return;
  }
  cream_->setPosition(CupcakeParts::creamPlace(cup, cream_->getContentSize().height));
  cup->addChild(cream_, kCreamZOrder);
}

void DecorationLayer::flyCupcakeIn() {
  Node* cup = studioLayer_->getNodeByName("cupdec");
  if (!cup) return;
  // Taken only after the check for the cup, so an early return leaves no lock behind.
  // showControls, which runs kControlsDelay later, leads to its release.
  lockInput(kFlyInLock);
  cup->setVisible(true);
  buildCupcake(cup);
  // The outline is stored in world space, so it has to be taken here, after the cream exists but
  // before the flight and the scaling below change where the cup stands.
  initPolygon();
  ActionHelper::showBezier(
      cup, cupPlace_, ActionHelper::kShowFromLeft,
      whileOnStage(this, [this] {
        if (Node* shadow = studioLayer_->getNodeByName("plates_shadow")) {
          shadow->setOpacity(0);
          shadow->setVisible(true);
          shadow->runAction(FadeIn::create(kShadowSeconds));
        }
      }),
      kCupSeconds);
  cup->setScale(kCupStartScale);
  cup->runAction(ScaleTo::create(kCupGrowSeconds, 1.0f));
  SoundPlayer::getInstance()->playEffect(kFlySound);
  ActionHelper::delayFunc(kControlsDelay, this, [this] { showControls(); });
  // The chef comes once the corner buttons stand in their corners: placed while the reset button was
  // still flying in, she stood under it.
  ActionHelper::delayFunc(kControlsDelay + kControlsSeconds, this, [this] {
    customers_ = GamePeopleLayer::addBehind(studioLayer_->getNodeByName("OpotionLayer"));
    if (customers_ && customers_->getCurrentModel()) customers_->getCurrentModel()->setEnable(false);
  });
}

void DecorationLayer::showControls() {
  if (Node* next = studioLayer_->getNodeByName("btn_next")) {
    ActionHelper::showBackInOut(next, nextPlace_, ActionHelper::kShowFromRight, nullptr, kControlsSeconds);
    next->setVisible(true);
  }
  // The reset button sits in the top right corner: it comes in from that side.
  if (Node* reset = studioLayer_->getNodeByName("btn_reset")) {
    ActionHelper::showBackInOut(reset, resetPlace_, ActionHelper::kShowFromRight, nullptr, kControlsSeconds);
    reset->setVisible(true);
  }
  auto* column = dynamic_cast<ui::ScrollView*>(studioLayer_->getNodeByName("scorllView"));
  // Without the column there is no box whose arrival could release the entrance lock, so it is
  // released here.
  if (!column) {
    unlockInput(kFlyInLock);
    return;
  }
  const auto boxes = column->getInnerContainer()->getChildren();
  const size_t n = boxes.size();
  for (size_t i = 0; i < n; ++i) {
    // The column grows from the bottom up; the top button grows last and hands touch back as it starts.
    auto arrived = [this, i, n] {
      if (i == n - 1) return;
      if (i == 0) {
        unlockInput(kFlyInLock);
        log("DecorationLayer: the categories are ready");
      }
      if (i == 2) playVoice(SoundPlayer::getInstance()->playEffect(kVoice));
    };
    // Later children start first: with five boxes the waits are 4, 3, 2, 1 and 0 gaps for i = 0 to
    // 4. The voice then begins after two gaps, with i = 2, and input opens after four, with i = 0.
    boxes[i]->runAction(Sequence::create(DelayTime::create(static_cast<float>(n - 1 - i) * kCategoryGap),
                                         CallFunc::create(whileOnStage(this, arrived)),
                                         EaseExponentialOut::create(ScaleTo::create(kCategoryGrowSeconds, 1.0f)),
                                         ActionHelper::getScaleBtnAction()));
  }
  if (n == 0) unlockInput(kFlyInLock);
}

// Only remembers the id of a sound the caller has already started, so that the next voice can stop
// it.
void DecorationLayer::playVoice(unsigned id) { voiceId_ = id; }

void DecorationLayer::initPolygon() {
  polygon_.clear();
  if (!cream_) return;
  const Size size = cream_->getContentSize();
  const float across = size.width / kOutlineWidth;
  // The outline points are measured from the cream's centre, while node space starts at its lower
  // left corner, hence the added half size. Only x is scaled: in a cream 180 wide and 240 high,
  // (178.7, -116) becomes (179.35, 4) before the change to world space.
  auto add = [&](const Vec2& p) { polygon_.push_back(cream_->convertToWorldSpace(Vec2(p.x * across + size.width / 2, p.y + size.height / 2))); };
  if (size.height > kTallCream) {
    for (const Vec2& p : kTallOutline) add(p);
  } else {
    for (const Vec2& p : kLowOutline) add(p);
  }
}

// --- categories -------------------------------------------------------------------------------------

void DecorationLayer::select(ui::CheckBox* box, unsigned index) {
  SoundPlayer* sound = SoundPlayer::getInstance();
  sound->playEffect(kSelectSound);
  // The board pictures are numbered from 1, the categories from 0, so index 0 asks for board 1.
  studioLayer_->changeNode("icon_bg", formatString(kBoard, static_cast<int>(index) + 1));
  // The voice still remembered is stopped first, so that it doesn't talk over the one of the new
  // category.
  if (voiceId_ != kNoVoice) sound->stopEffectLoop(static_cast<int>(voiceId_));
  playVoice(studioLayer_->playNodeSound(box->getName()));
  if (Node* iconBg = studioLayer_->getNodeByName("icon_bg")) iconBg->setVisible(true);

  creatIcon(index);
  showCatagore();
  log("DecorationLayer: category %s", getCurrentCategory().c_str());
  setPiecesEnabled();
  if (getCurrentCategory() != kSprinkle && sprinkle_) {
    log("DecorationLayer: sprinkle layer %zu rests with %zu sprinkles", placedCount(sprinkle_->getName()),
        sprinkle_->getSprinkleCount());
    sprinkle_->setEnable(false);
    sprinkle_ = nullptr;  // the next sprinkle choice makes a new layer; these sprinkles stay
  }
  // A candy chosen earlier would otherwise go on dropping at each tap on the cream under another
  // category. Candy therefore has to be picked again after every change.
  if (cream_) cream_->removeComponent(kTapComponent);
}

void DecorationLayer::unSelect(ui::CheckBox*, unsigned) {
  hideCatagore();
  // The layer is only put to rest here, not forgotten. If sprinkles are selected again next,
  // chooseSprinkles goes on with the same layer; selecting another category is what lets go of it.
  if (sprinkle_) sprinkle_->setEnable(false);
  setPiecesEnabled();
  if (cream_) {
    cream_->removeComponent(kTapComponent);
    cream_->removeComponent(kShadowComponent);
  }
}

// Counts the direct children of the cream with this name. As resting sprinkle layers stay on the
// cream, the count also serves as the number of the newest layer in the log.
size_t DecorationLayer::placedCount(const std::string& name) const {
  if (!cream_) return 0;
  const auto& children = cream_->getChildren();
  return static_cast<size_t>(std::count_if(children.begin(), children.end(), [&](Node* n) { return n->getName() == name; }));
}

// Only pieces whose name matches the current category react to touch, so those of other categories
// can't be dragged by accident. Candies are plain sprites without a drag component, so both casts
// give null and they stay where they were dropped.
void DecorationLayer::setPiecesEnabled() {
  if (!cream_) return;
  const std::string movable = getCurrentCategory() + kPlacedSuffix;
  for (Node* child : cream_->getChildren()) {
    const bool mine = child->getName() == movable;
    if (auto* piece = dynamic_cast<KDS::MultiSprite*>(child)) piece->setEnable(mine);
    if (auto* drag = dynamic_cast<LQComponent*>(child->getComponent("TouchMoveComponent"))) drag->setEnabled(mine);
  }
}

void DecorationLayer::creatIcon(unsigned int index) {
  BaseDecorationLayer::creatIcon(index);
  nameStripItemsByIcon();
}

KDS::MyBaseAdapter* DecorationLayer::createAdapter(const std::string& category) {
  return KDS::MyBaseAdapter::create(FoodData::getIconPath(category));
}

// --- choosing an item -------------------------------------------------------------------------------

void DecorationLayer::freeClick(KDS::EventSprite* item, unsigned int index, KDS::MyScollView*) {
  const std::string category = getCurrentCategory();
  const std::vector<std::string> paths = FoodData::getDecorationPath(category, static_cast<int>(index));
  SoundPlayer::getInstance()->playEffect(kChooseSound);
  // Clears the prompt of the previous choice; the candy and sprinkle branches below start it
  // afresh, while a flying piece needs none.
  stopPrompt();
  if (!cream_ || paths.empty()) return;

  if (category == kCandy) {
    showTouchPrompt();
    // The component of the last candy goes first, so that one tap drops one candy, with the
    // picture chosen last.
    cream_->removeComponent(kTapComponent);
    TouchNodeComponent* tap = TouchNodeComponent::create();
    tap->setSwallowTouches(true);
    // Copied and captured by value, because the listener outlives this call and the list of paths
    // does not.
    const std::string picture = paths.front();
    tap->addListners(ComponentEvents::ComponentTouchEnd, [this, picture](LQComponent*, OperateListner* event) {
      if (const Vec2* world = event->getData().get<Vec2>()) placeCandy(*world, picture);
    });
    cream_->addComponent(tap);
    return;
  }
  if (category == kSprinkle) {
    showTouchPrompt();
    chooseSprinkles(paths);
    return;
  }
  flyPiece(item, paths.front());
}

void DecorationLayer::placeCandy(const Vec2& world, const std::string& picture) {
  // Both the point and the outline are in world space. A tap beside the cream leaves the prompt
  // running, since nothing has been placed yet.
  if (!cream_ || !PolygonHelp::isPointInPolygon(world, polygon_)) return;
  stopPrompt();
  Sprite* candy = Sprite::create(picture);
  if (!candy) return;  // logged by the texture cache
  SoundPlayer::getInstance()->playEffect(kCandySound);
  candy->setRotation(static_cast<float>(randomBetween(0, 359)));
  candy->setName(std::string(kCandy) + kPlacedSuffix);
  // The candy becomes a child of the cream, so the world point has to be turned into the cream's
  // own space.
  candy->setPosition(cream_->convertToNodeSpace(world));
  cream_->addChild(candy);
  candy->setScale(0);
  // A draw of 15, for example, gives 0.4 + 0.15 = 0.55.
  const float scale = kCandyScale + static_cast<float>(randomBetween(0, kCandyScaleSteps - 1)) * 0.01f;
  candy->runAction(EaseBackOut::create(ScaleTo::create(kCandyGrowSeconds, scale)));
  log("DecorationLayer: a candy is on the cream");
}

void DecorationLayer::chooseSprinkles(const std::vector<std::string>& paths) {
  // One layer serves all sprinkle choices until another category is selected; a second choice just
  // swaps the pictures, and the sprinkles already strewn stay.
  if (!sprinkle_) {
    sprinkle_ = AddSprinkle::create();
    sprinkle_->setName(std::string(kSprinkle) + kPlacedSuffix);
    cream_->addChild(sprinkle_);
    sprinkle_->touchFunction = [this](Touch*) {
      stopPrompt();
      SoundPlayer::getInstance()->playEffect(kSprinkleSound);
    };
    // The area handed over is taller than the cream by kSprinkleAreaRaise: a cream of 180 by 240
    // gives 180 by 340.
    sprinkle_->caculatePos(cream_->getContentSize() + Size(0, kSprinkleAreaRaise));
    log("DecorationLayer: sprinkle layer %zu is on the cream", placedCount(std::string(kSprinkle) + kPlacedSuffix));
  }
  sprinkle_->setSprinklePath(paths);
  sprinkle_->setEnable(true);
}

void DecorationLayer::flyPiece(KDS::EventSprite* item, const std::string& picture) {
  KDS::MultiSprite* piece = KDS::MultiSprite::create(picture);
  if (!piece) return;  // logged by the texture cache
  // Held until the piece lands, so that no second item can be chosen in mid-flight. It comes after
  // the null check, because without a piece there is no landing to release it.
  lockInput(kFlightLock);
  EventMotionCotrol::setMultTouch(true);
  piece->setLocalZOrder(kPieceZOrder);
  piece->setLimit(LQPolygon::create(polygon_));
  const Size size = piece->getContentSize();
  // The piece is represented by a single point, the middle of its picture: (50, 40) for one of 100
  // by 80.
  piece->setPolygon(LQPolygon::create({Vec2(size.width, size.height) * 0.5f}));
  const float squared = size.width * size.width + size.height * size.height;
  // The result is kSmallDiagonal divided by the picture's own diagonal, so small pictures may be
  // enlarged further: one with half that diagonal gets a limit of 2. Larger pictures keep the
  // limit they have.
  if (squared < kSmallDiagonal * kSmallDiagonal) piece->setMaxScale(std::sqrt(kSmallDiagonal * kSmallDiagonal / squared));
  piece->setSwallowTouches(true);
  piece->setScale(kFlightStartScale);
  piece->runAction(ScaleTo::create(kFlightSeconds, kPieceScale));
  piece->setName(getCurrentCategory() + kPlacedSuffix);

  // The landing point is scattered around the centre of the cream by whole units, from
  // -kLandingSpread to kLandingSpread - 1 on each axis, so that pieces chosen in a row don't all
  // cover each other exactly.
  const Vec2 target = worldCentre(cream_) + Vec2(static_cast<float>(randomBetween(-kLandingSpread, kLandingSpread - 1)),
                                                 static_cast<float>(randomBetween(-kLandingSpread, kLandingSpread - 1)));
  // Without a strip item to start from, the piece begins at its landing point.
  const Vec2 start = item ? worldCentre(item) : target;
  // One below the landing burst, which is thus drawn over the piece, and well below the chooser.
  addChild(piece, kParticleZOrder - 1);
  piece->setPosition(convertToNodeSpace(start));
  // The top of the arc lies halfway across, kFlightRise above the start but no lower than
  // kFlightLowestTop. It is worked out in world space and converted afterwards, since the piece
  // flies as a child of this layer.
  const Vec2 control = convertToNodeSpace({(start.x + target.x) / 2, std::max(start.y + kFlightRise, kFlightLowestTop)});
  BezierConfig curve{control, control, convertToNodeSpace(target)};
  // The piece lands in the cream, which keeps it; the call-back only points at it.
  WeakNode<KDS::MultiSprite> flying(piece);
  auto landed = [this, flying] {
    // Released before the piece is looked at, so that input comes back even if the piece is gone
    // by now.
    unlockInput(kFlightLock);
    KDS::MultiSprite* landedPiece = flying.get();
    if (!landedPiece) return;
    SoundPlayer::getInstance()->playEffect(kPieceSound);
    // The burst is a child of this layer, so the position must be read while the piece still is
    // one too; once moved to the cream, its coordinates are the cream's.
    addParicle(landedPiece->getPosition());
    if (cream_) CocosHelper::reAddNode(landedPiece, cream_);
    landedPiece->setLocalZOrder(kPieceZOrder);
    log("DecorationLayer: a piece %s is on the cream", landedPiece->getName().c_str());
  };
  piece->runAction(Sequence::create(BezierTo::create(kFlightSeconds, curve), CallFunc::create(whileOnStage(this, landed))));
}

void DecorationLayer::addParicle(const Vec2& point) {
  if (ParticleSystem* particles = ParticleSystem::create(kParticle)) {
    particles->setBlendFunc({BlendFactor::oneMinusSourceAlpha, BlendFactor::oneMinusSourceAlpha});
    particles->setPosition(point);
    particles->setAutoRemoveOnFinish(true);
    addChild(particles, kParticleZOrder);
  }
  // Stands outside the condition, so the success sound is heard even when the particles can't be
  // created.
  SoundPlayer::getInstance()->playEffect(kParticleSound);
}

// --- prompts ----------------------------------------------------------------------------------------

void DecorationLayer::showTouchPrompt() {
  Node* down = studioLayer_->getNodeByName("down");
  if (finger_ && finger_->getParent()) {
    finger_->stopAllActions();
    // The finger and "down" needn't share a parent, so the place is passed through world space.
    finger_->setPosition(finger_->getParent()->convertToNodeSpace(studioLayer_->getPosinWord("down")));
    finger_->runAction(ActionHelper::createUpDownPrompt());
    finger_->setVisible(true);
  }
  if (!down) return;
  down->stopAllActions();
  down->setScale(0);
  // One round takes 0.9 s: wait 0.3, grow for 0.5, hold 0.1, then drop back at once to 0.3. The
  // first round grows from 0, the later ones from 0.3.
  down->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.3f), ScaleTo::create(0.5f, 1.0f),
                                                         DelayTime::create(0.1f), ScaleTo::create(0, 0.3f))));
  down->setVisible(true);
}

void DecorationLayer::stopPrompt() {
  BaseDecorationLayer::stopPrompt();
  if (Node* down = studioLayer_ ? studioLayer_->getNodeByName("down") : nullptr) {
    // The prompt repeats forever, so hiding it alone would leave it running.
    down->stopAllActions();
    down->setVisible(false);
  }
}

// --- buttons ----------------------------------------------------------------------------------------

void DecorationLayer::touchEnd(ui::Widget* widget) {
  BaseDecorationLayer::touchEnd(widget);
  const std::string& name = widget->getName();
  if (name == "top") {
    categoryButtons_.preScolll();
  } else if (name == "bottom") {
    categoryButtons_.nextScoll();
  } else if (name == "btn_next") {
    // One chooser at a time: a further tap on the next button is ignored until choiceMade has
    // cleared chooser_.
    if (chooser_) return;
    stopPrompt();
    if (Node* ui = studioLayer_->getNodeByName("uiLayer")) ui->setVisible(false);
    chooser_ = ChooseServeEat::create();
    if (!chooser_) return;
    addChild(chooser_, kChooserZOrder);
    chooser_->setButtonFunction([this](ui::Widget* button) { choiceMade(button); });
    SoundPlayer* sound = SoundPlayer::getInstance();
    if (voiceId_ != kNoVoice) sound->stopEffectLoop(static_cast<int>(voiceId_));
    playVoice(sound->playEffect(kChooseVoice));
  }
}

void DecorationLayer::choiceMade(ui::Widget* widget) {
  const std::string& name = widget->getName();
  if (name == "btn_pre") {
    if (Node* ui = studioLayer_->getNodeByName("uiLayer")) ui->setVisible(true);
  } else if (name == "eat" || name == "serve") {
    chooser_->getStudioLayer()->setIsChange(true);
    const bool eat = name == "eat";
    // Eating shows only the cream with what lies on it, serving the whole cup, so a different node
    // is drawn for each.
    Node* node = eat ? static_cast<Node*>(cream_) : studioLayer_->getNodeByName("cupdec");
    if (node) {
      // The corner and the extra size belong together. For eating they leave 50 on every side: a
      // cream of 180 by 240 gives a picture of 280 by 340. For serving they leave 50 left and
      // right, nothing below and 200 above, as room for what rises over the cup.
      const bool saved = eat ? savePicture(node, {50, 50}, {100, 100}, kEatPicture)
                             : savePicture(node, {50, 0}, {100, 200}, kServePicture);
      if (saved) log("DecorationLayer: the decorated cupcake is saved as %s", eat ? kEatPicture : kServePicture);
    }
    SceneFlow::pushFade(eat ? "EatLayer" : "ServeLayer", kFadeSeconds);
    // This screen stays underneath the pushed one, and the flag makes its next entry skip the
    // cupcake's flight.
    firstEntry_ = false;
  } else {
    // Any other widget of the chooser leaves it open; only the three known choices get to the
    // removal below.
    return;
  }
  chooser_->removeFromParent();
  chooser_ = nullptr;
}

bool DecorationLayer::savePicture(Node* node, const Vec2& corner, const Size& extra, const std::string& name) {
  // The same file name is used for every save, so a texture cached from an earlier picture has to
  // go or it could be shown in place of the new one.
  TextureCache::getInstance().removeTextureForKey(FileUtils::getInstance().getWritablePath() + name);
  const Size size = node->getContentSize() + extra;
  RenderTexture* target = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  if (!target) return false;  // logged by the render texture
  RefPtr<RenderTexture> keep(target);
  const Vec2 position = node->getPosition();
  const Vec2 anchor = node->getAnchorPoint();
  // With the anchor at the lower left, the position is exactly the margin inside the picture. The
  // node is still the live one on screen, so its old position and anchor are put back right after
  // drawing.
  node->setPosition(corner);
  node->setAnchorPoint({0, 0});
  target->beginWithClear(0, 0, 0, 0);
  target->drawNode(node);
  target->end();
  node->setPosition(position);
  node->setAnchorPoint(anchor);
  if (!target->saveToFile(name, true)) {
    log("DecorationLayer: the picture %s could not be written", name.c_str());
    return false;
  }
  return true;
}

// Starts over by replacing the whole screen instead of taking pieces off: the new one builds its
// own bare cream and records its own cup.
void DecorationLayer::reset() {
  FoodData::clearDecoration();
  SoundPlayer::getInstance()->playEffect(kResetSound);
  SceneFlow::replaceNow("DecorationLayer");
}
