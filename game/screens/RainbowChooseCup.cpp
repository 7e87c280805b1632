/*
 * Runs the rainbow step in which paper liners are dropped into the cups of a tin and coloured
 * batter is then poured into them from bags. The per-cup lists (cups, slots, fillers, bands,
 * liners, pour areas) share one index, set up in init, and the touch handlers find a cup by
 * testing a world point against the slot or pour rectangles. Dropped liners raise counter_ until
 * the bags are offered; then dragging a bag drives the streams and fillers, whose callbacks record
 * the bands and count the full cups. The last full cup starts a timed finish that saves the bands
 * and liner choices for the next screen.
 */
#include "game/screens/RainbowChooseCup.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/kds/CupAdapter.h"
#include "game/framework/kds/MoveSprite.h"
#include "game/framework/kds/MyScollView.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/screens/GamePeopleLayer.h"
#include "game/screens/RainbowInCup.h"
#include "game/screens/particleLayer.h"

using namespace whisk;

namespace {
constexpr int kMoreGameZOrder = 15;
constexpr int kCheerZOrder = 30;
constexpr int kRimZOrder = 3;
// The width factor and kStripScale are reciprocals (2.6341462 x 0.37962964 is about 1), so a strip
// of that width drawn at that scale is as wide as its shelf. Change one and the other has to
// follow.
constexpr float kStripWidthFactor = 2.6341462f;
constexpr float kStripHeight = 324;
constexpr float kStripSpace = 15;
constexpr float kStripMargin = 20;
constexpr float kStripScale = 0.37962964f;
constexpr float kStripDrop = 20;
constexpr float kStartDelay = 0.8f;
constexpr float kLinerRegrowDelay = 0.19f;
constexpr float kRegrowSeconds = 0.2f;
constexpr float kStreamFrameSeconds = 0.2f;
constexpr float kBagBackSeconds = 0.3f;
// Both finishing delays count from the same call in allFull, so kCloseDelay has to stay the longer
// one: touch is locked and the strip hidden at 1.1 s, and the tin comes forward at 1.6 s.
constexpr float kFullDelay = 1.1f;
constexpr float kCloseDelay = 1.6f;
constexpr float kForwardScale = 1.2f;
constexpr float kForwardSeconds = 0.7f;
const Vec2 kForwardPlace{320, 480};
// Where each cup's pour area starts along its row's "limit" node, in that node's space.
const float kPourAreaX[] = {181.14f, 442.04f, 189.62f, 449.23f};
// The bag's nozzle, in the bag's own space: the tip of its metal nozzle at the picture's lower left.
const Vec2 kNozzle{5.31f, 1.93f};

// Where areas overlap the lowest index wins; -1 means the point lies in none of them.
int firstContaining(const std::vector<Rect>& areas, const Vec2& point) {
  for (size_t i = 0; i < areas.size(); ++i) {
    if (areas[i].containsPoint(point)) return static_cast<int>(i);
  }
  return -1;
}

// Touch is off from the moment every cup is full until the next screen (the lock goes with the screen).
const char* const kClosingLock = "RainbowChooseCup: the tin goes to the oven";
}  // namespace

RainbowChooseCup* RainbowChooseCup::create() { return createAutoreleased<RainbowChooseCup>(); }

// --- creation ---------------------------------------------------------------------------------------

