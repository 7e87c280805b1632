// WallClock: the time of day in seconds, as game code that waits on "real" seconds reads it. Hosts may
// replace it: the headless host makes it follow its virtual clock, so runs are the same every time.
#pragma once

#include <functional>

namespace whisk {

// Seconds since the epoch (the system clock unless a host installed another).
double wallClockSeconds();
// An empty function restores the system clock.
void setWallClock(std::function<double()> clock);

}  // namespace whisk
