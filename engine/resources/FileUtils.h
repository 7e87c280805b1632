// FileUtils: where the engine finds its assets and where it may write.
//
// Reading: a name is looked up in the search paths in order (each relative to the asset root, or
// absolute), then in the asset root itself; the first existing file wins and the answer is cached
// until the search paths or the root change. Absolute names are used as they are.
// Writing: every call that changes the disk takes an absolute path or a path relative to the
// writable directory; relative paths that climb out of it ("..") are refused. Files are written
// atomically (temporary file, fsync, rename) and the write observer hears of each file written into
// the writable directory.
// Depends on: the C++ standard library (std::filesystem) and POSIX (fsync), engine/base/Log.h.
// Does not: choose the asset root or writable directory (the host does), read from archives or
// Android's asset manager, or lock: it is used from the UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace whisk {

class FileUtils {
 public:
  using WriteObserver = std::function<void(const std::string& path)>;
  // Runs after the temporary file is complete and synced, just before it is renamed into place.
  using BeforeRenameHook = std::function<void(const std::string& temporaryPath)>;

  static FileUtils& getInstance();

  // --- asset lookup
  void setAssetRoot(const std::string& directory);
  const std::string& getAssetRoot() const { return assetRoot_; }
  void setSearchPaths(const std::vector<std::string>& paths);
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
  void addSearchPath(const std::string& path, bool front = false);
  // The absolute path of the first match, or an empty string when nothing matches.
  std::string fullPathForFilename(const std::string& name) const;
  void purgeCachedEntries() { fullPathCache_.clear(); }
  bool isFileExist(const std::string& name) const;
  bool isDirectoryExist(const std::string& name) const;
  // Sorted absolute paths of the entries of an asset folder (directories end in "/"); hidden entries
  // (leading ".") are left out because they are editor or temporary files, never assets.
  std::vector<std::string> listFiles(const std::string& folder) const;
  int getFileCountInFolder(const std::string& folder) const;

  // --- reading
  std::vector<uint8_t> getDataFromFile(const std::string& name) const;
  std::string getStringFromFile(const std::string& name) const;

  // --- the writable directory and writing
  // Creates the directory when needed; the stored path is absolute and ends in "/".
  bool setWritablePath(const std::string& directory);
  const std::string& getWritablePath() const { return writablePath_; }
  bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path);
  bool writeStringToFile(std::string_view text, const std::string& path);
  // Written piece by piece, as atomically as the others: `produce` hands each piece to the sink it is
  // given (the sink answers false once the disk refuses) and answers whether the file is whole. A false
  // answer from either leaves nothing on disk; a producer that fails logs its own reason.
  using ByteSink = std::function<bool(const void* bytes, size_t size)>;
  bool writeStreamedToFile(const std::string& path, const std::function<bool(const ByteSink& sink)>& produce);
  bool createDirectory(const std::string& path);
  bool removeFile(const std::string& path);
  bool removeDirectory(const std::string& path);
  void setWriteObserver(WriteObserver observer) { writeObserver_ = std::move(observer); }
  void setBeforeRenameHookForTesting(BeforeRenameHook hook) { beforeRenameHook_ = std::move(hook); }

 private:
  FileUtils();

  // The absolute target of a writing call, or empty (with a log line) when it is refused.
  std::string resolveWritePath(const std::string& path, const char* operation) const;
  bool writeBytes(const void* bytes, size_t size, const std::string& path);
  std::string findDirectory(const std::string& name) const;
  std::vector<std::string> candidateDirectories() const;

  std::string assetRoot_;
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
  mutable std::unordered_map<std::string, std::string> fullPathCache_;
  WriteObserver writeObserver_;
  BeforeRenameHook beforeRenameHook_;
};

}  // namespace whisk
