// Easing: the standard timing curves, as pure functions of progress t in 0..1.
//
// Every curve maps 0 to 0 and 1 to 1 exactly, so an eased "To" action still lands on its target. Back and
// elastic curves overshoot inside the range (below 0 or above 1); the others stay within 0..1.
// Depends on nothing but <cmath>. The easing actions (ActionEase.h) wrap these; screens may call them
// directly for hand-written tweens.
#pragma once

#include <cmath>

namespace whisk::easing {

inline constexpr float kPi = 3.14159265358979f;
// The classic back overshoot: the curve dips about 10% below its start.
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kDefaultElasticPeriod = 0.3f;

inline float linear(float t) { return t; }

// --- power curves (rate = exponent; quadratic and cubic are rates 2 and 3) -------------------------
// The input is clamped first: a fractional power of a negative number (an overshooting inner curve)
// would give NaN.
inline float powerIn(float t, float rate) {
  t = std::fmin(std::fmax(t, 0.0f), 1.0f);
  return std::pow(t, rate);
}
inline float powerOut(float t, float rate) { return 1.0f - powerIn(1.0f - t, rate); }
inline float powerInOut(float t, float rate) {
  return t < 0.5f ? 0.5f * powerIn(2.0f * t, rate) : 1.0f - 0.5f * powerIn(2.0f - 2.0f * t, rate);
}

inline float quadraticIn(float t) { return t * t; }
inline float quadraticOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
inline float quadraticInOut(float t) { return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t); }

inline float cubicIn(float t) { return t * t * t; }
inline float cubicOut(float t) { return 1.0f - cubicIn(1.0f - t); }
inline float cubicInOut(float t) {
  return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * (1.0f - t) * (1.0f - t) * (1.0f - t);
}

// --- sine ------------------------------------------------------------------------------------------
// cos(pi/2) is not exactly 0 in floats, hence the explicit ends.
inline float sineIn(float t) { return (t == 0.0f || t == 1.0f) ? t : 1.0f - std::cos(t * kPi * 0.5f); }
inline float sineOut(float t) { return (t == 0.0f || t == 1.0f) ? t : std::sin(t * kPi * 0.5f); }
inline float sineInOut(float t) { return (t == 0.0f || t == 1.0f) ? t : 0.5f * (1.0f - std::cos(t * kPi)); }

// --- exponential -----------------------------------------------------------------------------------
// 2^(10(t-1)) is 1/1024 at t = 0, not 0; the ends are pinned.
inline float exponentialIn(float t) { return (t == 0.0f || t == 1.0f) ? t : std::exp2(10.0f * (t - 1.0f)); }
inline float exponentialOut(float t) { return (t == 0.0f || t == 1.0f) ? t : 1.0f - std::exp2(-10.0f * t); }
inline float exponentialInOut(float t) {
  if (t == 0.0f || t == 1.0f) return t;
  return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
}

// --- back (overshoot) ------------------------------------------------------------------------------
inline float backIn(float t) {
  if (t == 0.0f || t == 1.0f) return t;
  const float s = kBackOvershoot;
  return t * t * ((s + 1.0f) * t - s);
}
inline float backOut(float t) { return (t == 0.0f || t == 1.0f) ? t : 1.0f - backIn(1.0f - t); }
inline float backInOut(float t) {
  if (t == 0.0f || t == 1.0f) return t;
  // The in-out variant scales the overshoot so each half dips about as far as the one-sided curves.
  const float s = kBackOvershoot * 1.525f;
  if (t < 0.5f) {
    float u = 2.0f * t;
    return 0.5f * u * u * ((s + 1.0f) * u - s);
  }
  float u = 2.0f * t - 2.0f;
  return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
}

// --- bounce ----------------------------------------------------------------------------------------
// Four parabolas of 7.5625 t^2, touching 1 at 1/2.75, 2/2.75 and 2.5/2.75, each bounce lower.
inline float bounceOut(float t) {
  if (t == 0.0f || t == 1.0f) return t;
  constexpr float k = 7.5625f;
  if (t < 1.0f / 2.75f) return k * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return k * t * t + 0.984375f;
}
inline float bounceIn(float t) { return (t == 0.0f || t == 1.0f) ? t : 1.0f - bounceOut(1.0f - t); }
inline float bounceInOut(float t) {
  if (t == 0.0f || t == 1.0f) return t;
  return t < 0.5f ? 0.5f * bounceIn(2.0f * t) : 0.5f * bounceOut(2.0f * t - 1.0f) + 0.5f;
}

// --- elastic (amplitude 1, period in units of the action's duration) -------------------------------
inline float elasticIn(float t, float period) {
  if (t == 0.0f || t == 1.0f) return t;
  const float shift = period / 4.0f;  // amplitude 1: the sine starts a quarter period early
  float u = t - 1.0f;
  return -std::exp2(10.0f * u) * std::sin((u - shift) * 2.0f * kPi / period);
}
inline float elasticOut(float t, float period) {
  if (t == 0.0f || t == 1.0f) return t;
  const float shift = period / 4.0f;
  return std::exp2(-10.0f * t) * std::sin((t - shift) * 2.0f * kPi / period) + 1.0f;
}
inline float elasticInOut(float t, float period) {
  if (t == 0.0f || t == 1.0f) return t;
  const float shift = period / 4.0f;
  float u = 2.0f * t - 1.0f;
  float wave = std::sin((u - shift) * 2.0f * kPi / period);
  return u < 0.0f ? -0.5f * std::exp2(10.0f * u) * wave : 0.5f * std::exp2(-10.0f * u) * wave + 1.0f;
}

}  // namespace whisk::easing
