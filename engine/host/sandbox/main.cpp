// whisk-sandbox: the host around a small scene of named squares (see SandboxApp.h).
#include "engine/host/sdl/Host.h"
#include "engine/host/sandbox/SandboxApp.h"

int main(int argc, char** argv) {
  sandbox::SandboxApp app;
  return whisk::runHost(argc, argv, app);
}
