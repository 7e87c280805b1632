// PlatformHost: how the game's bridge classes reach the running host's services.
// Every bridge call asks for the host here; with none installed (unit tests, tools) the caller does its
// no-op (false, 0, empty) and one line per operation is logged, once for the whole run.
// Depends on: engine/host/HostServices.h. Does not: own or install a host (the host's start-up does).
#pragma once

#include <functional>

namespace whisk {
class HostServices;
}

// The installed host services, or null after logging (once per operation) that `operation` does nothing.
whisk::HostServices* platformHost(const char* operation);

// Queues `function` to run on the UI thread at the start of the next frame, so call-backs never run
// inside the request that caused them.
void runOnNextFrame(std::function<void()> function);
