// Analytics: the screen events the game reports and the end of a play session.
// Children's privacy: only screen names travel — a name is a short token of letters, digits, '.', '_'
// and '-', and anything else (free text, a player's input) is refused before it reaches the host.
// Depends on: PlatformHost. Does not: send events with parameters (the game sends none).
#pragma once

#include <string>

#include "game/app/SingleInstance.h"

class Analytics : public SingleInstance<Analytics> {
 public:
  void sendScreenEvent(const std::string& screenName);
  void endSession();
  // Ends the session unless it already ended (the exit dialog's yes, then the host's end of the session).
  void endSessionIfOpen();

  // Whether `screenName` is a name the game may send (see above).
  static bool isScreenName(const std::string& screenName);

 private:
  friend class SingleInstance<Analytics>;
  Analytics() = default;
  bool ended_ = false;
};
