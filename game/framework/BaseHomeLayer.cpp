/*
 * Turns the home screen's button names into actions and guards the back key with a yes/no dialog
 * that ends the session before the application closes.
 */
#include "game/framework/BaseHomeLayer.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "game/app/SceneFlow.h"
#include "game/framework/MyDialog.h"
#include "game/platform/Analytics.h"
#include "game/platform/SSCInternalLibManager.h"

using namespace whisk;

void BaseHomeLayer::touchEnd(ui::Widget* widget) {
  const std::string& name = widget->getName();
  if (name == "btn_more") {
    SSCInternalLibManager::getInstance()->showMoreGames();
  } else if (name == "btn_play") {
    playClick();
  } else if (name == "btn_rate") {
    SSCInternalLibManager::getInstance()->rateUs();
  }
}

void BaseHomeLayer::playClick() {
  // With an empty class name play does nothing here.
  if (!nextClassName_.empty()) SceneFlow::replaceSlide(nextClassName_);
}

bool BaseHomeLayer::onBack() {
  Scene* scene = getScene();
  // The key counts as handled even when no dialog can be made, so the game is not left without the
  // question.
  MyDialog* dialog = MyDialog::create(kExitMessage, MyDialog::twoBtnPath);
  if (!scene || !dialog) return true;
  dialog->resultCallback = [this](MyDialog*, int index) {
    // Index 0 is the yes; another answer leaves the game running.
    if (index != 0) return;
    Analytics::getInstance()->endSession();
    Director* director = Director::getInstance();
    lockInput("leaving the game");  // never given back: the game ends
    runAction(Sequence::create(DelayTime::create(kExitDelay), CallFunc::create([director] { director->end(); })));
  };
  scene->addChild(dialog);
  return true;
}
