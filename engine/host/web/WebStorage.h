// WebStorage: the game's saved state in a browser — the writable directory (the settings file, the kept face
// photos) is an IndexedDB-backed folder (emscripten's IDBFS) that outlives a reload.
// mount() loads what the last visit saved into the folder and reports ready once it is there: the host
// runs no frame before (the game's first read of a setting must see the saved one). From then on, every
// change of a file under the folder (a write closed, a rename — the engine writes files atomically, a
// temporary file renamed into place — or a removal) schedules a write-back, coalesced over a moment and
// never two at once: IDBFS puts every changed whole file into one IndexedDB transaction, which either
// commits whole or not at all, so a reload during a save finds the old files or the new ones, never a part.
// A browser without IndexedDB (or one refusing it: some private windows) still plays: ready comes with a
// log line, and nothing outlives the page.
// UI thread only. Depends on: emscripten (IDBFS, WebStorage.js). Does not: offer storage to anything but the
// writable directory, or write back a temporary file (none exists by the time a write-back runs).
#pragma once

#include <string>

namespace whisk {

class WebStorage {
 public:
  // Makes `directory` (absolute) an IndexedDB-backed folder and starts loading it; returns at once.
  static void mount(const std::string& directory);
  // True once the saved files are in the folder (or loading failed and the game starts from defaults).
  static bool isReady();
  // True while a write-back is running or waiting to run (the browser tests wait for it to settle).
  static bool isSaving();
};

}  // namespace whisk
