// CheckEatPercent: a component that measures how much of some nodes has been eaten. Every
// `checkPercent` seconds (2 by default) while its owner is on stage and it is enabled, it draws its
// check nodes together off screen (each as if it stood on the screen at the origin; only the part of the
// screen where they can show: a bitten food's bounds), counts the visible pixels, and reports
// 1 − (count now / count at the first measurement) to the percent call-back.
// Its counts start at 1, so nodes that show nothing at first report 0, never a division by zero.
// Depends on: engine Component, the scheduler, the eating check's drawing and count (EatCount.h).
#pragma once

#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "engine/resources/Image.h"
#include "engine/scene/Component.h"
#include "game/framework/eat/EatCount.h"

namespace whisk {
class Node;
class Scheduler;
}  // namespace whisk

class CheckEatPercent : public whisk::Component {
 public:
  static constexpr float kDefaultInterval = 2.0f;

  static CheckEatPercent* create();
  CheckEatPercent();
  ~CheckEatPercent() override;
  bool init() override { return true; }

  // The eaten fraction after each measurement but the first.
  std::function<void(float)> percentCallback;

  // --- settings -------------------------------------------------------------------------------------
  // Despite the name: the seconds between two measurements.
  virtual float getCheckPercent() { return checkPercent_; }
  virtual void setCheckPercent(float seconds) { checkPercent_ = seconds; }
  virtual whisk::Size getRenderSize() { return renderSize_; }
  virtual void setRenderSize(const whisk::Size& size) { renderSize_ = size; }

  // --- nodes ----------------------------------------------------------------------------------------
  // Null is ignored.
  void addCheckNode(whisk::Node* node);
  // Out-of-range indexes are ignored.
  void deletNode(int index);
  const std::vector<whisk::RefPtr<whisk::Node>>& getCheckNodes() const { return checkNodes_; }

  // --- measuring ------------------------------------------------------------------------------------
  virtual void checkSchedle(float dt);
  // The next measurement becomes the new whole; bites are not touched.
  void reset() { counts_.forget(); }
  // The visible pixels plus 1.
  int calcute(const whisk::Image& image) const;
  unsigned int getInitialCount() const { return counts_.initial; }
  unsigned int getCurrentCount() const { return counts_.current; }
  bool isChecking() const;

  // --- component hooks ------------------------------------------------------------------------------
  void onEnter() override;
  void onExit() override;
  void setEnabled(bool enabled) override;

 private:
  FoodPictureReader reader_;  // target and picture kept between measurements
  void startChecking();
  void stopChecking();

  float checkPercent_ = kDefaultInterval;
  whisk::Size renderSize_;
  std::vector<whisk::RefPtr<whisk::Node>> checkNodes_;
  whisk::RefPtr<whisk::Scheduler> scheduler_;
  EatCounts counts_;
};
