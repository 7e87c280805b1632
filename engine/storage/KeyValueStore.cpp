/*
 * Holds settings in an in-memory map that is loaded once at construction and written out whole
 * after each change. Typed getters go through find and fall back to the caller's default; typed
 * setters go through set, which skips the write when nothing changed. An empty path gives a store
 * that works in memory but reports each attempted save as failed.
 */
#include "engine/storage/KeyValueStore.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Plist.h"

namespace whisk {

KeyValueStore& KeyValueStore::getInstance() {
  // The lambda runs on the first call alone, so a writable path set later has no effect. The file
  // name is appended without a separator, so the directory must end in one.
  static KeyValueStore instance([] {
    const std::string& directory = FileUtils::getInstance().getWritablePath();
    if (directory.empty()) log("KeyValueStore: no writable directory is set; settings will not be kept");
    return directory.empty() ? std::string() : directory + kDefaultFileName;
  }());
  return instance;
}

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
  WHISK_ASSERT(path_.empty() || path_.front() == '/', "the store needs an absolute path");
  load();
}

void KeyValueStore::load() {
  std::error_code error;
  // A missing file is the normal first start: the map stays empty and nothing is logged.
  if (path_.empty() || !std::filesystem::exists(path_, error)) return;
  std::string problem;
  Value root = PlistReader::parse(FileUtils::getInstance().getStringFromFile(path_), &problem);
  if (root.getType() == Value::Type::map) {
    values_ = std::move(root.mutableValueMap());
    return;
  }
  if (problem.empty()) problem = "it does not hold a dict";
  std::string asidePath = path_ + ".corrupt";
  // Moving the file away keeps its contents from being overwritten by the next save.
  std::filesystem::rename(path_, asidePath, error);
  log("KeyValueStore: '%s' is unreadable (%s); %s, using the defaults", path_.c_str(), problem.c_str(),
      error ? formatString("could not set it aside: %s", error.message().c_str()).c_str()
            : formatString("set aside as '%s'", asidePath.c_str()).c_str());
}

const Value* KeyValueStore::find(const std::string& key) const {
  auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
  const Value* value = find(key);
  return value ? value->asBool() : defaultValue;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
  const Value* value = find(key);
  return value ? value->asInt() : defaultValue;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
  const Value* value = find(key);
  return value ? value->asFloat() : defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
  const Value* value = find(key);
  return value ? value->asString() : defaultValue;
}

bool KeyValueStore::setBoolForKey(const std::string& key, bool value) { return set(key, Value(value)); }
bool KeyValueStore::setIntegerForKey(const std::string& key, int value) { return set(key, Value(value)); }
bool KeyValueStore::setFloatForKey(const std::string& key, float value) { return set(key, Value(value)); }
bool KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
  return set(key, Value(value));
}

bool KeyValueStore::deleteValueForKey(const std::string& key) {
  // Deleting an absent key counts as success and writes nothing.
  if (values_.erase(key) == 0) return true;
  return flush();
}

bool KeyValueStore::set(const std::string& key, Value value) {
  // For a new key this stores a copy; for an existing key it changes nothing, so the old value can
  // be compared below.
  auto [entry, inserted] = values_.try_emplace(key, value);
  // Setting what is already stored leaves the file as it is.
  if (!inserted && entry->second == value) return true;
  entry->second = std::move(value);
  return flush();
}

bool KeyValueStore::flush() {
  // The value just set stays readable in memory even though the setter returns false.
  if (path_.empty()) {
    log("KeyValueStore: not saved: no file to keep the settings in");
    return false;
  }
  return PlistWriter::write(Value(values_), path_);
}

}  // namespace whisk
