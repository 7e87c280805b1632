/*
 * Shows one category of pictures at a time in a sliding strip and passes a tapped picture on to
 * the subclass. The subclass fills categories_ and sets the strip first; creatIcon then installs
 * the category's adapter and pushes the strip's container off its place, and showCatagore plays
 * the scene animation and slides the container back by the same distance. A tap goes through
 * catagoreClick, which moves the one shared highlight, to freeClick. The rest serves the screens
 * around the strip: two ways to build it, the tin's entrance, the sparkles and the finger hint.
 */
#include "game/framework/BaseDecorationLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"
#include "game/app/FoodData.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/kds/MyBaseAdapter.h"
#include "game/framework/kds/MyScollView.h"
#include "game/platform/FilePathUtil.h"

using namespace whisk;

namespace {
const char* const kClickSound = "sound/other/category_selection_1.mp3";
constexpr float kStripInset = 15;
constexpr float kStripHeight = 82;
constexpr float kStripSpace = 15;
constexpr float kStripMargin = 20;
constexpr float kStripY = 60.1f;
constexpr float kHintSeconds = 1.3f;
const char* const kSparkles = "particles/decorateParticle.plist";
const char* const kSparkleSound = "sound/general/draw_success.mp3";
constexpr int kSparklesZOrder = 30;
constexpr float kTinStartScale = 0.4f;
constexpr float kTinGrowSeconds = 0.6f;
constexpr float kTinSeconds = 0.65f;
constexpr float kShadeSeconds = 0.3f;
}  // namespace

BaseDecorationLayer::~BaseDecorationLayer() = default;

// Swaps the reference and nothing else: a strip set earlier stays under its parent node until
// someone removes it.
void BaseDecorationLayer::setItemStrip(KDS::MyScollView* strip) { itemStrip_ = strip; }

// The reference taken here keeps the highlight alive while it has no parent, which happens at each
// category change and between two clicks.
void BaseDecorationLayer::setHighlight(Sprite* highlight) { highlight_ = highlight; }

bool BaseDecorationLayer::addShelfStrip(const std::string& shelf) {
  Node* iconBg = studioLayer_ ? studioLayer_->getNodeByName(shelf) : nullptr;
  if (!iconBg) {
    log("decoration step: the scene has no \"%s\" for the strip", shelf.c_str());
    return false;
  }
  const float width = iconBg->getContentSize().width;
  // The shelf is wider than any screen; a strip that wide would begin off the left edge.
  const float view = std::min(width, Director::getInstance()->getVisibleSize().width) - kStripInset;
  // On a screen 960 wide, a shelf of 1400 gives a view of 960 - 15 = 945, and a shelf of 600 gives
  // 585.
  KDS::MyScollView* strip = KDS::MyScollView::create(view, kStripHeight);
  strip->setSpace(kStripSpace);
  strip->setMarginLeft(kStripMargin);
  // The icons stand taller than the view; the strip spans the screen, so nothing needs trimming.
  strip->setClippingEnabled(false);
  strip->setDirection(ui::ScrollView::Direction::horizontal);
  // The x is half the full shelf width, not half the limited view: a shelf of 1400 puts the strip
  // at 700 even when the view is 945 wide.
  strip->setPosition({width * 0.5f, kStripY});
  iconBg->addChild(strip);
  setItemStrip(strip);
  return true;
}

KDS::MyScollView* BaseDecorationLayer::addStrip(Node* shelf, const Size& view, float space, float margin,
                                                float scale) {
  if (!shelf) {
    log("BaseDecorationLayer: no \"icon_bg\" shelf for the item strip");
    return nullptr;
  }
  KDS::MyScollView* strip = KDS::MyScollView::create(view.width, view.height);
  strip->setSpace(space);
  strip->setMarginLeft(margin);
  strip->setClippingEnabled(false);
  strip->setDirection(ui::ScrollView::Direction::horizontal);
  strip->setPosition(CocosHelper::centreOf(shelf));
  strip->setScale(scale);
  shelf->addChild(strip);
  setItemStrip(strip);
  return strip;
}

