// SceneFlow: every scene change of the game goes through here, so the table of who leads where, with
// which transition, is kept in one place (docs/scene-flow.md). Each change makes a fresh scene holding a
// new instance of the named screen (the screen table below knows how to make each one), and starts
// loading the pictures of the screens that can follow it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace whisk {
class Node;
class Scene;
}  // namespace whisk

class SceneFlow {
 public:
  static constexpr float kSlideSeconds = 0.8f;

  // A fresh scene holding a new instance of the screen; null (logged) for an unknown name.
  static whisk::Scene* createScene(const std::string& screen);
  // The class name of the screen the player is on (or being carried to).
  static std::string currentScreen();

  static void runFirst(const std::string& screen);
  static void replaceNow(const std::string& screen);
  static void replaceSlide(const std::string& screen);
  // Fades out to white and in from white.
  static void replaceFade(const std::string& screen, float seconds);
  // Pushes never put a screen over itself (logged and ignored).
  static void pushNow(const std::string& screen);
  static void pushFade(const std::string& screen, float seconds);
  static void pop();
  // Replaces the screen layer inside the running scene, without a transition (the camera screens).
  static void swapScreen(const std::string& screen);
  // Leaves every pushed screen for a fresh start: back to the root, then replaced.
  static void popToRootThenSlide(const std::string& screen);
  static void popToRootThenFade(const std::string& screen, float seconds,
                                std::function<void()> afterEntry = nullptr);

  // --- loading ahead (SceneFlowPreload.cpp)
  // The screens that can come next on the road (both where a choice is still to be made).
  static std::vector<std::string> followersOf(const std::string& screen);
  // The picture files the screen's scene file (and the scene files nested in it) names, and those its code
  // names in the middle of play (the mixer's frames, the liner strips, the rainbow filling's bags and streams).
  static std::vector<std::string> picturesOf(const std::string& screen);
  // Keeps the screen's pictures and loads its followers' ahead; a moment after a screen is made, so
  // the parse falls in a light frame.
  static void preloadAround(const std::string& screen);
  static void schedulePreload(const std::string& screen);

  // The screen table: how to make a screen's layer by name.
  using Factory = std::function<whisk::Node*()>;
  static void registerScreen(const std::string& name, Factory factory);
  static bool isRegistered(const std::string& name);
};
