// HostServices: the one way from the game to the outside world — ads, analytics, runtime permissions,
// the platform code, system functions (rate-us, album, e-mail, tablet, density, asset listing, web pages,
// multi-touch), the camera and the album picker.
//
// The game's bridge classes sit on this interface; each host installs one implementation (desktop: local
// stand-ins and the desktop's own tools; headless: every call recorded in the event log and answered by
// the automation script). Answers come back through listeners:
// - ad events and permission answers on the UI thread, inside a frame;
// - pictures on a thread of the host's own, as a phone delivers them: the listener must hand the path to
//   the UI thread itself (Scheduler::performFunctionInMainThread) before touching textures or nodes.
// The full-screen ad count (expanded minus collapsed) is kept here, so every host answers
// isFullScreenAdShowing() the same way.
// Depends on: the standard library only. Does not: talk to a network, or call back synchronously from a
// request (answers arrive later, as they do on a phone).
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace whisk {

enum class AdType : int { banner = 2720, interstitial = 2722, rewarded = 2724 };
enum class AdEvent { loaded, failed, expanded, collapsed };
enum class PictureSource { camera, album };

const char* adEventName(AdEvent event);
const char* pictureSourceName(PictureSource source);

class HostServices {
 public:
  using AdListener = std::function<void(AdType type, AdEvent event, const std::string& message)>;
  using PermissionListener = std::function<void(int requestCode, bool granted)>;
  // Called on a host thread, never the UI thread.
  using PictureListener = std::function<void(PictureSource source, const std::string& path)>;

  // The services the running host installed; null before a host starts.
  static HostServices* current();
  static void setCurrent(HostServices* services);

  HostServices() = default;
  virtual ~HostServices();
  HostServices(const HostServices&) = delete;
  HostServices& operator=(const HostServices&) = delete;

  // --- ads
  // Banner: shows it, true. Interstitial: true when one is shown or already showing.
  virtual bool showAd(AdType type) = 0;
  virtual void hideAd(AdType type) = 0;
  virtual void preloadAd(AdType type) = 0;
  bool isFullScreenAdShowing() const { return fullScreenAds_ > 0; }
  bool isBannerVisible() const { return bannerVisible_; }
  // Whether the platform allows full-screen ads at all.
  virtual bool fullAdsEnabled() = 0;
  void setAdListener(AdListener listener) { adListener_ = std::move(listener); }

  // --- analytics (screen names only: children's privacy)
  virtual void sendScreenEvent(const std::string& screen) = 0;
  virtual void endSession() = 0;

  // --- runtime permissions: answered later through the listener with the same request code
  virtual void requestPermissions(int requestCode, uint64_t mask) = 0;
  void setPermissionListener(PermissionListener listener) { permissionListener_ = std::move(listener); }

  // --- platform and system functions
  // The store build's code (32, 33, ...); 0 when the host has none.
  virtual int platformCode() = 0;
  virtual void rateUs() = 0;
  // Copies a picture file into the player's album.
  virtual bool saveToAlbum(const std::string& path) = 0;
  virtual void sendEmail(const std::string& subject, const std::string& body, const std::string& attachmentPath) = 0;
  virtual bool isTablet() = 0;
  // Pixels per logical point of the screen.
  virtual float density() = 0;
  // The number of files in an asset folder.
  virtual int listAssets(const std::string& folder) = 0;
  virtual void showMoreGames() = 0;
  virtual void openPrivacyPage() = 0;
  // Off by default: the game runs single-touch except where it switches this on; while off, only the first
  // finger down reaches the engine.
  virtual void setMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
  bool isMultiTouchEnabled() const { return multiTouch_; }
  // The seed of the game's randomness: the time of day on a device; fixed in a scripted run, so that a run
  // that failed can be played again exactly.
  virtual long randomSeed() { return static_cast<long>(std::time(nullptr)); }

  // --- the camera: while open, the host shows its live preview behind the game's transparent clear
  // colour (the game leaves a hole in its own picture where the preview is to be seen)
  // Each returns whether the host has the operation at all (a phone's platform side may lack it).
  virtual bool openCamera() { return false; }
  virtual bool closeCamera() { return false; }
  // Front to back and back again.
  virtual bool switchCamera() { return false; }
  // A camera is there, may be used (permission) and is not busy elsewhere.
  virtual bool isCameraEnable() { return false; }

  // --- camera and album: answered later through the picture listener, on another thread
  // (the camera's picture is taken from the open camera)
  virtual void requestCameraPicture() = 0;
  virtual void requestAlbumPicture() = 0;
  void setPictureListener(PictureListener listener);

 protected:
  // For implementations, on the UI thread: counts full-screen ads, then tells the listener.
  void deliverAdEvent(AdType type, AdEvent event, const std::string& message);
  void deliverPermission(int requestCode, bool granted);
  void setBannerVisible(bool visible) { bannerVisible_ = visible; }
  // Calls the picture listener on a new thread and returns once it has returned, so scripts stay
  // deterministic while the game still sees the phone's threading.
  void deliverPictureFromAnotherThread(PictureSource source, const std::string& path);
  // Calls the picture listener here and now, for a host without threads (the browser build has none): the
  // listener still hands the path over to the next frame, so the game sees the same order of events.
  void deliverPictureOnThisThread(PictureSource source, const std::string& path);

 private:
  AdListener adListener_;
  PermissionListener permissionListener_;
  std::mutex pictureMutex_;  // the listener is read on the delivering thread
  PictureListener pictureListener_;
  int fullScreenAds_ = 0;
  bool bannerVisible_ = false;
  bool multiTouch_ = false;
};

}  // namespace whisk
