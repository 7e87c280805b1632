// RainbowInCup: the filling of one rainbow cup, a node added to the cup's node (in its space). While a bag
// pours into the cup (start) it takes a step at once and then every 1.7 s: the batter being poured grows
// a little higher and wider in four steps, and each step reports the cup's fill level (0.2, 0.4, 0.55,
// 1.0). Switching to another colour (useTarget) freezes the batter poured so far where it is and starts a
// new, slightly smaller batter picture on top, so earlier colours stay visible below. stop() pauses; the
// next start() steps at once again, so quick in-and-out moves fill faster than holding still. After the
// fourth step the cup is finished and ignores everything.
// Depends on: scene (Node, schedule), scene2d (Sprite), actions. Does not: know colours or record bands
// (its owner does, in the level function).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

namespace whisk {
class Sprite;
}

class RainbowInCup : public whisk::Node {
 public:
  static constexpr float kStepSeconds = 1.7f;
  static constexpr float kGrowSeconds = 1.1f;
  static constexpr float kFadeSeconds = 0.7f;
  static constexpr float kBottom = 38.88f;
  static constexpr int kSteps = 4;
  static constexpr const char* kStepKey = "RainbowInCup.step";

  static RainbowInCup* create(const whisk::Size& size);

  // The batter picture now being poured; a new picture starts a new batter over the old one.
  void useTarget(const std::string& path);
  void start();
  void stop();

  std::function<void()> endFunction;
  std::function<void(float level)> levelFunction;

  bool isRunning() const { return running_; }
  bool isFinished() const { return finished_; }
  int getStep() const { return step_; }
  float getCurrentLevel() const { return level_; }
  whisk::Sprite* getSprite() const { return sprite_.get(); }

 private:
  template <typename T, typename... Args>
  friend T* whisk::createAutoreleased(Args&&... args);
  RainbowInCup() = default;
  using whisk::Node::init;
  bool init(const whisk::Size& size);
  void takeStep();

  whisk::Size size_;
  std::string picture_;
  whisk::RefPtr<whisk::Sprite> sprite_;
  bool running_ = false;
  bool finished_ = false;
  float scaleY_ = 0.5f;
  float scaleX_ = 0.7f;
  whisk::Vec2 position_;
  float level_ = 0;
  std::vector<float> growth_{0.2f, 0.46f, 0.73f, 1.0f};
  std::vector<float> levels_{0.2f, 0.4f, 0.55f, 1.0f};
  int step_ = 0;
};
