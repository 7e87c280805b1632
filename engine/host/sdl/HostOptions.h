// HostOptions: the command line both hosts share (`--help` prints it; docs/hosts.md explains it).
// Depends on: the standard library. Does not: read the desktop settings file (DesktopSettings does).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace whisk {

struct HostOptions {
  bool headless = false;
  bool help = false;
  bool version = false;
  int width = 0;  // 0: the host's default frame
  int height = 0;
  std::string assets;    // empty: "assets" beside the executable
  std::string data;      // empty: $XDG_DATA_HOME/frosting-fair/
  std::string script;
  std::string log;
  std::string shots;
  std::string frameTimes;  // headless: where each frame's engine CPU time is written (docs/performance.md)
  std::string photo;
  std::string settings;  // empty: $XDG_CONFIG_HOME/frosting-fair/host.ini
  std::optional<int> platformCode;
  std::optional<long> seed;  // headless: the game's random seed (default 1)
  std::string recordAudio;   // headless: pace the clock to real time and write the mix here (raw float)
  std::string recordFrames;  // headless: write every sixth frame (10 a virtual second) here as PNG
  bool fullscreen = false;
  // headless: frames at 60 a real second, as a device's display shows them, so work handed to other
  // threads (pictures decoded ahead) has the time it would have there (docs/performance.md)
  bool realTime = false;
};

// Reads argv; false with `error` set for an unknown option or a bad value.
bool parseHostOptions(const std::vector<std::string>& arguments, HostOptions& options, std::string& error);
std::string hostUsage(const std::string& program);

}  // namespace whisk
