/*
 * Connects the home button and the back key to a yes/no dialog on the running scene, and a yes to
 * the return home. Index 0 starts the transition; another index just leaves the dialog closed. The
 * loading layer is shown from the transition's callback, because it has to be attached to the new
 * scene.
 */
#include "game/framework/StartOver.h"

#include "engine/director/Director.h"
#include "game/app/SceneFlow.h"
#include "game/framework/BaseStepLayer.h"
#include "game/framework/LQ_adLoadingLayer.h"
#include "game/framework/MyDialog.h"

using namespace whisk;

void StartOver::install() {
  BaseStepLayer::insertBtnClick("btn_home", [](ui::Widget*) { showDialog(); });
  BaseStepLayer::keyBack = [] {
    showDialog();
    return true;
  };
}

void StartOver::showDialog() {
  Scene* scene = Director::getInstance()->getRunningScene();
  MyDialog* dialog = MyDialog::create(kMessage, MyDialog::twoBtnPath);
  if (!scene || !dialog) return;
  dialog->resultCallback = [](MyDialog*, int index) {
    if (index == 0) goHome();
  };
  scene->addChild(dialog);
}

void StartOver::goHome() {
  SceneFlow::popToRootThenFade("HomeLayer", kFadeSeconds, [] {
    // The new home scene has just arrived: its one screen layer takes the loading layer.
    Scene* home = Director::getInstance()->getRunningScene();
    // A scene without children serves as the parent itself.
    Node* screen = home && !home->getChildren().empty() ? home->getChildren().front() : home;
    AdLoadingLayerBase::showLoading<LQ_adLoadingLayer>(true, screen, AdLoadingLayerBase::kZOrder);
  });
}
