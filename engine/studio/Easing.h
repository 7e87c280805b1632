// Easing curves of the editor's key frames and the armature movements: progress 0..1 in, eased out.
// The curves are the action library's (engine/actions/Easing.h); this maps the files' names onto them.
// Names are the ones scene and armature files write ("linear", "sineOut", "backOut", ...).
#pragma once

#include <optional>
#include <string_view>

namespace whisk::studio {

enum class Ease {
  linear,
  sineIn, sineOut, sineInOut,
  quadIn, quadOut, quadInOut,
  cubicIn, cubicOut, cubicInOut,
  backIn, backOut, backInOut,
  elasticOut, bounceOut,
  // Holds the earlier key frame's value until the next key frame (no tween).
  constant,
};

float applyEase(Ease ease, float t);
// The curve of a name written in a file, or nothing for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace whisk::studio
