// RuntimePermissionManager: asks the platform for runtime permissions (camera, photo storage) and hands
// the answer to the call-back the asking screen set just before its request, on the UI thread.
// Only answers to a request still waiting are delivered: an answer nobody asked for (a stray or repeated
// platform call) is logged and dropped.
// Depends on: PlatformHost. Does not: know what the mask bits mean (the platform's matter).
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "game/app/SingleInstance.h"

class RuntimePermissionManager : public SingleInstance<RuntimePermissionManager> {
 public:
  // Replaced by each screen before it asks; called with (request code, granted).
  std::function<void(int requestCode, bool granted)> onPermissionResult;

  void requestRuntimePermissions(int requestCode, uint64_t permissionMask);

  // The permission every people screen asks before it opens the camera or the album.
  static constexpr int kPhotoRequestCode = 1;
  static constexpr uint64_t kPhotoPermissionMask = 0x800004;  // 8388612
  // Sets the answer call-back and asks for the photo permission, unless a photo request is still
  // waiting for its answer: then that answer comes to this call-back and no second request is made, so
  // a face tapped twice asks once and opens one camera screen. Returns whether a request was made.
  bool requestPhotoPermission(std::function<void(int requestCode, bool granted)> answer);
  // What a screen's answer handler does first: ignores other request codes, logs the answer's line, and
  // says whether the camera may open.
  static bool photoPermissionGranted(int requestCode, bool granted);
  // The number of requests with this code still waiting for their answer.
  int waitingRequests(int requestCode) const;
  // Forgets the waiting requests (a new host was installed; tests).
  void forgetWaitingRequests() { waiting_.clear(); }

 private:
  friend class SingleInstance<RuntimePermissionManager>;
  RuntimePermissionManager() = default;
  void answer(int requestCode, bool granted);

  std::map<int, int> waiting_;  // request code -> unanswered requests
};
