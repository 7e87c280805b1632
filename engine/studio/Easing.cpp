#include "engine/studio/Easing.h"

#include <cmath>
#include <utility>

namespace whisk::studio {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBack = 1.70158f;  // the usual overshoot of about 10 %

float bounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
  if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

}  // namespace

float applyEase(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::linear: return t;
    case Ease::constant: return 0;
    case Ease::sineIn: return 1 - std::cos(t * kPi / 2);
    case Ease::sineOut: return std::sin(t * kPi / 2);
    case Ease::sineInOut: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::quadIn: return t * t;
    case Ease::quadOut: return t * (2 - t);
    case Ease::quadInOut: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::cubicIn: return t * t * t;
    case Ease::cubicOut: { float u = t - 1; return u * u * u + 1; }
    case Ease::cubicInOut: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::backIn: return t * t * ((kBack + 1) * t - kBack);
    case Ease::backOut: { float u = t - 1; return u * u * ((kBack + 1) * u + kBack) + 1; }
    case Ease::backInOut: {
      constexpr float s = kBack * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::elasticOut: return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * (2 * kPi) / 0.3f) + 1;
    case Ease::bounceOut: return bounceOut(t);
  }
  return t;
}

std::optional<Ease> easeFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, Ease> kNames[] = {
      {"linear", Ease::linear},         {"constant", Ease::constant},     {"sineIn", Ease::sineIn},
      {"sineOut", Ease::sineOut},       {"sineInOut", Ease::sineInOut},   {"quadIn", Ease::quadIn},
      {"quadOut", Ease::quadOut},       {"quadInOut", Ease::quadInOut},   {"cubicIn", Ease::cubicIn},
      {"cubicOut", Ease::cubicOut},     {"cubicInOut", Ease::cubicInOut}, {"backIn", Ease::backIn},
      {"backOut", Ease::backOut},       {"backInOut", Ease::backInOut},   {"elasticOut", Ease::elasticOut},
      {"bounceOut", Ease::bounceOut},
  };
  for (const auto& [n, e] : kNames) {
    if (n == name) return e;
  }
  return std::nullopt;
}

}  // namespace whisk::studio
