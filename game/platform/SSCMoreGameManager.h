// SSCMoreGameManager: opens the platform's more-games panel (the maker's other apps).
// The panel is the host's standard one: the game always opens it with animation type 2 and no extra
// entries, and other values are refused with a log line rather than passed to the platform.
// Depends on: PlatformHost.
#pragma once

#include <map>
#include <string>

enum MoreGameAnimationType : int {
  MORE_GAME_ANIMATION_STANDARD = 2,  // the only kind the game opens
};

class SSCMoreGameManager {
 public:
  static void show(MoreGameAnimationType type, const std::map<std::string, std::string>& entries = {});
};
