/*
 * Turns repeated off-screen pictures of the check nodes into an eaten fraction. A repeating
 * scheduler entry, started on entering or enabling and removed on leaving, disabling or
 * destruction, runs checkSchedle. That joins the areas of the nodes, has reader_ draw them, and
 * gives the count to counts_, which holds back a fraction for the first one.
 */
#include "game/framework/eat/CheckEatPercent.h"

#include <optional>

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"
#include "game/framework/eat/EatCount.h"
#include "game/framework/eat/EatSprite.h"

namespace {
constexpr const char* kCheckKey = "CheckEatPercent::checkSchedle";

// Where a check node can show when drawn by itself: a bitten food's own bounds, anything else the whole
// frame (the reader cuts the area to the frame).
whisk::Rect drawnArea(whisk::Node* node) {
  if (auto* food = dynamic_cast<EatSprite*>(node)) return food->drawnBounds();
  constexpr float kEverywhere = 1e6f;
  return {-kEverywhere, -kEverywhere, 2 * kEverywhere, 2 * kEverywhere};
}
}  // namespace

CheckEatPercent* CheckEatPercent::create() { return whisk::createAutoreleased<CheckEatPercent>(); }

CheckEatPercent::CheckEatPercent()
    : renderSize_(whisk::Director::getInstance()->getVisibleSize()),
      scheduler_(whisk::Director::getInstance()->getScheduler()) {}

// The scheduled lambda holds a plain this, so it must be gone before the object is. The reference
// in scheduler_ keeps the scheduler usable here.
CheckEatPercent::~CheckEatPercent() { stopChecking(); }

void CheckEatPercent::addCheckNode(whisk::Node* node) {
  if (node) checkNodes_.emplace_back(node);
}

void CheckEatPercent::deletNode(int index) {
  if (index < 0 || index >= int(checkNodes_.size())) return;
  checkNodes_.erase(checkNodes_.begin() + index);
}

// --- scheduling ----------------------------------------------------------------------------------------

bool CheckEatPercent::isChecking() const { return scheduler_->isScheduled(kCheckKey, this); }

void CheckEatPercent::startChecking() {
  // Entering and enabling both come here; the check keeps the running timer from being set up
  // again.
  if (isChecking()) return;
  // The interval is handed over here, so a later setCheckPercent takes effect at the next start.
  scheduler_->schedule([this](float dt) { checkSchedle(dt); }, this, checkPercent_, whisk::Scheduler::REPEAT_FOREVER,
                       0.0f, false, kCheckKey);
}

void CheckEatPercent::stopChecking() {
  if (isChecking()) scheduler_->unschedule(kCheckKey, this);
}

void CheckEatPercent::onEnter() {
  Component::onEnter();
  if (isEnabled()) startChecking();
}

void CheckEatPercent::onExit() {
  Component::onExit();
  stopChecking();
}

void CheckEatPercent::setEnabled(bool enabled) {
  Component::setEnabled(enabled);
  if (enabled) {
    startChecking();
  } else {
    stopChecking();
  }
}

// --- measuring -----------------------------------------------------------------------------------------

int CheckEatPercent::calcute(const whisk::Image& image) const { return int(countVisibleFoodPixels(image)) + 1; }

void CheckEatPercent::checkSchedle(float) {
  // With no nodes, area would stay empty and could not be dereferenced below.
  if (!isEnabled() || checkNodes_.empty()) return;
  std::vector<whisk::Node*> nodes;
  std::optional<whisk::Rect> area;
  for (auto& node : checkNodes_) {
    nodes.push_back(node.get());
    area = area ? area->unionWithRect(drawnArea(node.get())) : drawnArea(node.get());
  }
  if (!reader_.drawAndRead(nodes, renderSize_, *area)) return;  // no renderer: logged, nothing to compare
  // The added 1 shifts the result slightly: 1000 visible pixels and then 500 count as 1001 and
  // 501, about 0.4995 eaten, and nothing left gives about 0.999 instead of 1.
  unsigned int count = unsigned(calcute(reader_.picture()));
  std::optional<float> eaten = counts_.record(count);
  if (eaten && percentCallback) {
    auto report = percentCallback;  // the call-back may replace itself
    report(*eaten);
  }
}
