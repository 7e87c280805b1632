// MainThreadCall: hands the platform's "a picture is ready" notifications over to the UI thread.
// The camera's and the album's answers arrive on a platform thread; each stores its file path and queues a
// message inside one locked section. Once a frame, on the UI thread, the queue is taken out whole under
// the lock and handled in arrival order outside it: a camera picture goes to CameraHelper::captureEnd,
// an album picture to AlumnAdapter's call-back. Textures are made only there, on the UI thread.
// One mutex guards the queue, the album path and androidCameraSavePath; there is no other lock.
// A plain singleton, not a Ref: the engine's scheduler takes any object as a timer's target, and a
// process-wide object that is never released would only stand out among the live objects tests count.
// Depends on: HostServices (the picture listener), the director's scheduler, CameraHelper, AlumnAdapter.
// Does not: keep the pictures (only their paths), or log anything of them but where they came from.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/host/HostServices.h"
#include "game/app/SingleInstance.h"

namespace whisk {
class Scheduler;
}

enum kMessage { kCameraPictureReady = 0, kAlbumPictureReady = 1 };

// The file of the last picture the camera took, as the platform reported it; empty at start.
extern std::string androidCameraSavePath;

class MainThreadCall : public SingleTon<MainThreadCall> {
 public:
  // Any thread: appends a message under the lock.
  void pushMesssage(kMessage message);
  // Any thread: stores the path (the camera's or the album's) and queues its message in one locked section.
  void pictureReady(whisk::PictureSource source, const std::string& path);
  // UI thread: listens to the running host's pictures and updates with the running director's scheduler.
  // The camera and the album call it before each request, so a replaced host or scheduler is followed.
  void attach();
  // The once-a-frame hand-over (UI thread).
  void update(float);

  // Copies under the lock.
  std::string getAlbumPath();
  std::string getCameraPath();
  size_t pendingCount();

 private:
  friend class SingleInstance<MainThreadCall>;
  MainThreadCall();
  ~MainThreadCall();
  void albumPictureReady(const std::string& path);

  std::mutex lock_;
  std::vector<kMessage> pending_;
  std::string albumPath_;
  whisk::Scheduler* scheduler_ = nullptr;
};