// Pairs items and paths by index and stops at the shorter list, so the names are right only while
// the adapter shows the pictures in the order of FoodData's paths. Call it after creatIcon, which
// sets the current category and fills the strip.
void BaseDecorationLayer::nameStripItemsByIcon() {
  KDS::MyScollView* strip = getItemStrip();
  if (!strip) return;
  const std::vector<std::string> paths = FoodData::getIconPath(getCurrentCategory());
  const auto& items = strip->getItems();
  for (size_t i = 0; i < items.size() && i < paths.size(); ++i) items[i]->setName(paths[i]);
}

// The voice is kept as a bare pointer until the delay ends, so pass a string literal or something
// else that lives that long. The category list must be filled by then too, as creatIcon(0) reads
// it.
void BaseDecorationLayer::enterLinerStep(float delay, const char* voice) {
  ActionHelper::delayFunc(delay, this, [this, voice] {
    // Must come before showCatagore: it puts the items off their places, and the slide started
    // there brings them back.
    creatIcon(0);
    showCatagore();
    SoundPlayer::getInstance()->playEffect(voice);
    bringTin(studioLayer_->getNodeByName("mould"));
  });
}

void BaseDecorationLayer::bringTin(Node* tin) {
  if (!tin) return;
  tin->setScale(kTinStartScale);
  // Growing takes 0.6 s and the flight 0.65 s, so the tin has its full size just before it lands.
  tin->runAction(ScaleTo::create(kTinGrowSeconds, 1.0f));
  ActionHelper::showBezier(
      tin, tin->getPosition(), ActionHelper::kShowFromLeft,
      [this, tin] {
        if (Node* shade = studioLayer_->getNodeByName("shade")) {
          // Made transparent before it becomes visible, so that the fade starts from nothing
          // instead of after a flash of the full shadow.
          shade->setOpacity(0);
          shade->setVisible(true);
          shade->runAction(FadeIn::create(kShadeSeconds));
        }
        hintFromStrip(tin);
      },
      kTinSeconds);
  // Shown after showBezier has moved it to its start; shown earlier, it could appear at its
  // resting place first.
  tin->setVisible(true);
}

// Takes a world point, so callers can pass a position from any node; it is converted to this
// layer's space because the particles become its child. The sound plays even when the particle
// file cannot be loaded.
void BaseDecorationLayer::addSparkles(const Vec2& worldPoint) {
  if (ParticleSystem* sparkles = ParticleSystem::create(kSparkles)) {
    // One minus source alpha for both: soft coloured glints rather than a bright flash.
    sparkles->setBlendFunc({BlendFactor::oneMinusSourceAlpha, BlendFactor::oneMinusSourceAlpha});
    sparkles->setAutoRemoveOnFinish(true);
    sparkles->setPosition(convertToNodeSpace(worldPoint));
    addChild(sparkles, kSparklesZOrder);
  }
  SoundPlayer::getInstance()->playEffect(kSparkleSound);
}

void BaseDecorationLayer::hintFromStrip(Node* target) {
  Node* shelf = studioLayer_ ? studioLayer_->getNodeByName("icon_bg") : nullptr;
  if (!finger_ || !shelf || !target || !finger_->getParent()) return;
  Node* space = finger_->getParent();
  // Both ends go through world space into the space of the finger's parent, because the finger's
  // position is measured there while shelf and target may have other parents. The target's point
  // {0, 0} is its anchor.
  Vec2 from = space->convertToNodeSpace(shelf->convertToWorldSpaceAR({100, 0}));
  Vec2 to = space->convertToNodeSpace(target->convertToWorldSpaceAR({0, 0}));
  ActionHelper::runBezierMoveHideAction(finger_, from, to, kHintSeconds);
}

// --- entering --------------------------------------------------------------------------------------

void BaseDecorationLayer::onEnterTransitionDidFinish() {
  // The base runs first, so that an action it starts on the button is stopped as well.
  BaseStepLayer::onEnterTransitionDidFinish();
  // The next button of a choosing screen waits still until the screen brings it in.
  if (Node* next = studioLayer_ ? studioLayer_->getNodeByName("btn_next") : nullptr) next->stopAllActions();
}

// --- the strip -------------------------------------------------------------------------------------

Vec2 BaseDecorationLayer::slideIn() const {
  // creatIcon subtracts this offset and showCatagore adds it, so the container ends where it
  // began: from x = 0 a horizontal one goes to -400 and back to 0, while a vertical one goes up to
  // y = 400 and comes down. Both must keep using this one value.
  if (itemStrip_ && itemStrip_->getDirection() == ui::ScrollView::Direction::vertical) return {0, -kSlideDistance};
  return {kSlideDistance, 0};
}