bool RainbowChooseCup::init() {
  if (!BaseDecorationLayer::init()) return false;
  // The order matters: offerBags asks for entry 1, the bags.
  categories_ = {kLinerCategory, kBagCategory};
  if (!loadStudioLayer(kScene)) return false;

  for (int a = 0; a < kMaxCups; ++a) {
    Node* cup = studioLayer_->getNodeByName(formatString("cup%d", a));
    if (!cup) continue;  // the step completes with the cups there are
    cup->setVisible(false);
    Rect slot = CocosHelper::worldBoundingBox(cup);
    slot.origin.y += kDropRaise;
    slotAreas_.push_back(slot);
    // The index is the position in cups_, not the number in the node's name, so the lists stay in
    // step when a cup is absent from the scene. The callbacks capture it because it is how
    // recordBand and cupFull learn which cup a filler belongs to.
    const int index = static_cast<int>(cups_.size());
    cups_.push_back(cup);
    RainbowInCup* filler = RainbowInCup::create(cup->getContentSize());
    filler->endFunction = [this, index] { cupFull(index); };
    filler->levelFunction = [this, index](float level) { recordBand(index, level); };
    cup->addChild(filler);
    fillers_.push_back(filler);
    layers_.emplace_back();
  }
  liners_.assign(cups_.size(), 0);

  if (Node* shelf = studioLayer_->getNodeByName("icon_bg")) {
    addStrip(shelf, Size(shelf->getContentSize().width * kStripWidthFactor, kStripHeight), kStripSpace, kStripMargin,
             kStripScale);
  }

  // Cups stand two to a row: cups 0 and 1 use "limit0", cups 2 and 3 use "limit1". Only the area's
  // origin goes through the row's transform; width and height are used as they are, so the row has
  // to be at scale 1 for the area to match it.
  for (size_t i = 0; i < cups_.size(); ++i) {
    Node* row = studioLayer_->getNodeByName(formatString("limit%d", static_cast<int>(i / 2)));
    if (!row || i >= std::size(kPourAreaX)) {
      log("RainbowChooseCup: cup %d has no pour area", static_cast<int>(i));
      // An empty area still takes its place in the list, so later cups keep their index.
      pourAreas_.emplace_back();
      continue;
    }
    pourAreas_.emplace_back(row->convertToWorldSpace({kPourAreaX[i], 0}),
                            Size(kPourAreaWidth, row->getContentSize().height));
  }
  for (int d = 0; d < 2; ++d) {
    Node* stream = studioLayer_->getNodeByName(formatString("fall%d", d));
    if (stream) stream->setVisible(false);
    // A null stream is stored too, because the position in the list is the row number; users of
    // streams_ check for null.
    streams_.push_back(stream);
  }
  if (Node* mould = studioLayer_->getNodeByName("mould")) mould->setVisible(false);
  for (const char* category : {kLinerCategory, kBagCategory}) {
    if (Node* node = studioLayer_->getNodeByName(category)) node->setScale(0);
  }
  if (auto* events = dynamic_cast<ui::Widget*>(studioLayer_->getNodeByName("eventLayer"))) {
    events->setTouchEnabled(false);
  }
  if (Node* home = studioLayer_->getNodeByName("btn_home")) SSCMoreGameButton::addBelowHome(this, home, kMoreGameZOrder);
  return true;
}

// --- entrance ---------------------------------------------------------------------------------------

void RainbowChooseCup::onEnterTransitionDidFinish() {
  BaseDecorationLayer::onEnterTransitionDidFinish();
  SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
  // customers_ doubles as the mark that the step has begun, so entering again does not restart the
  // liners.
  if (customers_) return;
  customers_ = GamePeopleLayer::addBehind(studioLayer_->getNodeByName("OpotionLayer"));
  enterLinerStep(kStartDelay, kLinerVoice);
}

// --- the strip --------------------------------------------------------------------------------------

KDS::MyBaseAdapter* RainbowChooseCup::createAdapter(const std::string& category) {
  CupAdapter* adapter = CupAdapter::create(FoodData::getIconPath(category));
  if (!adapter) return nullptr;
  adapter->setCurrentcategory(category);
  // A bag can never be dropped (an empty limit): let go, it glides back.
  if (category == kLinerCategory) adapter->setLimit(CocosHelper::worldBoundingBox(studioLayer_->getNodeByName("mould")));
  return adapter;
}

// The liner's centre, not the finger, decides the cup. The drop limit is the whole tin, so a liner
// can be let go between cups; it then glides back and is not counted.
void RainbowChooseCup::freeClick(KDS::EventSprite* item, unsigned int index, KDS::MyScollView*) {
  if (getCurrentCategory() != kLinerCategory) return;
  const std::vector<std::string> paths = FoodData::getDecorationPath(kLinerCategory, static_cast<int>(index));
  SoundPlayer::getInstance()->playEffect(kDropSound);
  stopPrompt();
  auto* liner = dynamic_cast<KDS::MoveSprite*>(item);
  if (!liner || paths.size() < 2) return;
  const Vec2 centre = liner->convertToWorldSpace(CocosHelper::centreOf(liner));
  const int cup = firstContaining(slotAreas_, centre);
  if (cup < 0) {
    liner->moveBack();
    return;
  }
  liners_[cup] = static_cast<int>(index);
  auto* cupNode = dynamic_cast<Sprite*>(cups_[cup]);
  if (cupNode) cupNode->setTexture(paths[0]);
  cups_[cup]->setVisible(true);
  // The second picture is the cup's rim. Its z-order of 3 puts it above the filler, which was
  // added at the default order, so the batter appears behind the rim.
  if (Sprite* rim = Sprite::create(paths[1])) {
    rim->setPosition(CocosHelper::centreOf(cups_[cup]));
    cups_[cup]->addChild(rim, kRimZOrder);
  }
  addParicle(centre);
  // Emptying the slot keeps a second liner out of this cup, so a cup raises counter_ only once.
  slotAreas_[cup] = Rect();
  // The dragged liner vanishes at once, travels back unseen and grows again after 0.19 s, ready to
  // be used for another cup.
  liner->setScale(0);
  liner->moveBack();
  liner->runAction(Sequence::create(DelayTime::create(kLinerRegrowDelay), ScaleTo::create(kRegrowSeconds, 1.0f)));
  log("RainbowChooseCup: liner %d into cup %d", static_cast<int>(index), cup);

  // With four cups the fourth liner brings counter_ to 4; it goes back to 0 because cupFull uses
  // the same counter for full cups.
  if (++counter_ == static_cast<int>(cups_.size())) {
    counter_ = 0;
    offerBags();
  }
}

