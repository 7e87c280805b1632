/*
 * Each system function fetches the host and forwards to it, falling back to false, 0, 1 or no
 * action. Paths are checked first: isShareableFile guards the album and mail attachments,
 * isAssetFolder the asset listing. The album result alone is delivered later, through
 * runOnNextFrame.
 */
#include "game/platform/SSCInternalLibManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/host/HostServices.h"
#include "engine/resources/FileUtils.h"
#include "game/platform/PlatformHost.h"

namespace fs = std::filesystem;

bool SSCInternalLibManager::isShareableFile(const std::string& path) {
  const std::string& writable = whisk::FileUtils::getInstance().getWritablePath();
  if (path.empty() || writable.empty()) return false;
  std::error_code error;
  // canonical resolves links and ".." and fails for a missing file, so a link inside the directory
  // that points outside is judged by its target.
  fs::path file = fs::canonical(path, error);
  if (error || !fs::is_regular_file(file, error)) return false;
  fs::path root = fs::canonical(writable, error);
  if (error) return false;
  // Inside means the writable directory is a proper prefix of the file's resolved path.
  auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  // The comparison goes by path component, not by character. With root /data/app, the file
  // /data/app/a.png leaves "a.png" over and passes, while /data/app2/a.png already differs at
  // "app2" and fails. The root itself leaves nothing over and fails too.
  return rootEnd == root.end() && fileAt != file.end();
}

bool SSCInternalLibManager::isAssetFolder(const std::string& folder) {
  if (folder.empty()) return false;
  fs::path path(folder);
  if (path.is_absolute()) return false;
  for (const fs::path& part : path) {
    // Any ".." is refused, even in "a/../b", which would stay inside; a name such as "a..b" is
    // accepted.
    if (part == "..") return false;
  }
  return true;
}

bool SSCInternalLibManager::isTablet() {
  whisk::HostServices* host = platformHost("SSCInternalLibManager::isTablet");
  return host && host->isTablet();
}

void SSCInternalLibManager::saveToAlbum(const std::string& picturePath, std::function<void(bool saved)> done) {
  bool saved = false;
  if (!isShareableFile(picturePath)) {
    whisk::log("SSCInternalLibManager: '%s' is not a picture of the game's own; not saved to the album",
               picturePath.c_str());
  } else if (whisk::HostServices* host = platformHost("SSCInternalLibManager::saveToAlbum")) {
    saved = host->saveToAlbum(picturePath);
  }
  // Runs after a refusal or without a host as well, with false, so a waiting screen gets its
  // answer on every path; an empty call-back queues nothing.
  if (done) runOnNextFrame([done = std::move(done), saved] { done(saved); });
}

void SSCInternalLibManager::rateUs() {
  if (whisk::HostServices* host = platformHost("SSCInternalLibManager::rateUs")) host->rateUs();
}

void SSCInternalLibManager::sendEmail(const std::string& subject, const std::string& body) {
  if (whisk::HostServices* host = platformHost("SSCInternalLibManager::sendEmail")) host->sendEmail(subject, body, "");
}

void SSCInternalLibManager::sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                                const std::string& picturePath) {
  // A refused picture stops the whole mail; it does not go out without its attachment.
  if (!isShareableFile(picturePath)) {
    whisk::log("SSCInternalLibManager: '%s' is not a picture of the game's own; the mail is not sent",
               picturePath.c_str());
    return;
  }
  whisk::HostServices* host = platformHost("SSCInternalLibManager::sendEmailAndFilePic");
  if (host) host->sendEmail(subject, body, picturePath);
}

void SSCInternalLibManager::showMoreGames() {
  if (whisk::HostServices* host = platformHost("SSCInternalLibManager::showMoreGames")) host->showMoreGames();
}

void SSCInternalLibManager::openPrivacyPage() {
  if (whisk::HostServices* host = platformHost("SSCInternalLibManager::openPrivacyPage")) host->openPrivacyPage();
}

float SSCInternalLibManager::densityScale() {
  whisk::HostServices* host = platformHost("SSCInternalLibManager::densityScale");
  float density = host ? host->density() : 0.0f;
  // Layout divides by the density, so a host without an answer counts as one pixel per point.
  return density > 0.0f ? density : 1.0f;
}

int SSCInternalLibManager::listAssetFiles(const std::string& folder) {
  if (!isAssetFolder(folder)) {
    whisk::log("SSCInternalLibManager: '%s' is not an asset folder; 0 files", folder.c_str());
    return 0;
  }
  whisk::HostServices* host = platformHost("SSCInternalLibManager::listAssetFiles");
  return host ? host->listAssets(folder) : 0;
}
