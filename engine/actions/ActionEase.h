// Easing actions: wrap an interval action and reshape its progress with one of the curves of Easing.h.
//
// The wrapper has the inner action's duration, starts and stops it with itself, and passes
// update(curve(t)); since every curve maps 1 to 1, an eased "To" action still ends exactly on its target.
// Reverse of an easing is the mirrored curve around the reversed inner action (in ↔ out, in-out stays).
// Each named class (EaseSineIn, EaseBackOut, EaseElasticInOut, ...) is an instance of one of two small
// templates: curves without a parameter, and curves with one (the rate of EaseIn/Out/InOut, the period of
// the elastic ones, default 0.3).
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"
#include "engine/base/RefPtr.h"

namespace whisk {

class ActionEase : public ActionInterval {
 public:
  bool initWithAction(ActionInterval* inner);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float progress) override { inner_->update(ease(progress)); }
  ActionInterval* getInnerAction() const { return inner_.get(); }
  virtual float ease(float t) const = 0;

 protected:
  RefPtr<ActionInterval> inner_;
};

// Checks shared by the two templates below: false, with a log line, for a null inner action or a
// parameter that is not positive.
bool checkEaseInner(const ActionInterval* inner);
bool checkEaseParameter(float parameter);

template <float (*Curve)(float), float (*Mirror)(float)>
class EaseCurve final : public ActionEase {
 public:
  static EaseCurve* create(ActionInterval* inner) {
    return checkEaseInner(inner) ? createAutoreleased<EaseCurve>(inner) : nullptr;
  }
  bool init(ActionInterval* inner) { return initWithAction(inner); }
  float ease(float t) const override { return Curve(t); }
  EaseCurve* clone() const override { return create(inner_->clone()); }
  ActionEase* reverse() const override {
    ActionInterval* reversed = inner_->reverse();
    return reversed ? EaseCurve<Mirror, Curve>::create(reversed) : nullptr;
  }
};

// The default parameter of an ease, as a type: `value` > 0 gives create() a default parameter; 0 means the
// parameter must be given. (A type, not a float template argument, which clang 14 does not accept.)
template <const float& Value>
struct EaseDefault {
  static constexpr float value = Value;
};
inline constexpr float kNoEaseDefault = 0.0f;
using NoEaseDefault = EaseDefault<kNoEaseDefault>;

template <float (*Curve)(float, float), float (*Mirror)(float, float), typename Default>
class EaseWithParameter final : public ActionEase {
 public:
  static EaseWithParameter* create(ActionInterval* inner, float parameter) {
    if (!checkEaseInner(inner) || !checkEaseParameter(parameter)) return nullptr;
    return createAutoreleased<EaseWithParameter>(inner, parameter);
  }
  static EaseWithParameter* create(ActionInterval* inner)
    requires(Default::value > 0)
  {
    return create(inner, Default::value);
  }
  bool init(ActionInterval* inner, float parameter) {
    parameter_ = parameter;
    return initWithAction(inner);
  }
  float ease(float t) const override { return Curve(t, parameter_); }
  float getParameter() const { return parameter_; }
  EaseWithParameter* clone() const override { return create(inner_->clone(), parameter_); }
  ActionEase* reverse() const override {
    ActionInterval* reversed = inner_->reverse();
    return reversed ? EaseWithParameter<Mirror, Curve, Default>::create(reversed, parameter_) : nullptr;
  }

 private:
  float parameter_ = Default::value;
};

// Power curves with a rate (the exponent).
using EaseIn = EaseWithParameter<easing::powerIn, easing::powerOut, NoEaseDefault>;
using EaseOut = EaseWithParameter<easing::powerOut, easing::powerIn, NoEaseDefault>;
using EaseInOut = EaseWithParameter<easing::powerInOut, easing::powerInOut, NoEaseDefault>;

using EaseSineIn = EaseCurve<easing::sineIn, easing::sineOut>;
using EaseSineOut = EaseCurve<easing::sineOut, easing::sineIn>;
using EaseSineInOut = EaseCurve<easing::sineInOut, easing::sineInOut>;

using EaseExponentialIn = EaseCurve<easing::exponentialIn, easing::exponentialOut>;
using EaseExponentialOut = EaseCurve<easing::exponentialOut, easing::exponentialIn>;
using EaseExponentialInOut = EaseCurve<easing::exponentialInOut, easing::exponentialInOut>;

using EaseBackIn = EaseCurve<easing::backIn, easing::backOut>;
using EaseBackOut = EaseCurve<easing::backOut, easing::backIn>;
using EaseBackInOut = EaseCurve<easing::backInOut, easing::backInOut>;

using EaseBounceIn = EaseCurve<easing::bounceIn, easing::bounceOut>;
using EaseBounceOut = EaseCurve<easing::bounceOut, easing::bounceIn>;
using EaseBounceInOut = EaseCurve<easing::bounceInOut, easing::bounceInOut>;

using ElasticPeriodDefault = EaseDefault<easing::kDefaultElasticPeriod>;
using EaseElasticIn = EaseWithParameter<easing::elasticIn, easing::elasticOut, ElasticPeriodDefault>;
using EaseElasticOut = EaseWithParameter<easing::elasticOut, easing::elasticIn, ElasticPeriodDefault>;
using EaseElasticInOut = EaseWithParameter<easing::elasticInOut, easing::elasticInOut, ElasticPeriodDefault>;

using EaseQuadraticActionIn = EaseCurve<easing::quadraticIn, easing::quadraticOut>;
using EaseQuadraticActionOut = EaseCurve<easing::quadraticOut, easing::quadraticIn>;
using EaseQuadraticActionInOut = EaseCurve<easing::quadraticInOut, easing::quadraticInOut>;

using EaseCubicActionIn = EaseCurve<easing::cubicIn, easing::cubicOut>;
using EaseCubicActionOut = EaseCurve<easing::cubicOut, easing::cubicIn>;
using EaseCubicActionInOut = EaseCurve<easing::cubicInOut, easing::cubicInOut>;

}  // namespace whisk
