/*
 * Each action notes the node's opacity or colour in startWithTarget, and update works out every
 * frame from that note instead of from what the node shows now, so rounding errors do not add up.
 * For that reason startWithTarget has to run before update. Clones and reverses are built from the
 * duration and the destination or deltas alone; the noted start value is not passed on.
 */
#include "engine/actions/ColorActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace whisk {
namespace {

uint8_t channel(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

uint8_t mix(uint8_t from, float change, float t) { return channel(static_cast<float>(from) + change * t); }

}  // namespace

// --- fades -----------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
  to_ = opacity;
  return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  // Only exactly 1 takes the short cut. An overshoot still goes through mix: from 0 to 200 at t =
  // 1.1 gives 220.
  target_->setOpacity(t == 1.0f ? to_ : mix(from_, static_cast<float>(to_) - from_, t));
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration, uint8_t{255}); }
FadeIn* FadeIn::clone() const { return create(duration_); }
// The reverse fades to 0, not to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration, uint8_t{0}); }
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- tints -----------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) { return createAutoreleased<TintTo>(duration, color); }

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  return create(duration, Color3B{red, green, blue});
}

bool TintTo::init(float duration, const Color3B& color) {
  to_ = color;
  return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}

void TintTo::update(float t) {
  if (t == 1.0f) {
    target_->setColor(to_);
    return;
  }
  target_->setColor({mix(from_.r, static_cast<float>(to_.r) - from_.r, t),
                     mix(from_.g, static_cast<float>(to_.g) - from_.g, t),
                     mix(from_.b, static_cast<float>(to_.b) - from_.b, t)});
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  return createAutoreleased<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  delta_[0] = deltaRed;
  delta_[1] = deltaGreen;
  delta_[2] = deltaBlue;
  return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}

void TintBy::update(float t) {
  target_->setColor({mix(from_.r, delta_[0], t), mix(from_.g, delta_[1], t), mix(from_.b, delta_[2], t)});
}

TintBy* TintBy::clone() const { return create(duration_, delta_[0], delta_[1], delta_[2]); }

// Clamping can make this differ from an exact undo: red 250 with delta 20 ends at 255, and the
// reverse then brings it to 235.
TintBy* TintBy::reverse() const {
  return create(duration_, static_cast<int16_t>(-delta_[0]), static_cast<int16_t>(-delta_[1]),
                static_cast<int16_t>(-delta_[2]));
}

}  // namespace whisk
