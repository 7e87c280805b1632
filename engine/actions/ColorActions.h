// Colour actions: fades of a node's opacity (0..255) and tints of its colour.
//
// Values are interpolated as floats, rounded and clamped to 0..255 (an overshooting easing cannot wrap
// around); the last frame writes the destination exactly. TintBy adds signed amounts to the colour at start.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/math/Color.h"

namespace whisk {

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float progress) override;
  FadeTo* clone() const override;

 protected:
  uint8_t from_ = 255;
  uint8_t to_ = 255;
};

class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
  FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
  FadeTo* reverse() const override;
};

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, const Color3B& color);
  static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
  bool init(float duration, const Color3B& color);
  void startWithTarget(Node* target) override;
  void update(float progress) override;
  TintTo* clone() const override;

 private:
  Color3B from_, to_;
};

class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
  bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
  void startWithTarget(Node* target) override;
  void update(float progress) override;
  TintBy* clone() const override;
  TintBy* reverse() const override;

 private:
  int16_t delta_[3] = {0, 0, 0};
  Color3B from_;
};

}  // namespace whisk
