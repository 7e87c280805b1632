/*
 * Makes each scene change from a table of factories keyed by screen name, so a screen must be
 * registered before it is asked for. createScene runs the factory, wraps the layer in a new scene
 * and schedules the preload; the run, replace and push methods hand that scene to the director,
 * bare or inside a transition, and do nothing when it is null. swapScreen is the exception: it
 * calls the factory itself and keeps the running scene, so no preload is scheduled.
 */
#include "game/app/SceneFlow.h"

#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/host/ScreenNames.h"
#include "engine/scene/Scene.h"

using namespace whisk;

namespace {
std::unordered_map<std::string, SceneFlow::Factory>& factories() {
  // Built on the first call, so registration does not depend on the order in which static objects
  // are initialised.
  static std::unordered_map<std::string, SceneFlow::Factory> table;
  return table;
}
Director* director() { return Director::getInstance(); }

// A screen is never pushed over itself: two taps that each open the camera screen open one.
bool alreadyOn(const std::string& screen) {
  if (SceneFlow::currentScreen() != screen) return false;
  log("SceneFlow: %s is already the screen on top; not pushed again", screen.c_str());
  return true;
}
}  // namespace

// Registering a name again replaces its earlier factory.
void SceneFlow::registerScreen(const std::string& name, Factory factory) { factories()[name] = std::move(factory); }

bool SceneFlow::isRegistered(const std::string& name) { return factories().count(name) > 0; }

Scene* SceneFlow::createScene(const std::string& screen) {
  auto it = factories().find(screen);
  if (it == factories().end()) {
    log("SceneFlow: no screen named '%s'", screen.c_str());
    return nullptr;
  }
  Node* layer = it->second();
  if (!layer) {
    log("SceneFlow: the screen '%s' could not be made", screen.c_str());
    return nullptr;
  }
  Scene* scene = Scene::create();
  scene->addChild(layer);
  schedulePreload(screen);
  return scene;
}

std::string SceneFlow::currentScreen() {
  // Asking for the target scene, not the running one, lets the push guard recognise a screen whose
  // transition is still under way.
  Scene* scene = director()->getTargetScene();
  return scene ? ScreenNames::classOfScene(scene) : "";
}

void SceneFlow::runFirst(const std::string& screen) {
  if (Scene* scene = createScene(screen)) director()->runWithScene(scene);
}

void SceneFlow::replaceNow(const std::string& screen) {
  if (Scene* scene = createScene(screen)) director()->replaceScene(scene);
}

void SceneFlow::replaceSlide(const std::string& screen) {
  if (Scene* scene = createScene(screen)) director()->replaceScene(TransitionSlideInR::create(kSlideSeconds, scene));
}

void SceneFlow::replaceFade(const std::string& screen, float seconds) {
  if (Scene* scene = createScene(screen)) {
    director()->replaceScene(TransitionFade::create(seconds, scene, Color3B::WHITE));
  }
}

void SceneFlow::pushNow(const std::string& screen) {
  if (alreadyOn(screen)) return;
  if (Scene* scene = createScene(screen)) director()->pushScene(scene);
}

void SceneFlow::pushFade(const std::string& screen, float seconds) {
  if (alreadyOn(screen)) return;
  if (Scene* scene = createScene(screen)) director()->pushScene(TransitionFade::create(seconds, scene, Color3B::WHITE));
}

void SceneFlow::pop() { director()->popScene(); }

void SceneFlow::swapScreen(const std::string& screen) {
  Scene* scene = director()->getRunningScene();
  auto it = factories().find(screen);
  if (!scene || it == factories().end()) {
    log("SceneFlow::swapScreen: no running scene or no screen named '%s'", screen.c_str());
    return;
  }
  // The new layer is made before the old children are removed, so a factory that returns null
  // leaves the current screen in place.
  Node* layer = it->second();
  if (!layer) return;
  scene->removeAllChildren();
  scene->addChild(layer);
}

void SceneFlow::popToRootThenSlide(const std::string& screen) {
  director()->popToRootScene();
  replaceSlide(screen);
}

void SceneFlow::popToRootThenFade(const std::string& screen, float seconds, std::function<void()> afterEntry) {
  // Made before the pop, so a screen that cannot be made leaves the scene stack as it was.
  Scene* scene = createScene(screen);
  if (!scene) return;
  if (afterEntry) {
    // Once, when the new screen has finished arriving.
    Scene* raw = scene;
    scene->setOnEnterTransitionDidFinishCallback([raw, afterEntry = std::move(afterEntry)] {
      // Clearing the callback destroys this lambda together with its captures, so the function is
      // first copied to a local and called from there. The captured raw pointer holds no
      // reference, so the scene does not keep itself alive through its own callback.
      std::function<void()> call = afterEntry;
      raw->setOnEnterTransitionDidFinishCallback(nullptr);
      call();
    });
  }
  director()->popToRootScene();
  director()->replaceScene(TransitionFade::create(seconds, scene, Color3B::WHITE));
}
