#include "game/screens/ChooseLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/WeakNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/screens/GamePeopleLayer.h"
#include "game/screens/particleLayer.h"

using namespace whisk;

namespace {
// Touch input is off for the whole app while the jars fly in, and from the choice until the screen leaves.
const char* const kFlyInLock = "jars flying in";
const char* const kChoiceLock = "flavour chosen";

bool isFlavour(const std::string& name) {
  const std::vector<std::string>& all = FoodData::getAllFlavor();
  return std::find(all.begin(), all.end(), name) != all.end();
}
}  // namespace

ChooseLayer* ChooseLayer::create() { return createAutoreleased<ChooseLayer>(); }

// --- creation ---------------------------------------------------------------------------------------

bool ChooseLayer::init() {
  if (!BaseStepLayer::init()) return false;
  if (!loadStudioLayer(kScene)) return false;
  int shown = kShownItems;
  if (auto* shelf = dynamic_cast<ui::ScrollView*>(studioLayer_->getNodeByName("ScrollView"))) {
    shelf->setScrollBarOpacity(0);
    shown = fitShelfToScreen(shelf);
  }

  const std::vector<std::string>& flavours = FoodData::getAllFlavor();
  for (int i = 0; i < shown && i < static_cast<int>(flavours.size()); ++i) {
    Node* item = studioLayer_->getNodeByName(flavours[i]);
    if (!item) {
      log("ChooseLayer: %s has no flavour \"%s\"", kScene, flavours[i].c_str());
      continue;
    }
    item->setVisible(false);
    items_.push_back(item);
  }

  // The small more-games button sits just under the home button.
  if (Node* home = studioLayer_->getNodeByName("btn_home")) SSCMoreGameButton::addBelowHome(this, home, kMoreGameZOrder);
  return true;
}

// The shelf spans the screen from edge to edge and spaces its jars so that whole jars fill the width
// (four on a phone, five on a tablet) and only a sliver of the next shows at the right edge, inviting a
// slide. Returns how many jars stand wholly on screen.
int ChooseLayer::fitShelfToScreen(ui::ScrollView* shelf) {
  Node* parent = shelf->getParent();
  const Director* director = Director::getInstance();
  const float width = director->getVisibleSize().width;
  if (!parent || width <= 0) return kShownItems;
  shelf->setPositionX(parent->convertToNodeSpace(director->getVisibleOrigin()).x);
  shelf->setContentSize({width, shelf->getContentSize().height});
  const int whole = std::max(1, static_cast<int>(std::lround(width / kJarSpacing)));
  const float spacing = width / (static_cast<float>(whole) + kJarEdge * 2 - 1);
  const std::vector<std::string>& flavours = FoodData::getAllFlavor();
  for (size_t i = 0; i < flavours.size(); ++i) {
    if (Node* jar = studioLayer_->getNodeByName(flavours[i])) {
      jar->setPositionX(spacing * (kJarEdge + static_cast<float>(i)));
    }
  }
  float innerWidth = spacing * (kJarEdge * 2 + static_cast<float>(flavours.size()) - 1);
  Size inner = shelf->getInnerContainerSize();
  inner.width = std::max(innerWidth, width);
  shelf->setInnerContainerSize(inner);
  if (Node* board = studioLayer_->getNodeByName("shelf")) board->setPositionX(inner.width / 2);
  return whole;
}

// --- the jars fly in --------------------------------------------------------------------------------

void ChooseLayer::onEnterTransitionDidFinish() {
  BaseStepLayer::onEnterTransitionDidFinish();
  if (itemsFlown_) return;
  itemsFlown_ = true;
  // The customers watch from behind the shelf.
  customers_ = GamePeopleLayer::addBehind(studioLayer_->getNodeByName("optionLayer"));
  lockInput(kFlyInLock);
  ActionHelper::delayFunc(kStartDelay, this, [this] {
    SoundPlayer::getInstance()->playEffect(kVoice);
    int count = static_cast<int>(items_.size());
    // The rightmost jar comes first, the leftmost last.
    for (int j = count - 1; j >= 0; --j) {
      float delay = (count - 1 - j) * kItemInterval;
      if (delay <= 0) {
        flyIn(j);
      } else {
        ActionHelper::delayFunc(delay, this, [this, j] { flyIn(j); });
      }
    }
  });
}

