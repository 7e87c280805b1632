// The sandbox's two screens and its coloured square (see SandboxApp.h for what each square does).
#pragma once

#include <map>
#include <optional>
#include <thread>

#include "engine/scene/Scene.h"
#include "engine/scene2d/LayerColor.h"

namespace sandbox {

using Square = whisk::LayerColor;
// A named opaque square of `size` centred on `centre`.
Square* makeSquare(const std::string& name, const whisk::Color3B& color, const whisk::Size& size,
                   const whisk::Vec2& centre);
bool containsWorldPoint(const whisk::Node* node, const whisk::Vec2& point);

class HomeScreen : public whisk::Layer {
 public:
  static HomeScreen* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;

 private:
  void addTapHandler(Square* square, std::function<void()> onTap);
  void addDragHandler(Square* square);
  void requestCamera();
  int taps_ = 0;
  int seconds_ = 0;
  std::map<int, whisk::Vec2> fingers_;  // by touch id
  std::optional<float> spreadStart_;
};

class SecondScreen : public whisk::Layer {
 public:
  static SecondScreen* create();
  bool init() override;
};

whisk::Scene* sceneWith(whisk::Node* screen);
// The UI thread, recorded at launch, so picture hand-overs can prove where they arrive.
void rememberUiThread();
bool onUiThread();

}  // namespace sandbox
