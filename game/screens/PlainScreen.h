// PlainScreen: a stand-in for a screen whose own work has not been built yet. It shows its class name,
// and one labelled button per way out of it (named as the real screen's trigger: "btn_next", "Layer1",
// ...), so every move of the scene table can be walked — by hand, and by the automation scripts — before
// the real screen exists. Each screen's own work replaces its entry in the screen table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/framework/BaseStepLayer.h"

class PlainScreen : public BaseStepLayer {
 public:
  struct Exit {
    std::string trigger;             // the node name a script taps
    std::function<void()> leave;     // the scene change it makes
  };

  // T is the screen's own (empty) class, so the automation log and until-scene name it.
  template <typename T>
  static T* create(const std::string& className, std::vector<Exit> exits) {
    auto* screen = new T();
    if (screen->init(className, std::move(exits))) return static_cast<T*>(screen->autorelease());
    delete screen;
    return nullptr;
  }
  const std::string& getClassName() const { return className_; }

  void onEnterTransitionDidFinish() override;

 private:
  bool init(const std::string& className, std::vector<Exit> exits);
  std::string className_;
  std::vector<Exit> exits_;
  bool leaving_ = false;
  bool listenersAdded_ = false;
};