void ChooseLayer::flyIn(int index) {
  Node* item = items_[index];
  SoundPlayer::getInstance()->playEffect(kFlySound);
  Vec2 own = item->getPosition();
  Vec2 landing = own;
  if (index != 0 && item->getParent()) {
    // Every jar but the first lands in the middle of the screen, then slides along the shelf.
    Size size = getContentSize();
    Vec2 centre = convertToWorldSpace({size.width / 2, size.height / 2});
    landing.x = item->getParent()->convertToNodeSpace(centre).x;
  }
  ActionHelper::showBezier(
      item, landing, ActionHelper::kShowFromLeft,
      [this, item, index, own] {
        // Left of the middle the duration is negative: the jar is there at once.
        float slide = std::max(0.0f, (own.x - item->getPositionX()) * kSlideSecondsPerUnit);
        item->runAction(Sequence::create(FadeIn::create(kFadeSeconds), MoveTo::create(slide, own),
                                         CallFunc::create(whileOnStage(this, [this, index] {
                                           if (index == 1) unlockInput(kFlyInLock);
                                         }))));
      },
      kJumpSeconds);
  item->setVisible(true);
}

// --- the choice -------------------------------------------------------------------------------------

void ChooseLayer::touchEnd(ui::Widget* widget) {
  const std::string& name = widget->getName();
  if (!isFlavour(name)) return;
  lockInput(kChoiceLock);
  FoodData::setFlavor(name);
  removeDecorations(widget);
  sendAway(widget);

  widget->setTouchEnabled(false);
  CocosHelper::reAddNode(widget, this);
  if (customers_) customers_->happyAnimal();

  Size size = getContentSize();
  widget->runAction(MoveTo::create(kCentreSeconds, {size.width / 2, size.height / 2}));
  widget->runAction(Sequence::create(ScaleTo::create(kCentreSeconds, kChosenScale), CallFunc::create(whileOnStage(this, [this] {
                                       if (particleLayer* cheer = particleLayer::create()) addChild(cheer);
                                     })),
                                     DelayTime::create(kCelebrationSeconds), CallFunc::create(whileOnStage(this, [] {
                                       // The choice lock goes with the screen as it leaves.
                                       SceneFlow::replaceSlide("AddIngredients");
                                     }))));
}

// Takes away what was put on the jar (its shine, a label), keeping the button's own pictures, which
// are children of the button in this engine.
void ChooseLayer::removeDecorations(ui::Widget* widget) {
  auto* button = dynamic_cast<ui::Button*>(widget);
  std::vector<Node*> own;
  if (button) {
    own = {static_cast<Node*>(button->getRendererNormal()), button->getRendererClicked(), button->getRendererDisabled(),
           static_cast<Node*>(button->getTitleRenderer())};
  }
  std::vector<RefPtr<Node>> children(widget->getChildren().begin(), widget->getChildren().end());
  for (const RefPtr<Node>& child : children) {
    if (std::find(own.begin(), own.end(), child.get()) == own.end()) child->removeFromParent();
  }
}

// The other jars leave the shelf on the side they stand, left of the chosen one to the left.
void ChooseLayer::sendAway(Node* chosen) {
  float chosenX = chosen->convertToWorldSpaceAR({0, 0}).x;
  for (const std::string& other : FoodData::getAllFlavor()) {
    if (other == chosen->getName()) continue;
    Node* node = studioLayer_->getNodeByName(other);
    if (!node) {
      log("ChooseLayer: %s has no flavour \"%s\"", kScene, other.c_str());
      continue;
    }
    if (node->convertToWorldSpaceAR({0, 0}).x < chosenX) {
      ActionHelper::hide(
          node, ActionHelper::kShowFromLeft,
          [this] {
            // The empty shelf goes too, once a jar has left it.
            if (Node* shelf = studioLayer_->getNodeByName("ScrollView")) shelf->removeFromParent();
          },
          true, kLeaveSeconds);
    } else {
      ActionHelper::hide(node, ActionHelper::kShowFromRight, nullptr, true, kLeaveSeconds);
    }
  }
}
