// Frosting Fair: the desktop and headless program (`--help` lists its options).
#include "engine/host/sdl/Host.h"
#include "game/app/AppDelegate.h"

int main(int argc, char** argv) {
  AppDelegate app;
  return whisk::runHost(argc, argv, app);
}
