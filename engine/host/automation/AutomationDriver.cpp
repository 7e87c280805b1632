/*
 * Plays parsed steps one after another against the running game, with time moving only through
 * whole frames requested from the host. run() hands each step to play(), which passes this driver
 * to the step's row in the table; the helpers here find nodes, turn targets into touch points,
 * glide fingers and wait for a scene. A helper that fails fills the error text and returns false,
 * which run() turns into the log line and the result 1. A game that has ended is noticed between
 * steps and stops the run with 0.
 */
#include "engine/host/automation/AutomationDriver.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/host/automation/EventLog.h"
#include "engine/host/automation/HeadlessServices.h"
#include "engine/host/automation/ScriptSteps.h"
#include "engine/host/HostEvents.h"
#include "engine/host/ScreenNames.h"
#include "engine/scene/Scene.h"

namespace whisk {

namespace {

Director* director() { return Director::getInstance(); }

}  // namespace

// Hiding a parent hides its children, so one invisible ancestor is enough for false; a null node
// gives true.
bool AutomationDriver::visibleInTree(const Node* node) {
  for (; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

void AutomationDriver::reportError(EventLog& log, const std::string& scriptName, int line,
                                   const std::string& message, const std::string& includedFile) {
  if (includedFile.empty()) {
    log.write("script", {{"line", line}, {"error", message}});
  } else {
    log.write("script", {{"line", line}, {"file", includedFile}, {"error", message}});
  }
  // The line number counts within the included file, so the message has to name that file to be of
  // use.
  const std::string& where = includedFile.empty() ? scriptName : includedFile;
  std::fprintf(stderr, "%s:%d: %s\n", where.c_str(), line, message.c_str());
}

int AutomationDriver::run(const Script& script, const std::string& scriptName) {
  const auto& steps = script.steps();
  for (size_t i = 0; i < steps.size(); ++i) {
    // Checked before each step, so a step that ends the game still passes. If the third of 10
    // steps does, i is 3 here and 7 are logged as skipped.
    if (director()->isEnded()) {
      log_.write("end", {{"reason", "application"}, {"skipped", steps.size() - i}});
      return 0;
    }
    std::string error;
    if (!play(steps[i], error)) {
      reportError(log_, scriptName, steps[i].line, error, steps[i].file);
      return 1;
    }
  }
  // The last step may end the game with no later check in the loop, so the reason is decided again
  // here.
  log_.write("end", {{"reason", director()->isEnded() ? "application" : "script"}, {"skipped", 0}});
  return 0;
}

void AutomationDriver::frames(int count) {
  for (int i = 0; i < count && !director()->isEnded(); ++i) host_.advanceFrame();
}

Node* AutomationDriver::findNode(const std::string& name) {
  Scene* scene = director()->getTargetScene();
  return scene ? scene->seekByName(name) : nullptr;
}

bool AutomationDriver::resolve(const ScriptTarget& target, Vec2& design, std::string& error) {
  if (target.name.empty()) {
    // Script points are in the visible area; touches are in design coordinates.
    design = target.point + director()->getVisibleOrigin();
    return true;
  }
  Node* node = findNode(target.name);
  if (!node) {
    error = "no node named '" + target.name + "' in " + ScreenNames::classOfScene(director()->getTargetScene());
    return false;
  }
  if (!visibleInTree(node)) {
    error = "the node '" + target.name + "' is hidden";
    return false;
  }
  const Size& size = node->getContentSize();
  // The centre is taken in the node's own space, (40, 20) for an 80 x 40 node, then converted;
  // target.point is added as an offset.
  design = node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f)) + target.point;
  return true;
}

void AutomationDriver::glide(const Vec2* from, const Vec2* to, int fingers, double seconds) {
  // Rounds to the nearest frame: 0.5 s gives 30 steps. At least one step runs, so a glide of 0 s
  // still reaches `to`.
  int steps = std::max(1, int(seconds / kFrame + 0.5));
  for (int s = 1; s <= steps && !director()->isEnded(); ++s) {
    // Starts at 1/steps, not 0: no move is sent for `from` itself, and the last step has f = 1.
    float f = float(s) / float(steps);
    for (int i = 0; i < fingers; ++i) events_.fingerMove(i, from[i] + (to[i] - from[i]) * f);
    host_.advanceFrame();
  }
}

bool AutomationDriver::untilScene(const ScriptStep& step, std::string& error) {
  double timeout = step.seconds.value_or(kDefaultSceneTimeout);
  // Rounds a part frame up. The small subtraction keeps a whole number of frames, such as 600 for
  // 10 s, from becoming one more through floating-point error.
  int limit = int(std::ceil(timeout / kFrame - 1e-9));
  for (int frame = 0;; ++frame) {
    Scene* running = director()->getRunningScene();
    // Arrived means the transition is over, so the next steps can touch the new screen.
    bool arrived = running && !dynamic_cast<TransitionScene*>(running);
    // Tested before the limit, so a timeout of 0 passes when the scene is already there, and the
    // last frame advanced is still looked at.
    if (arrived && ScreenNames::classOfScene(running) == step.text) return true;
    if (frame >= limit || director()->isEnded()) {
      error = formatString("%s is not the running screen after %gs (it is %s)", step.text.c_str(), timeout,
                           ScreenNames::classOfScene(director()->getTargetScene()).c_str());
      return false;
    }
    host_.advanceFrame();
  }
}

bool AutomationDriver::play(const ScriptStep& step, std::string& error) {
  return scriptStepRow(step.kind).play(*this, step, error);
}

}  // namespace whisk
