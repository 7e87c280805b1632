/*
 * Turns the program's arguments into a HostOptions in two passes: a loop stores each option as it
 * meets it, then checks that need the whole command line run once the loop is done. The first
 * problem ends the parse with false and one message in error. Options may be partly filled by
 * then, so they are only meaningful after true. A value option given twice keeps its last value.
 * The usage text is a separate hand-written string, so an option added to the parser has to be
 * added there too.
 */
#include "engine/host/sdl/HostOptions.h"

#include <cstdio>
#include <filesystem>

namespace whisk {

bool parseHostOptions(const std::vector<std::string>& arguments, HostOptions& options, std::string& error) {
  // Argument 0 is the program's own name, so reading starts at 1; an empty list simply leaves the
  // defaults.
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Takes the next argument as the option's value and moves i onto it, so the loop's own ++i
    // lands on the following option. The value is taken whatever it looks like, which lets "--seed
    // -5" through. It fails only when the option is the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) {
        error = a + " needs a value";
        return false;
      }
      out = arguments[++i];
      return true;
    };
    std::string text;
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--version") {
      options.version = true;
    } else if (a == "--real-time") {
      options.realTime = true;
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--size") {
      if (!value(text)) return false;
      char extra = 0;
      // The trailing %c catches leftovers: "768x1024" converts 2 items, "768x1024px" converts 3
      // and "768" only 1, so just the exact form gives 2. Each side must then lie in 1 to 16384.
      if (sscanf(text.c_str(), "%dx%d%c", &options.width, &options.height, &extra) != 2 || options.width <= 0 ||
          options.height <= 0 || options.width > 16384 || options.height > 16384) {
        error = "--size takes WxH, e.g. 768x1024, not " + text;
        return false;
      }
    } else if (a == "--platform-code") {
      if (!value(text)) return false;
      char extra = 0;
      // Parsed into a local first, so platformCode stays unset unless the number is good; the
      // headless loop reads unset as 0.
      int code = 0;
      // One conversion means a number and nothing after it: "3" gives 1, "3a" gives 2 and "abc"
      // gives 0.
      if (sscanf(text.c_str(), "%d%c", &code, &extra) != 1) {
        error = "--platform-code takes a number, not " + text;
        return false;
      }
      options.platformCode = code;
    } else if (a == "--seed") {
      if (!value(text)) return false;
      char extra = 0;
      long seed = 0;
      // Same test as for the platform code, in a long. The optional keeps "--seed 0" apart from no
      // seed at all, which the headless loop turns into 1.
      if (sscanf(text.c_str(), "%ld%c", &seed, &extra) != 1) {
        error = "--seed takes a whole number, not " + text;
        return false;
      }
      options.seed = seed;
    } else if (a == "--assets") {
      if (!value(options.assets)) return false;
    } else if (a == "--data") {
      if (!value(options.data)) return false;
    } else if (a == "--record-audio") {
      if (!value(options.recordAudio)) return false;
    } else if (a == "--script") {
      if (!value(options.script)) return false;
    } else if (a == "--log") {
      if (!value(options.log)) return false;
    } else if (a == "--shots") {
      if (!value(options.shots)) return false;
    } else if (a == "--frame-times") {
      if (!value(options.frameTimes)) return false;
    } else if (a == "--record-frames") {
      if (!value(options.recordFrames)) return false;
    } else if (a == "--photo") {
      if (!value(options.photo)) return false;
    } else if (a == "--settings") {
      if (!value(options.settings)) return false;
    } else {
      // Bare words end up here as well, since the program takes no positional arguments.
      error = "unknown option " + a + " (see --help)";
      return false;
    }
  }
  // These checks wait until the loop is over so that order does not matter: "--record-audio
  // mix.raw --headless" passes although --headless comes second. They also run when --help is
  // given, because the caller looks at help only after a successful parse.
  if (!options.headless && !options.recordAudio.empty()) {
    error = "--record-audio needs --headless";
    return false;
  }
  if (!options.headless && !options.frameTimes.empty()) {
    error = "--frame-times needs --headless";
    return false;
  }
  if (!options.headless && !options.recordFrames.empty()) {
    error = "--record-frames needs --headless";
    return false;
  }
  if (!options.headless && options.realTime) {
    error = "--real-time needs --headless";
    return false;
  }
  // --seed, --shots, --log and --photo have no such check and are accepted with or without
  // --headless.
  if (!options.headless && !options.script.empty()) {
    error = "--script needs --headless";
    return false;
  }
  // Paths given on the command line mean the folder the program was started in, never the writable
  // folder that relative names inside the game refer to.
  for (std::string* path : {&options.assets, &options.data, &options.script, &options.log, &options.shots,
                            &options.frameTimes, &options.photo, &options.settings, &options.recordAudio,
                            &options.recordFrames}) {
    // An empty path has to stay empty, because it stands for the default or for a feature that is
    // off. The others are resolved by text alone, so the file need not exist yet: started in
    // /home/me, "../run.log" becomes /home/run.log. A new path option belongs in the list above.
    if (!path->empty()) *path = std::filesystem::absolute(*path).lexically_normal().string();
  }
  return true;
}

// The defaults named here are decided elsewhere, for instance in defaultDataFolder and in the
// headless loop's value_or calls, so the text must change along with them.
std::string hostUsage(const std::string& program) {
  return "Usage: " + program + " [options]\n"
         "  --size WxH           frame size in pixels (default: the game's own, fitted to the screen)\n"
         "  --fullscreen         start in full screen (F11 toggles)\n"
         "  --assets DIR         asset folder (default: 'assets' beside the program)\n"
         "  --data DIR           writable folder (default: $XDG_DATA_HOME/frosting-fair/)\n"
         "  --photo FILE         the picture the camera and the album answer with\n"
         "  --platform-code N    the store code the game is told (default 0: none)\n"
         "  --settings FILE      desktop settings (default: $XDG_CONFIG_HOME/frosting-fair/host.ini)\n"
         "  --headless           no window: offscreen GL, dummy audio, a virtual 60 Hz clock\n"
         "  --script FILE        play an automation script (headless; see docs/automation.md)\n"
         "  --log FILE           write the JSON-lines event log\n"
         "  --shots DIR          where 'shot NAME' writes NAME.png\n"
         "  --seed N             headless: the game's random seed (default 1, so runs repeat)\n"
         "  --record-audio FILE  headless: run at real speed and write the mix to FILE\n"
         "                       (SDL's disk driver: raw 32-bit float, stereo, 44.1 kHz)\n"
         "  --frame-times FILE   headless: write each frame's engine CPU time and screen (TSV)\n"
         "  --real-time          headless: 60 frames a real second, as on a device (with --frame-times:\n"
         "                       work on other threads gets a device's time)\n"
         "  --record-frames DIR  headless: draw every sixth frame into DIR as frame-NNNNNN.png\n"
         "                       (10 a virtual second: tools/make-clip.sh turns them into a clip)\n"
         "  --version, --help\n"
         "Desktop keys: Escape/Backspace = back, F11 = full screen, arrows = tilt,\n"
         "Ctrl + drag = two-finger pinch and turn around the press point.\n";
}

}  // namespace whisk