void RainbowChooseCup::offerBags() {
  creatIcon(1);
  SoundPlayer::getInstance()->playEffect(kBatterVoice);
  KDS::MyScollView* strip = getItemStrip();
  if (!strip) return;
  strip->setPositionY(strip->getPositionY() - kStripDrop);
  const Size inner = strip->getInnerContainerSize();
  if (inner.width < strip->getContentSize().width) {
    // Few colours: the strip shrinks to its bags, stays still and is centred on its shelf.
    strip->setContentSize(inner);
    if (Node* shelf = strip->getParent()) strip->setPositionX(shelf->getContentSize().width * 0.5f);
    strip->getInnerContainer()->setPosition(-kSlideDistance, 0);
  }
  showCatagore();
  const auto& items = strip->getItems();
  // The handlers can be wrapped only now that the bags exist. The bag's own handler runs first, so
  // bagMoved reads the nozzle after the bag has handled the move, and k ties the bag to its
  // colour. A cancelled touch ends like a released one, so that no cup goes on filling.
  for (unsigned int k = 0; k < items.size(); ++k) {
    KDS::EventSprite* bag = items[k].get();
    auto moved = bag->touchMovedFunction;
    bag->touchMovedFunction = [this, moved, k](KDS::EventSprite* item, int tag, Touch* touch) {
      if (moved) moved(item, tag, touch);
      bagMoved(k, item);
    };
    for (KDS::EventSprite::TouchFunction* handler : {&bag->touchEndedFunction, &bag->touchCancelFunction}) {
      auto own = *handler;
      *handler = [this, own](KDS::EventSprite* item, int tag, Touch* touch) {
        if (own) own(item, tag, touch);
        bagLetGo(item);
      };
    }
  }
}

// --- pouring ----------------------------------------------------------------------------------------

void RainbowChooseCup::bagMoved(unsigned int bag, KDS::EventSprite* item) {
  heldBag_ = item;
  item->setScale(kBagHeldScale);
  // Both streams are hidden and paused at each move, then the one under the nozzle is brought
  // back. Pausing keeps the tagged animation, so it can carry on without being set up again.
  for (Node* stream : streams_) {
    if (!stream) continue;
    stream->setVisible(false);
    stream->pause();
  }
  const Vec2 nozzle = item->convertToWorldSpace(kNozzle);
  const int cup = firstContaining(pourAreas_, nozzle);
  if (cup >= 0) {
    // One stream serves a row: cups 2 and 3 both give index 1.
    auto* stream = dynamic_cast<Sprite*>(streams_[cup / 2]);
    if (stream) {
      stream->setVisible(true);
      stream->setPosition(stream->getParent()->convertToNodeSpace(nozzle));
      stream->resume();
      // The tag means this stream is already set up for the bag in hand. bagLetGo removes it, so
      // the next bag loads its own pictures and colour. The path list needs three entries: two
      // stream frames, then the batter picture for the filler.
      if (!stream->getActionByTag(kStreamTag)) {
        const std::vector<std::string> paths = FoodData::getaRnbowFallPath(static_cast<int>(bag));
        currentColour_ = FoodData::getRainbowNames(static_cast<int>(bag));
        stream->setTexture(paths[0]);
        std::vector<SpriteFrame*> frames;
        for (int f = 0; f < 2; ++f) {
          if (Texture2D* texture = TextureCache::getInstance().addImage(paths[f])) {
            frames.push_back(SpriteFrame::createWithTexture(texture));
          }
        }
        if (!frames.empty()) {
          Action* falling = RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, kStreamFrameSeconds)));
          falling->setTag(kStreamTag);
          stream->runAction(falling);
        }
        log("%d ===== cupIndex", cup);
        currentBatter_ = paths[2];
      }
    }
    fillers_[cup]->useTarget(currentBatter_);
    fillers_[cup]->start();
  }
  // With cup at -1 all fillers stop; otherwise only the cup under the nozzle keeps filling.
  for (size_t i = 0; i < fillers_.size(); ++i) {
    if (static_cast<int>(i) != cup) fillers_[i]->stop();
  }
}

