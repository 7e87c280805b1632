// BaseStepLayer: the base of every screen. It owns the screen's studio layer and hint finger, routes
// released buttons to the global registry and to the screen's touchEnd, wires the back key, makes
// "btn_next" pulse, swaps in the high-resolution background on big screens, tidies the texture
// cache whenever a screen has arrived, and holds the screen's input locks: every lock taken with
// lockInput is given back when the screen leaves the stage, so a screen left mid-animation never leaves
// the game without touch.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/events/InputLock.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

class StudioLayer;

class BaseStepLayer : public whisk::Layer {
 public:
  using ButtonHandler = std::function<void(whisk::ui::Widget*)>;

  // The button registry shared by every screen: a released button of that name calls the handler,
  // then still reaches the screen's touchEnd.
  static std::unordered_map<std::string, ButtonHandler>& clickBtns();
  // The default back-key action of screens that do not override onBack; empty until the loading screen.
  static std::function<bool()> keyBack;
  static void insertBtnClick(const std::string& name, ButtonHandler handler);

  ~BaseStepLayer() override;
  bool init() override;

  // The screen's button handler.
  virtual void touchEnd(whisk::ui::Widget* /*widget*/) {}
  virtual bool onBack();
  virtual void stopPrompt();
  // On frames whose longer side is at least 2048 pixels, gives the named node its "_h" picture.
  void changeHDPic(const std::string& name, const std::string& suffix);

  StudioLayer* getStudioLayer() const { return studioLayer_; }
  whisk::Node* getFinger() const { return finger_; }

  // Touch input off for the whole game until unlockInput(reason) or the screen's exit. One lock per
  // reason: locking a reason already held keeps the one lock.
  void lockInput(const std::string& reason);
  void unlockInput(const std::string& reason);
  bool holdsInputLock(const std::string& reason) const { return inputLocks_.count(reason) > 0; }

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  // Both give every lock back: the screen has started to leave or has left the stage.
  void onExitTransitionDidStart() override;
  void onExit() override;

 protected:
  // Makes the screen's studio layer from its editor file, adds it, and takes the file's "finger" as the
  // hint hand (the base's own hidden hand stays hidden). False when the layer cannot be made.
  bool loadStudioLayer(const std::string& file);

  StudioLayer* studioLayer_ = nullptr;  // a child, made by the screen
  whisk::Node* finger_ = nullptr;
  // An effect playing in a loop: paused while the screen is off stage (a camera screen pushed over it),
  // resumed when it is back, stopped with the screen.
  int loopSoundId_ = -1;

 private:
  std::map<std::string, whisk::InputLock> inputLocks_;
  bool loopPaused_ = false;  // the loop was paused by the screen's exit and waits for its next enter
};
