/*
 * Maps ease names from files to enum values and enum values to the action library's curve
 * functions. parseMovement resolves a name once through easeFromName and stores the result, so
 * applyEase works on the enum without comparing strings.
 */
#include "engine/studio/Easing.h"

#include <utility>

#include "engine/actions/Easing.h"  // the same curves the action library eases with

namespace whisk::studio {

// The ends are pinned before a curve is chosen, so progress outside 0..1 gives exactly 0 or 1.
// Between them a back or elastic curve may still leave that range.
float applyEase(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::linear: return t;
    // Holds 0 until the early return above yields 1: 0.99 gives 0, and 1 gives 1.
    case Ease::constant: return 0;
    case Ease::sineIn: return easing::sineIn(t);
    case Ease::sineOut: return easing::sineOut(t);
    case Ease::sineInOut: return easing::sineInOut(t);
    case Ease::quadIn: return easing::quadraticIn(t);
    case Ease::quadOut: return easing::quadraticOut(t);
    case Ease::quadInOut: return easing::quadraticInOut(t);
    case Ease::cubicIn: return easing::cubicIn(t);
    case Ease::cubicOut: return easing::cubicOut(t);
    case Ease::cubicInOut: return easing::cubicInOut(t);
    case Ease::backIn: return easing::backIn(t);
    case Ease::backOut: return easing::backOut(t);
    case Ease::backInOut: return easing::backInOut(t);
    case Ease::elasticOut: return easing::elasticOut(t, easing::kDefaultElasticPeriod);
    case Ease::bounceOut: return easing::bounceOut(t);
  }
  return t;
}

// Exact, case-sensitive match, so "SineIn" finds nothing. A new enumerator needs a row here and a
// case in applyEase.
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