void RainbowChooseCup::bagLetGo(KDS::EventSprite* item) {
  if (item) item->runAction(ScaleTo::create(kBagBackSeconds, 1.0f));
  for (Node* stream : streams_) {
    if (!stream) continue;
    stream->setVisible(false);
    // bagMoved may have left the stream paused; resuming it here keeps the pause from outlasting
    // the drag.
    stream->resume();
    stream->stopAllActions();  // the next drag sets its stream up anew
  }
  for (RainbowInCup* filler : fillers_) filler->stop();
  heldBag_ = nullptr;
}

void RainbowChooseCup::recordBand(int cup, float level) {
  std::vector<RainbowCupcake>& bands = layers_[cup];
  // Consecutive steps of one colour make one band, whose level is the latest.
  if (!bands.empty() && bands.back().name == currentColour_) bands.pop_back();
  // Steps red 0.2, red 0.4, blue 0.6, red 0.9 leave three bands: red 0.4, blue 0.6, red 0.9. A
  // colour that returns after another one gets a new band.
  bands.push_back({currentColour_, level});
  log("RainbowChooseCup: cup %d has %s up to %.2f", cup, currentColour_.c_str(), level);
}

void RainbowChooseCup::cupFull(int cup) {
  // The pour area stays in force for another 1.1 s, so the stream does not break off the moment
  // the cup is full; after that a bag over this cup pours nothing.
  ActionHelper::delayFunc(kFullDelay, this, [this, cup] {
    pourAreas_[cup] = Rect();
    addParicle(cups_[cup]->convertToWorldSpace(CocosHelper::centreOf(cups_[cup])));
  });
  std::string bands;
  for (const RainbowCupcake& band : layers_[cup]) bands += formatString(" {%s, %.2f}", band.name.c_str(), band.level);
  log("RainbowChooseCup: cup %d is full:%s", cup, bands.c_str());
  // The count relies on a filler reporting its end once, and on its last band being recorded
  // before that, since allFull saves the bands at once.
  if (++counter_ == static_cast<int>(cups_.size())) allFull();
}

// --- the finish -------------------------------------------------------------------------------------

void RainbowChooseCup::allFull() {
  FoodData::saveRainbowCupcakes(layers_);
  ActionHelper::delayFunc(kFullDelay, this, [this] {
    lockInput(kClosingLock);
    for (Node* stream : streams_) {
      if (stream) stream->setVisible(false);
    }
    // The last bag may still be under the finger when touch is locked, so it is disabled and sent
    // home here. After a normal release heldBag_ is null and there is nothing to do.
    if (auto* bag = dynamic_cast<KDS::MoveSprite*>(heldBag_)) {
      bag->setEnable(false);
      bag->moveBack();
      bag->runAction(ScaleTo::create(kRegrowSeconds, 1.0f));
    }
    hideCatagore();
  });
  ActionHelper::delayFunc(kCloseDelay, this, [this] {
    if (customers_) customers_->happyAnimal();
    if (Node* shade = studioLayer_->getNodeByName("shade")) shade->setVisible(false);
    Node* mould = studioLayer_->getNodeByName("mould");
    if (!mould) {
      SceneFlow::replaceSlide(kNextScreen);
      return;
    }
    // Growing and moving are separate actions of 0.7 s, so they run side by side; the cheer starts
    // when the move ends, about 2.3 s after the last cup was full.
    mould->runAction(ScaleTo::create(kForwardSeconds, kForwardScale));
    mould->runAction(Sequence::create(
        MoveTo::create(kForwardSeconds, kForwardPlace), CallFunc::create([this] {
          if (particleLayer* cheer = particleLayer::create()) addChild(cheer, kCheerZOrder);
        }),
        DelayTime::create(kCheerSeconds), CallFunc::create([this] {
          FoodData::saveCupIndexs(liners_);
          std::string liners;
          for (int liner : liners_) liners += (liners.empty() ? "" : ",") + std::to_string(liner);
          log("RainbowChooseCup: the liners %s go to the oven", liners.c_str());
          SceneFlow::replaceSlide(kNextScreen);
        })));
  });
}

// --- buttons ----------------------------------------------------------------------------------------

void RainbowChooseCup::reset() {
  SoundPlayer::getInstance()->playEffect(kResetSound);
  // Starting over replaces the screen by name instead of undoing liners, bands and counter_ one by
  // one.
  SceneFlow::replaceNow("RainbowChooseCup");
}
