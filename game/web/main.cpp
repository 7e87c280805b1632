// Frosting Fair in a web browser: the page's program (engine/host/web, docs/web.md).
#include "engine/host/web/WebHost.h"
#include "game/app/AppDelegate.h"

int main(int argc, char** argv) {
  // The page goes on after main returns: the game lives as long as the page.
  static AppDelegate app;
  return whisk::runHost(argc, argv, app);
}
