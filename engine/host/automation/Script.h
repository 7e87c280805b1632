// Script: the automation language (docs/automation.md), parsed whole before anything runs so a typo on
// line 40 fails at once, naming its line, instead of after a long run.
// One step a line; '#' starts a comment line; blank lines are skipped. Points are design coordinates of
// the visible area (origin bottom left); a point or a node name may stand wherever a position is wanted.
// `include FILE` puts the steps of another script (relative to the including one's folder) in its place,
// so runs that start deep in the game share the steps that get there.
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
  Vec2 point;        // a point: where in the visible area; a node: how far from its centre (design units)
};

struct ScriptStep {
  enum class Kind {
    wait, untilScene, expectScene, tap, press, move, release, drag, pinch, tilt, back, background,
    foreground, quit, shot, photo, permission, ad,
    // extensions
    frames, expectNode, expectLog, size, expectEffects, camera,
  };
  Kind kind = Kind::wait;
  int line = 0;
  std::string file;            // the included script the step comes from; empty for the script itself
  ScriptTarget from, to;       // tap, press, move (from), drag, pinch centre (from)
  std::optional<double> seconds;  // wait, until-scene timeout, move, drag, pinch
  double x = 0, y = 0, z = 0;  // tilt; pinch: x = scale, y = degrees
  std::string text;            // scene class, shot name, photo path, log text, node name, answers
  int count = 0;               // frames; expect-effects: how many
  int width = 0, height = 0;   // size
  bool flag = false;           // permission grant; expect-node visible
  bool hasFlag = false;        // expect-node: whether a visibility was asked for
};

struct ScriptError {
  int line = 0;
  std::string message;
  std::string file;  // the included script the bad line is in; empty for the script itself
};

class Script {
 public:
  // Parses the whole text; on failure returns false and fills `error` with the first bad line. Included
  // scripts are found relative to `folder` (the working folder when empty).
  bool parse(std::string_view text, ScriptError& error, const std::string& folder = "");
  bool load(const std::string& path, ScriptError& error);
  // Includes may nest this deep; deeper (or a script including itself) is an error.
  static constexpr int kMaxIncludeDepth = 8;
  const std::vector<ScriptStep>& steps() const { return steps_; }

 private:
  bool parseInto(std::string_view text, const std::string& folder, const std::string& file, int depth,
                 ScriptError& error);

  std::vector<ScriptStep> steps_;
};

}  // namespace whisk
