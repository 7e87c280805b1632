// The sandbox's two screens and its coloured square (see SandboxApp.h for what each square does).
#pragma once

#include <thread>

#include "engine/scene/Scene.h"

namespace sandbox {

// A filled rectangle over its content size, drawn with the node's colour and opacity.
class Square : public whisk::Node {
 public:
  static Square* create(const std::string& name, const whisk::Color3B& color, const whisk::Size& size,
                        const whisk::Vec2& centre);
  bool init(const std::string& name, const whisk::Color3B& color, const whisk::Size& size, const whisk::Vec2& centre);
  void draw(whisk::Renderer* renderer, const whisk::AffineTransform& worldTransform) override;
  bool containsWorldPoint(const whisk::Vec2& point) const;
};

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
