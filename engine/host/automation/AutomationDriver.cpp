#include "engine/host/automation/AutomationDriver.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/host/automation/EventLog.h"
#include "engine/host/automation/HeadlessServices.h"
#include "engine/host/HostEvents.h"
#include "engine/host/ScreenNames.h"
#include "engine/scene/Scene.h"

namespace whisk {

namespace {

using Kind = ScriptStep::Kind;

constexpr int kFinger = 0;
constexpr int kSecondFinger = 1;

Director* director() { return Director::getInstance(); }

bool visibleInTree(const Node* node) {
  for (; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

}  // namespace

void AutomationDriver::reportError(EventLog& log, const std::string& scriptName, int line,
                                   const std::string& message, const std::string& includedFile) {
  if (includedFile.empty()) {
    log.write("script", {{"line", line}, {"error", message}});
  } else {
    log.write("script", {{"line", line}, {"file", includedFile}, {"error", message}});
  }
  const std::string& where = includedFile.empty() ? scriptName : includedFile;
  std::fprintf(stderr, "%s:%d: %s\n", where.c_str(), line, message.c_str());
}

int AutomationDriver::run(const Script& script, const std::string& scriptName) {
  const auto& steps = script.steps();
  for (size_t i = 0; i < steps.size(); ++i) {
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
  design = node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
  return true;
}

void AutomationDriver::glide(const Vec2* from, const Vec2* to, int fingers, double seconds) {
  int steps = std::max(1, int(seconds / kFrame + 0.5));
  for (int s = 1; s <= steps && !director()->isEnded(); ++s) {
    float f = float(s) / float(steps);
    for (int i = 0; i < fingers; ++i) events_.fingerMove(i, from[i] + (to[i] - from[i]) * f);
    host_.advanceFrame();
  }
}

bool AutomationDriver::untilScene(const ScriptStep& step, std::string& error) {
  double timeout = step.seconds.value_or(kDefaultSceneTimeout);
  int limit = int(std::ceil(timeout / kFrame - 1e-9));
  for (int frame = 0;; ++frame) {
    Scene* running = director()->getRunningScene();
    // Arrived means the transition is over, so the next steps can touch the new screen.
    bool arrived = running && !dynamic_cast<TransitionScene*>(running);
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
  switch (step.kind) {
    case Kind::wait:
      framesFor(*step.seconds);
      return true;
    case Kind::frames:
      frames(step.count);
      return true;
    case Kind::untilScene:
      return untilScene(step, error);
    case Kind::expectScene: {
      std::string now = ScreenNames::classOfScene(director()->getTargetScene());
      if (now == step.text) return true;
      error = "the screen is " + now + ", not " + step.text;
      return false;
    }
    case Kind::tap: {
      Vec2 at;
      if (!resolve(step.from, at, error)) return false;
      events_.fingerDown(kFinger, at);
      host_.advanceFrame();
      events_.fingerUp(kFinger, at);
      host_.advanceFrame();
      return true;
    }
    case Kind::press: {
      if (pressed_) {
        error = "press while the finger is already down (release first)";
        return false;
      }
      if (!resolve(step.from, pressPoint_, error)) return false;
      pressed_ = true;
      events_.fingerDown(kFinger, pressPoint_);
      host_.advanceFrame();
      return true;
    }
    case Kind::move: {
      if (!pressed_) {
        error = "move without a press";
        return false;
      }
      Vec2 to;
      if (!resolve(step.from, to, error)) return false;
      glide(&pressPoint_, &to, 1, step.seconds.value_or(0));
      pressPoint_ = to;
      return true;
    }
    case Kind::release:
      if (!pressed_) {
        error = "release without a press";
        return false;
      }
      pressed_ = false;
      events_.fingerUp(kFinger, pressPoint_);
      host_.advanceFrame();
      return true;
    case Kind::drag: {
      Vec2 from, to;
      if (!resolve(step.from, from, error) || !resolve(step.to, to, error)) return false;
      events_.fingerDown(kFinger, from);
      host_.advanceFrame();
      glide(&from, &to, 1, step.seconds.value_or(kDefaultGestureSeconds));
      events_.fingerUp(kFinger, to);
      host_.advanceFrame();
      return true;
    }
    case Kind::pinch: {
      Vec2 centre = step.from.point + director()->getVisibleOrigin();
      // The fingers start on a horizontal line through the centre; positive degrees turn clockwise like
      // node rotation, so the end offsets are rotated by -degrees in the usual counter-clockwise sense.
      float radians = float(-step.y * M_PI / 180.0);
      Vec2 offset(kPinchRadius, 0);
      Vec2 turned(float(step.x) * kPinchRadius * std::cos(radians), float(step.x) * kPinchRadius * std::sin(radians));
      Vec2 from[2] = {centre - offset, centre + offset};
      Vec2 to[2] = {centre - turned, centre + turned};
      events_.fingerDown(kFinger, from[0]);
      events_.fingerDown(kSecondFinger, from[1]);
      host_.advanceFrame();
      glide(from, to, 2, step.seconds.value_or(kDefaultGestureSeconds));
      events_.fingerUp(kFinger, to[0]);
      events_.fingerUp(kSecondFinger, to[1]);
      host_.advanceFrame();
      return true;
    }
    case Kind::tilt:
      events_.acceleration({step.x, step.y, step.z, director()->getRunningTime()});
      host_.advanceFrame();
      return true;
    case Kind::back:
      events_.backKey();
      host_.advanceFrame();
      return true;
    case Kind::background:
      log_.write("app", {{"op", "background"}});
      events_.enterBackground();
      return true;
    case Kind::foreground:
      log_.write("app", {{"op", "foreground"}});
      events_.enterForeground();
      return true;
    case Kind::quit:
      director()->end();
      return true;
    case Kind::shot: {
      if (shotsFolder_.empty()) {
        error = "shot needs --shots DIR";
        return false;
      }
      std::string path = shotsFolder_ + "/" + step.text + ".png";
      if (!host_.screenshot(path)) {
        error = "could not write " + path;
        return false;
      }
      log_.write("shot", {{"path", path}});
      return true;
    }
    case Kind::photo:
      services_.answerPicture(step.text);
      return true;
    case Kind::permission:
      services_.answerPermission(step.flag);
      return true;
    case Kind::camera:
      services_.setCameraState(step.text);
      return true;
    case Kind::ad: {
      AdEvent event = step.text == "loaded"   ? AdEvent::loaded
                      : step.text == "failed" ? AdEvent::failed
                      : step.text == "expanded" ? AdEvent::expanded
                                                : AdEvent::collapsed;
      services_.answerAd(event);
      return true;
    }
    case Kind::expectNode: {
      Node* node = findNode(step.text);
      if (!node) {
        error = "no node named '" + step.text + "' in " + ScreenNames::classOfScene(director()->getTargetScene());
        return false;
      }
      if (step.hasFlag && visibleInTree(node) != step.flag) {
        error = "the node '" + step.text + "' is " + (step.flag ? "hidden" : "visible");
        return false;
      }
      return true;
    }
    case Kind::expectLog:
      if (log_.sawLogLine(step.text)) return true;
      error = "no log line so far contains '" + step.text + "'";
      return false;
    case Kind::expectEffects: {
      const int started = log_.effectsStarted(step.text);
      if (started == step.count) return true;
      error = formatString("%d effects '%s' started so far, not %d", started, step.text.c_str(), step.count);
      return false;
    }
    case Kind::size:
      if (!host_.resize(step.width, step.height)) {
        error = formatString("the frame cannot be made %dx%d", step.width, step.height);
        return false;
      }
      log_.write("size", {{"width", step.width}, {"height", step.height}});
      return true;
  }
  error = "unhandled step";
  return false;
}

}  // namespace whisk
