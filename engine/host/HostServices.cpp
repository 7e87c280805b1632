/*
 * Holds the installed services pointer and carries a host's answers to the game's listeners. Ad
 * and permission answers call their listener directly. The picture listener is guarded by a mutex,
 * since it is set on one thread and read on another.
 */
#include "engine/host/HostServices.h"

#include "engine/base/Log.h"

namespace whisk {

namespace {
HostServices* currentServices = nullptr;
}  // namespace

const char* adEventName(AdEvent event) {
  switch (event) {
    case AdEvent::loaded: return "loaded";
    case AdEvent::failed: return "failed";
    case AdEvent::expanded: return "expanded";
    case AdEvent::collapsed: return "collapsed";
  }
  return "?";
}

const char* pictureSourceName(PictureSource source) { return source == PictureSource::camera ? "camera" : "album"; }

HostServices* HostServices::current() { return currentServices; }
void HostServices::setCurrent(HostServices* services) { currentServices = services; }

HostServices::~HostServices() {
  // Services replaced by a later setCurrent must not clear their successor when they die.
  if (currentServices == this) currentServices = nullptr;
}

void HostServices::setPictureListener(PictureListener listener) {
  std::lock_guard<std::mutex> lock(pictureMutex_);
  pictureListener_ = std::move(listener);
}

void HostServices::deliverAdEvent(AdType type, AdEvent event, const std::string& message) {
  if (type == AdType::interstitial) {
    // Counted before the listener runs, so isFullScreenAdShowing() already agrees with the event
    // it is told. Expanded, collapsed, collapsed gives 1, 0, 0.
    if (event == AdEvent::expanded) ++fullScreenAds_;
    // A collapse without an expansion (a stray platform event) must not make the count negative.
    if (event == AdEvent::collapsed && fullScreenAds_ > 0) --fullScreenAds_;
  }
  if (adListener_) adListener_(type, event, message);
}

void HostServices::deliverPermission(int requestCode, bool granted) {
  if (permissionListener_) permissionListener_(requestCode, granted);
}

void HostServices::deliverPictureFromAnotherThread(PictureSource source, const std::string& path) {
  std::thread courier([this, source, path] { deliverPictureOnThisThread(source, path); });
  // Blocks the caller until the listener returns, so a listener that waits for the calling thread
  // would deadlock.
  courier.join();
}

void HostServices::deliverPictureOnThisThread(PictureSource source, const std::string& path) {
  PictureListener listener;
  {
    std::lock_guard<std::mutex> lock(pictureMutex_);
    // Copied under the lock and called outside it: the listener may then call setPictureListener
    // itself without deadlocking, and a replacement set meanwhile takes effect from the next
    // picture.
    listener = pictureListener_;
  }
  if (listener) {
    listener(source, path);
  } else {
    log("HostServices: a %s picture arrived with no picture listener; it is dropped", pictureSourceName(source));
  }
}

}  // namespace whisk
