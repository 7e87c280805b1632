/*
 * Resolves asset names to files and carries out disk changes for the rest of the engine through
 * one shared object. Lookups turn the asset root and search paths into a list of candidate
 * directories, take the first one holding the name and remember file hits in a cache that the
 * other methods clear. Reads build on that lookup, while writing calls first pass their path
 * through resolveWritePath, which needs setWritablePath to have succeeded before it accepts a
 * relative path. Byte, string and streamed writes end in the same routine, which fills a temporary
 * file and renames it over the target.
 */
#include "engine/resources/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace whisk {
namespace fs = std::filesystem;
namespace {

std::string withTrailingSlash(std::string path) {
  // Directories are stored with a final slash so that a name can be appended directly and prefix
  // comparisons stop at a whole path component.
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path;
}

// Absolute, without "." and ".." parts, ending in "/".
std::string normalDirectory(const std::string& directory) {
  std::error_code error;
  // An empty argument stands for the current working directory. With "/app" as that directory,
  // "assets/../data" becomes "/app/data/". The clean-up works on the text alone, so symbolic links
  // are not resolved.
  fs::path absolute = directory.empty() ? fs::current_path(error) : fs::absolute(directory, error);
  return withTrailingSlash(absolute.lexically_normal().string());
}

bool isRegularFile(const std::string& path) {
  std::error_code error;
  // The error_code overload makes a missing or unreachable path answer false instead of throwing.
  return fs::is_regular_file(path, error);
}

bool isDirectory(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// Writes the whole buffer, retrying after signals and short writes.
bool writeAll(int descriptor, const void* bytes, size_t size) {
  const char* cursor = static_cast<const char*>(bytes);
  while (size > 0) {
    ssize_t written = ::write(descriptor, cursor, size);
    if (written < 0) {
      // The signal arrived before any byte was transferred, so the same piece can be tried again
      // unchanged.
      if (errno == EINTR) continue;
      // errno is left as write set it, because the sink in writeStreamedToFile reads it right
      // after this returns.
      return false;
    }
    // A short write moves on by what was taken: if 6 of 10 bytes go out, the next round offers the
    // remaining 4.
    cursor += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// A rename is only durable once the directory holding the new name is synced too.
void syncDirectory(const std::string& directory) {
  int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened by now, so a directory that cannot be opened does not turn the
  // write into a failure.
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
  static FileUtils instance;
  return instance;
}

FileUtils::FileUtils() : assetRoot_(normalDirectory("")) {}

// ---------------------------------------------------------------- asset lookup

void FileUtils::setAssetRoot(const std::string& directory) {
  assetRoot_ = normalDirectory(directory);
  // Relative search paths are joined to the root at lookup time, so a new root changes where they
  // point and makes cached answers stale.
  purgeCachedEntries();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_.clear();
  for (const std::string& path : paths) searchPaths_.push_back(withTrailingSlash(path));
  purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::string entry = withTrailingSlash(path);
  // A path already in the list keeps its place, even when front is true. The order is then
  // unchanged and the cache stays valid.
  if (std::find(searchPaths_.begin(), searchPaths_.end(), entry) != searchPaths_.end()) return;
  searchPaths_.insert(front ? searchPaths_.begin() : searchPaths_.end(), entry);
  purgeCachedEntries();
}

// Gives the lookup order. With root "/app/" and search paths "hd/" and "/mods/", the result is
// "/app/hd/", "/mods/", "/app/".
std::vector<std::string> FileUtils::candidateDirectories() const {
  std::vector<std::string> directories;
  directories.reserve(searchPaths_.size() + 1);
  for (const std::string& path : searchPaths_) {
    directories.push_back(isAbsolute(path) ? path : assetRoot_ + path);
  }
  directories.push_back(assetRoot_);
  return directories;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return {};
  if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
  // The key is the name as the caller spelled it, and a hit is returned without touching the disk.
  // Whatever can change the winner or delete a file must therefore purge the cache.
  if (auto cached = fullPathCache_.find(name); cached != fullPathCache_.end()) return cached->second;
  for (const std::string& directory : candidateDirectories()) {
    std::string candidate = fs::path(directory + name).lexically_normal().string();
    if (isRegularFile(candidate)) {
      fullPathCache_.emplace(name, candidate);
      return candidate;
    }
  }
  // Misses are not cached: the file may be written later (pictures saved during play).
  return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

// Follows the same order as the file lookup but asks the disk each time. An empty name matches the
// first candidate directory that exists. The first match wins, so folders of the same name in
// several search paths are not merged.
std::string FileUtils::findDirectory(const std::string& name) const {
  if (isAbsolute(name)) return isDirectory(name) ? withTrailingSlash(name) : std::string();
  for (const std::string& directory : candidateDirectories()) {
    std::string candidate = withTrailingSlash(fs::path(directory + name).lexically_normal().string());
    if (isDirectory(candidate)) return candidate;
  }
  return {};
}

bool FileUtils::isDirectoryExist(const std::string& name) const { return !findDirectory(name).empty(); }

std::vector<std::string> FileUtils::listFiles(const std::string& folder) const {
  std::string directory = findDirectory(folder);
  if (directory.empty()) {
    logOnce("FileUtils: folder '%s' not found in the search paths", folder.c_str());
    return {};
  }
  std::vector<std::string> entries;
  std::error_code error;
  // If the directory cannot be opened, the iterator starts at its end, the loop is skipped and the
  // error is logged below.
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    std::string name = entry.path().filename().string();
    if (name.front() == '.') continue;
    // Kept apart from the outer error so that one unreadable entry is skipped without being
    // reported as a failed listing.
    std::error_code statusError;
    if (entry.is_directory(statusError)) {
      entries.push_back(directory + name + "/");
    } else if (entry.is_regular_file(statusError)) {
      entries.push_back(directory + name);
    }
  }
  if (error) logOnce("FileUtils: cannot list '%s': %s", directory.c_str(), error.message().c_str());
  // Directory iteration has no defined order, so sorting makes the result repeatable.
  std::sort(entries.begin(), entries.end());
  return entries;
}

int FileUtils::getFileCountInFolder(const std::string& folder) const {
  std::vector<std::string> entries = listFiles(folder);
  // The final slash that listFiles puts on directories is what separates them from files here.
  // Subfolders are not descended into, and a missing folder counts as 0.
  return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                        [](const std::string& entry) { return entry.back() != '/'; }));
}

// ---------------------------------------------------------------- reading

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
  std::string path = fullPathForFilename(name);
  if (path.empty()) {
    logOnce("FileUtils: '%s' not found in the search paths", name.c_str());
    return {};
  }
  std::ifstream stream(path, std::ios::binary);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  // The buffer iterators do not touch the stream's state flags, so a failed open still shows here.
  // An empty file passes and gives an empty vector.
  if (!stream.good() && !stream.eof()) {
    logOnce("FileUtils: cannot read '%s'", path.c_str());
    return {};
  }
  return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
  std::vector<uint8_t> data = getDataFromFile(name);
  return std::string(data.begin(), data.end());
}

// ---------------------------------------------------------------- writing

bool FileUtils::setWritablePath(const std::string& directory) {
  if (directory.empty()) {
    log("FileUtils: the writable directory cannot be empty");
    return false;
  }
  std::string path = normalDirectory(directory);
  std::error_code error;
  fs::create_directories(path, error);
  // The outcome is judged by the directory being there, since create_directories also returns
  // false when it already existed. On failure the earlier writable path stays in force.
  if (!isDirectory(path)) {
    log("FileUtils: cannot create the writable directory '%s': %s", path.c_str(), error.message().c_str());
    return false;
  }
  writablePath_ = path;
  return true;
}

std::string FileUtils::resolveWritePath(const std::string& path, const char* operation) const {
  if (path.empty()) {
    log("FileUtils: cannot %s an empty path", operation);
    return {};
  }
  if (isAbsolute(path)) return fs::path(path).lexically_normal().string();
  if (writablePath_.empty()) {
    log("FileUtils: cannot %s '%s': no writable directory is set", operation, path.c_str());
    return {};
  }
  fs::path relative = fs::path(path).lexically_normal();
  // After normalising, any climb out is gathered at the front, so checking the first part is
  // enough: "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and is refused.
  if (!relative.empty() && *relative.begin() == "..") {
    log("FileUtils: refused to %s '%s': it leaves the writable directory", operation, path.c_str());
    return {};
  }
  return (fs::path(writablePath_) / relative).lexically_normal().string();
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) {
  return writeBytes(data.data(), data.size(), path);
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& path) {
  return writeBytes(text.data(), text.size(), path);
}

bool FileUtils::writeBytes(const void* bytes, size_t size, const std::string& path) {
  // Capturing the raw pointer is fine because the producer runs before writeStreamedToFile
  // returns.
  return writeStreamedToFile(path, [bytes, size](const ByteSink& sink) { return sink(bytes, size); });
}

bool FileUtils::writeStreamedToFile(const std::string& path, const std::function<bool(const ByteSink& sink)>& produce) {
  std::string target = resolveWritePath(path, "write");
  if (target.empty()) return false;
  fs::path targetPath(target);
  // A path such as "saves/" ends in a slash and has no file name to write to.
  if (!targetPath.has_filename()) {
    log("FileUtils: cannot write '%s': it names a directory", target.c_str());
    return false;
  }
  std::string directory = targetPath.parent_path().string();
  // The temporary file sits next to the target so the rename never crosses file systems; the
  // leading dot keeps it out of folder listings.
  std::string temporary = directory + "/." + targetPath.filename().string() + ".tmp";

  // O_TRUNC empties a temporary file left behind by an interrupted write, so old bytes cannot end
  // up in the new file.
  int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    log("FileUtils: cannot write '%s': %s", target.c_str(), std::strerror(errno));
    return false;
  }
  int diskError = 0;
  ByteSink sink = [descriptor, &diskError](const void* bytes, size_t size) {
    // The first disk error sticks: later pieces are not written, and the error counts even if the
    // producer ignores the sink's answer.
    if (diskError == 0 && !writeAll(descriptor, bytes, size)) diskError = errno;
    return diskError == 0;
  };
  bool produced = produce(sink);
  // fsync must come before the rename, otherwise a crash could leave the new name pointing at
  // incomplete contents. It is skipped once something has failed.
  bool complete = produced && diskError == 0 && ::fsync(descriptor) == 0;
  // Copied now because close and unlink may overwrite errno before the message is logged.
  int savedError = diskError != 0 ? diskError : errno;
  // close stands first in the condition so the descriptor is released even when the write has
  // already failed.
  complete = (::close(descriptor) == 0) && complete;
  if (!complete) {
    ::unlink(temporary.c_str());
    if (produced || diskError != 0) log("FileUtils: cannot write '%s': %s", target.c_str(), std::strerror(savedError));
    return false;
  }
  if (beforeRenameHook_) beforeRenameHook_(temporary);
  // rename replaces an existing target in one step, so a reader opening that name finds either the
  // old file or the complete new one.
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    savedError = errno;
    ::unlink(temporary.c_str());
    log("FileUtils: cannot replace '%s': %s", target.c_str(), std::strerror(savedError));
    return false;
  }
  syncDirectory(directory);
  // A new file may shadow one found earlier further down the search paths.
  purgeCachedEntries();
  // The final slash of writablePath_ keeps "/data/save/" from matching "/data/savegame/x". The
  // emptiness test is needed because every string starts with an empty prefix. The observer runs
  // last, when the file is in place and the cache is cleared, so it can look the file up.
  if (writeObserver_ && !writablePath_.empty() && target.starts_with(writablePath_)) writeObserver_(target);
  return true;
}

