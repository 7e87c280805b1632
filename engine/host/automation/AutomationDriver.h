// AutomationDriver: plays a parsed Script against the running game on the headless host's virtual clock
// and records what it did in the event log. Input goes through HostEvents, so a script reaches the game
// exactly as the desktop's mouse, keys and sensors do.
// Nodes are found by name in the scene the player is on (the first match of Node::seekByName) and
// touched at their world centre. Input steps take whole frames: a tap is a press, one frame, a release,
// one frame. A failing step ends the run: an {"ev":"script","line":N,"error":…} line, a message on
// stderr naming the script and line, and a non-zero result.
// Each step is played by its row of the steps' table (ScriptSteps.cpp).
// Depends on: Script, ScriptSteps, HostEvents, HeadlessServices, EventLog, the director. Does not: own the clock or
// draw (its ScriptHost does).
#pragma once

#include <span>
#include <string>

#include "engine/host/automation/Script.h"

namespace whisk {

class EventLog;
class HeadlessServices;
class HostEvents;
class Node;
struct StepRow;

// What the driver needs from the host it runs in.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // Advances the virtual clock by one frame (1/60 s) and runs the frame when the loop is not stopped.
  virtual void advanceFrame() = 0;
  // Draws the running scene now and writes it as a PNG.
  virtual bool screenshot(const std::string& path) = 0;
  virtual bool resize(int width, int height) = 0;
};

class AutomationDriver {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr double kDefaultSceneTimeout = 10.0;
  static constexpr double kDefaultGestureSeconds = 0.5;
  // The distance of each pinch finger from the centre at the start, in design units.
  static constexpr float kPinchRadius = 100.0f;

  AutomationDriver(ScriptHost& host, HostEvents& events, HeadlessServices& services, EventLog& log,
                   std::string shotsFolder)
      : host_(host), events_(events), services_(services), log_(log), shotsFolder_(std::move(shotsFolder)) {}

  // 0 when every step passed (or the game ended the run), 1 after the first failing step.
  int run(const Script& script, const std::string& scriptName);

  // Writes the error line and the stderr message; used for steps and for scripts that do not parse.
  // `includedFile`: the included script the line is in, when it is not the script itself.
  static void reportError(EventLog& log, const std::string& scriptName, int line, const std::string& message,
                          const std::string& includedFile = "");

  // The steps' table: one row a step, with how it is read and how this driver plays it (ScriptSteps.cpp).
  static std::span<const StepRow> stepTable();

 private:
  bool play(const ScriptStep& step, std::string& error);
  void frames(int count);
  void framesFor(double seconds) { frames(int(seconds / kFrame + 0.5)); }
  bool resolve(const ScriptTarget& target, Vec2& design, std::string& error);
  Node* findNode(const std::string& name);
  // Moves the fingers from `from` to `to` over `seconds`, one move each frame.
  void glide(const Vec2* from, const Vec2* to, int fingers, double seconds);
  bool untilScene(const ScriptStep& step, std::string& error);
  static bool visibleInTree(const Node* node);

  ScriptHost& host_;
  HostEvents& events_;
  HeadlessServices& services_;
  EventLog& log_;
  std::string shotsFolder_;
  bool pressed_ = false;
  Vec2 pressPoint_;
};

}  // namespace whisk