KDS::MyBaseAdapter* BaseDecorationLayer::createAdapter(const std::string& category) {
  const std::string folder = "icon_category/" + category;
  std::vector<std::string> paths;
  const int count = FilePathUtil::getFileNum(folder);
  // The files must be numbered from 0 without gaps, as only their count is looked up: with three
  // files, category "cup" gives icon_category/cup/cup0.png to cup2.png.
  for (int i = 0; i < count; ++i) paths.push_back(folder + "/" + category + std::to_string(i) + ".png");
  return KDS::MyBaseAdapter::create(paths);
}

void BaseDecorationLayer::creatIcon(unsigned int index) {
  // The highlight may hang on an item of the old category, so it is detached before the adapter
  // change replaces the items; the next click attaches it again.
  if (highlight_) highlight_->removeFromParent();
  WHISK_ASSERT(index < categories_.size(), "creatIcon: the category index is out of range");
  // Still needed after the assertion, for builds in which assertions do nothing.
  if (index >= categories_.size()) return;
  // Set before the strip is checked, so getCurrentCategory() is right even on a screen without a
  // strip. When no adapter can be made, the name is already the new one while the strip keeps its
  // old items.
  currentCategory_ = categories_[index];
  if (!itemStrip_) return;
  KDS::MyBaseAdapter* adapter = createAdapter(currentCategory_);
  if (!adapter) {
    log("decoration step: no adapter for the category \"%s\"", currentCategory_.c_str());
    return;
  }
  itemStrip_->changeAdapter(adapter);
  Node* container = itemStrip_->getInnerContainer();
  // Done after the adapter change, so the offset counts from where the container stands with the
  // new items. A showCatagore must follow to bring them into place.
  container->setPosition(container->getPosition() - slideIn());
  adapter->setItemClick([this](KDS::EventSprite* item, unsigned int i, KDS::MyScollView* list) {
    catagoreClick(item, i, list);
  });
}

void BaseDecorationLayer::showCatagore() {
  if (!studioLayer_) return;
  studioLayer_->playAction(showIconAction_, [this] {
    if (itemStrip_) {
      // The strip is looked up when the scene animation ends, not when it starts. The bounce runs
      // half a second later still, so it holds the strip weakly and does nothing if the strip has
      // gone by then.
      WeakNode<KDS::MyScollView> strip(itemStrip_.get());
      auto bounce = CallFunc::create(whileOnStage(this, [strip] {
        if (!strip) return;
        for (const auto& item : strip->getItems()) item->runAction(ActionHelper::getScaleBtnAction());
      }));
      itemStrip_->getInnerContainer()->runAction(Sequence::create(MoveBy::create(kSlideDuration, slideIn()), bounce));
    }
    showEnd();
  });
}

void BaseDecorationLayer::hideCatagore() {
  if (!studioLayer_) return;
  studioLayer_->playAction(hideIconAction_, [this] { hideEnd(); });
}

// --- choosing --------------------------------------------------------------------------------------

void BaseDecorationLayer::catagoreClick(KDS::EventSprite* item, unsigned int index, KDS::MyScollView* list) {
  // Without an item the highlight stays where it is, but the sound and freeClick still follow, so
  // freeClick may receive null.
  if (highlight_ && item) {
    highlight_->removeFromParent();
    const Size& size = item->getContentSize();
    // Placed in the item's own space, which starts at its lower left corner: an 80 by 60 item gets
    // the highlight at (40, 30). The z-order -1 below draws it behind the item's picture.
    highlight_->setPosition(size.width * 0.5f, size.height * 0.5f);
    item->addChild(highlight_.get(), -1);
  }
  SoundPlayer::getInstance()->playEffect(kClickSound);
  freeClick(item, index, list);
}

// --- buttons and prompts ---------------------------------------------------------------------------

void BaseDecorationLayer::touchEnd(ui::Widget* widget) {
  if (widget->getName() == resetButtonName_) reset();
}

void BaseDecorationLayer::stopPrompt() {
  BaseStepLayer::stopPrompt();
  if (Node* down = studioLayer_ ? studioLayer_->getNodeByName("down") : nullptr) {
    // Stopped before hiding, so that a running blink cannot make the pointer visible again.
    down->stopAllActions();
    down->setVisible(false);
  }
}