bool FileUtils::createDirectory(const std::string& path) {
  std::string target = resolveWritePath(path, "create");
  if (target.empty()) return false;
  std::error_code error;
  fs::create_directories(target, error);
  // An existing directory counts as success. The cache needs no purge because it holds only files.
  if (!isDirectory(target)) {
    log("FileUtils: cannot create the directory '%s': %s", target.c_str(), error.message().c_str());
    return false;
  }
  return true;
}

bool FileUtils::removeFile(const std::string& path) {
  std::string target = resolveWritePath(path, "remove");
  if (target.empty()) return false;
  if (!isRegularFile(target)) {
    log("FileUtils: cannot remove '%s': no such file", target.c_str());
    return false;
  }
  std::error_code error;
  if (!fs::remove(target, error)) {
    log("FileUtils: cannot remove '%s': %s", target.c_str(), error.message().c_str());
    return false;
  }
  // Without this, a cached lookup would go on returning the path of the deleted file.
  purgeCachedEntries();
  return true;
}

bool FileUtils::removeDirectory(const std::string& path) {
  std::string target = resolveWritePath(path, "remove");
  if (target.empty()) return false;
  // The resolved target may lack the final slash, so "/data/w" has to become "/data/w/" before it
  // can equal the stored path. The relative path "." is caught here too.
  if (withTrailingSlash(target) == writablePath_) {
    log("FileUtils: refused to remove the writable directory itself");
    return false;
  }
  if (!isDirectory(target)) {
    log("FileUtils: cannot remove '%s': no such directory", target.c_str());
    return false;
  }
  std::error_code error;
  fs::remove_all(target, error);
  if (error) {
    log("FileUtils: cannot remove '%s': %s", target.c_str(), error.message().c_str());
    return false;
  }
  // Any number of cached files may have been below this directory, so the whole cache goes.
  purgeCachedEntries();
  return true;
}

}  // namespace whisk
