// KeyValueStore: the game's few persistent settings (volumes, a prompt flag) as typed keys in one file.
//
// The file is an XML property list holding one dict: <real> for floats, <true/>/<false/> for bools,
// <integer> for ints and <string> for strings. Every set writes the whole file at once through
// FileUtils' atomic writer (temporary file, fsync, rename), so a crash leaves either the old or the
// new file, never a torn one. A file that cannot be read as a dict is renamed to "<name>.corrupt"
// with a log line and the store starts from the defaults.
// Depends on: engine/resources (FileUtils, PlistReader, PlistWriter, Value).
// Does not: offer transactions, watch the file for changes by other processes, or lock.
#pragma once

#include <string>

#include "engine/resources/Value.h"

namespace whisk {

class KeyValueStore {
 public:
  // The store of the game: "settings.plist" in the writable directory set at the time of the first call.
  static KeyValueStore& getInstance();
  static constexpr const char* kDefaultFileName = "settings.plist";

  // Opens (or prepares to create) the store at an absolute path.
  explicit KeyValueStore(std::string path);

  bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
  int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
  float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

  // Each set is written to disk before it returns; false (with a log line) when the write failed.
  bool setBoolForKey(const std::string& key, bool value);
  bool setIntegerForKey(const std::string& key, int value);
  bool setFloatForKey(const std::string& key, float value);
  bool setStringForKey(const std::string& key, const std::string& value);
  bool deleteValueForKey(const std::string& key);

  // Writes the current values again (sets already do this; kept for callers that flush on exit).
  bool flush();
  const std::string& getPath() const { return path_; }

 private:
  void load();
  const Value* find(const std::string& key) const;
  bool set(const std::string& key, Value value);

  std::string path_;
  ValueMap values_;
};

}  // namespace whisk
