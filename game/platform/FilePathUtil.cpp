/*
 * Answers folder counts from a map that fills on first request and is keyed by the exact text of
 * the folder.
 */
#include "game/platform/FilePathUtil.h"

#include <unordered_map>

#include "engine/host/HostServices.h"
#include "engine/resources/FileUtils.h"
#include "game/platform/SSCInternalLibManager.h"

namespace {
std::unordered_map<std::string, int>& counts() {
  static std::unordered_map<std::string, int> cache;
  return cache;
}
}  // namespace

int FilePathUtil::getFileNum(const std::string& folder) {
  auto it = counts().find(folder);
  if (it != counts().end()) return it->second;
  // The shipped assets never change during a run, so the first answer stands.
  int count = whisk::HostServices::current() ? SSCInternalLibManager::getInstance()->listAssetFiles(folder)
                                             : whisk::FileUtils::getInstance().getFileCountInFolder(folder);
  // A count of 0 is kept too, so a folder that was missing at the first call stays at 0 until
  // clearCache.
  counts().emplace(folder, count);
  return count;
}

void FilePathUtil::clearCache() { counts().clear(); }
