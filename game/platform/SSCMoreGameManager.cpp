/*
 * Forwards a request for the standard more-games panel to the platform host and does nothing when
 * there is no host; a different type or a non-empty entries map is logged and refused.
 */
#include "game/platform/SSCMoreGameManager.h"

#include "engine/base/Log.h"
#include "engine/host/HostServices.h"
#include "game/platform/PlatformHost.h"

void SSCMoreGameManager::show(MoreGameAnimationType type, const std::map<std::string, std::string>& entries) {
  if (type != MORE_GAME_ANIMATION_STANDARD || !entries.empty()) {
    whisk::log("SSCMoreGameManager: only the standard panel (type 2, no entries) opens; asked for type %d with %zu "
               "entries",
               static_cast<int>(type), entries.size());
    return;
  }
  if (whisk::HostServices* host = platformHost("SSCMoreGameManager::show")) host->showMoreGames();
}
