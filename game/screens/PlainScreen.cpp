/*
 * Builds a bare screen from a list of exits: a cream background, the class name as title and one
 * strawberry button per exit. The buttons are made in init and named after their triggers; the
 * first finished entrance looks them up by those names and attaches the touch listeners. All
 * listeners share one flag, so the first button released wins and the others stay silent until the
 * screen is entered again.
 */
#include "game/screens/PlainScreen.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene2d/Label.h"
#include "engine/scene2d/LayerColor.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/StudioLayer.h"

using namespace whisk;

namespace {
const char* const kFont = "fonts/Andika-Bold.ttf";
constexpr Color4B kCream{255, 244, 224, 255};
constexpr Color4B kStrawberry{255, 143, 177, 255};
constexpr Color3B kOutline{90, 58, 46};
}  // namespace

bool PlainScreen::init(const std::string& className, std::vector<Exit> exits) {
  if (!BaseStepLayer::init()) return false;
  className_ = className;
  exits_ = std::move(exits);
  Size visible = Director::getInstance()->getVisibleSize();
  addChild(LayerColor::create(kCream, visible.width, visible.height), -1);

  if (Label* title = Label::createWithTTF(className, kFont, 44)) {
    title->setColor(kOutline);
    title->setPosition(visible.width / 2, visible.height * 0.75f);
    addChild(title);
  }
  // One big, touchable button per way out, stacked in the middle of the screen.
  float y = visible.height * 0.55f;
  for (const Exit& exit : exits_) {
    auto* button = LayerColor::create(kStrawberry, 360, 88);
    button->setName(exit.trigger);
    // A LayerColor is placed by its lower left corner, so half of 360 by 88 is taken off to centre
    // it; the label's 180, 44 is that same middle.
    button->setPosition(visible.width / 2 - 180, y - 44);
    addChild(button);
    if (Label* label = Label::createWithTTF(exit.trigger, kFont, 30)) {
      label->setColor(Color3B::WHITE);
      label->setPosition(180, 44);
      button->addChild(label);
    }
    // Buttons are 88 high, so a step of 110 leaves a gap of 22.
    y -= 110;
  }
  return true;
}

void PlainScreen::onEnterTransitionDidFinish() {
  BaseStepLayer::onEnterTransitionDidFinish();
  leaving_ = false;  // back on this screen (a pushed screen was popped): its ways out work again
  // A second entrance must not attach a second listener to the same button.
  if (listenersAdded_) return;
  listenersAdded_ = true;
  for (const Exit& exit : exits_) {
    Node* button = getChildByName(exit.trigger);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [button](Touch* touch, Event*) {
      Vec2 local = button->convertToNodeSpace(touch->getLocation());
      Size size = button->getContentSize();
      return Rect(0, 0, size.width, size.height).containsPoint(local);
    };
    // Each closure holds its own copy, so it doesn't depend on the loop's reference.
    std::function<void()> leave = exit.leave;
    listener->onTouchEnded = [this, leave](Touch*, Event*) {
      if (leaving_) return;
      leaving_ = true;  // one way out per visit, as on the real screens
      SoundPlayer::getInstance()->playEffect(StudioLayer::generalBtnSound);
      leave();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
  }
}
