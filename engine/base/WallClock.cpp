/*
 * Answers with whatever the installed clock function returns, or with the system clock's
 * fractional seconds since the epoch while none is installed.
 */
#include "engine/base/WallClock.h"

#include <chrono>

namespace whisk {
namespace {
std::function<double()>& installed() {
  static std::function<double()> clock;
  return clock;
}
}  // namespace

double wallClockSeconds() {
  if (installed()) return installed()();
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

void setWallClock(std::function<double()> clock) { installed() = std::move(clock); }

}  // namespace whisk
