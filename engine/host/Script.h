// Script: the automation language (docs/automation.md), parsed whole before anything runs so a typo on
// line 40 fails at once, naming its line, instead of after a long run.
// One step a line; '#' starts a comment line; blank lines are skipped. Points are design coordinates of
// the visible area (origin bottom left); a point or a node name may stand wherever a position is wanted.
// Depends on: math. Does not: run anything (AutomationDriver does).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"

namespace whisk {

// A node by name (first match of the depth-first search in the running scene) or a point.
struct ScriptTarget {
  std::string name;  // empty for a point
  Vec2 point;
};

struct ScriptStep {
  enum class Kind {
    wait, untilScene, expectScene, tap, press, move, release, drag, pinch, tilt, back, background,
    foreground, quit, shot, photo, permission, ad,
    // extensions
    frames, expectNode, expectLog, size,
  };
  Kind kind = Kind::wait;
  int line = 0;
  ScriptTarget from, to;       // tap, press, move (from), drag, pinch centre (from)
  std::optional<double> seconds;  // wait, until-scene timeout, move, drag, pinch
  double x = 0, y = 0, z = 0;  // tilt; pinch: x = scale, y = degrees
  std::string text;            // scene class, shot name, photo path, log text, node name, answers
  int count = 0;               // frames
  int width = 0, height = 0;   // size
  bool flag = false;           // permission grant; expect-node visible
  bool hasFlag = false;        // expect-node: whether a visibility was asked for
};

struct ScriptError {
  int line = 0;
  std::string message;
};

class Script {
 public:
  // Parses the whole text; on failure returns false and fills `error` with the first bad line.
  bool parse(std::string_view text, ScriptError& error);
  bool load(const std::string& path, ScriptError& error);
  const std::vector<ScriptStep>& steps() const { return steps_; }

 private:
  std::vector<ScriptStep> steps_;
};

}  // namespace whisk
