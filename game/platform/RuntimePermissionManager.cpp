/*
 * Keeps a count of open requests per code and forwards an answer only when a count backs it. A
 * request raises the count and asks the host; the listener leads to answer, which lowers it and
 * runs the one call-back shared by all codes. No lock guards this state, so requests and answers
 * belong on the same thread.
 */
#include "game/platform/RuntimePermissionManager.h"

#include "engine/base/Log.h"
#include "engine/host/HostServices.h"
#include "game/platform/PlatformHost.h"

void RuntimePermissionManager::requestRuntimePermissions(int requestCode, uint64_t permissionMask) {
  whisk::HostServices* host = platformHost("requestRuntimePermissions");
  if (!host) return;
  host->setPermissionListener([this](int code, bool granted) { answer(code, granted); });
  // Counted before asking, since a host that answers inside the call would otherwise have its
  // answer dropped.
  ++waiting_[requestCode];
  host->requestPermissions(requestCode, permissionMask);
}

bool RuntimePermissionManager::requestPhotoPermission(std::function<void(int, bool)> answer) {
  // Stored before the waiting check, so a pending answer reaches the newest asker.
  onPermissionResult = std::move(answer);
  if (waitingRequests(kPhotoRequestCode) > 0) {
    whisk::log("RuntimePermissionManager: the photo permission is already being asked for; waiting for that answer");
    return false;
  }
  requestRuntimePermissions(kPhotoRequestCode, kPhotoPermissionMask);
  return true;
}

bool RuntimePermissionManager::photoPermissionGranted(int requestCode, bool granted) {
  if (requestCode != kPhotoRequestCode) return false;
  if (granted) {
    whisk::log("-------->anroid runtime permisson was granted,requestcode = %d", requestCode);
  } else {
    whisk::log("-------->anroid runtime permisson was not  granted,requestcode = %d", requestCode);
  }
  return granted;
}

int RuntimePermissionManager::waitingRequests(int requestCode) const {
  auto it = waiting_.find(requestCode);
  return it == waiting_.end() ? 0 : it->second;
}

void RuntimePermissionManager::answer(int requestCode, bool granted) {
  whisk::log("----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted");
  auto it = waiting_.find(requestCode);
  if (it == waiting_.end()) {
    whisk::log("RuntimePermissionManager: an answer for request %d that nobody made; dropped", requestCode);
    return;
  }
  // Two requests with code 7 count 2: the first answer leaves 1, the second erases the entry, a
  // third is dropped.
  if (--it->second == 0) waiting_.erase(it);
  if (onPermissionResult) {
    // A copy: the call-back may replace itself (a screen asking again at once).
    auto callback = onPermissionResult;
    callback(requestCode, granted);
  }
}
