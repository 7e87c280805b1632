/*
 * Keeps the three buttons hidden from loading until the enter transition has ended, then pops them
 * in one after another, while taps go to the callback that the owner installs.
 */
#include "game/screens/ChooseServeEat.h"

#include "engine/actions/Actions.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/StudioLayer.h"

using namespace whisk;

namespace {
const char* const kButtons[] = {"eat", "serve", "btn_pre"};
}

ChooseServeEat* ChooseServeEat::create() { return createAutoreleased<ChooseServeEat>(); }

bool ChooseServeEat::init() {
  if (!BaseStepLayer::init()) return false;
  if (!loadStudioLayer(kScene)) return false;
  for (const char* name : kButtons) {
    if (Node* button = studioLayer_->getNodeByName(name)) button->setVisible(false);
  }
  return true;
}

void ChooseServeEat::onEnterTransitionDidFinish() {
  BaseStepLayer::onEnterTransitionDidFinish();
  SoundPlayer::getInstance()->playEffect(kPopSound);
  float delay = 0;
  for (const char* name : kButtons) {
    Node* button = studioLayer_->getNodeByName(name);
    if (!button) continue;
    button->stopAllActions();
    // The button is shrunk to nothing before it is shown, so it isn't seen at full size while it
    // waits. Three buttons start at 0, 0.15 and 0.3 s; a missing one takes no turn.
    button->setScale(0);
    button->setVisible(true);
    button->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(kPopSeconds, 1.0f),
                                       ActionHelper::getScaleBtnAction()));
    delay += kPopGap;
  }
}

void ChooseServeEat::setButtonFunction(std::function<void(ui::Widget*)> f) {
  if (studioLayer_) studioLayer_->clickCallback = std::move(f);
}
