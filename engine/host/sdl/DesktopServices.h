// DesktopServices: the host services of the desktop build. Nothing leaves the machine by itself:
// - ads and analytics are local stand-ins that write one log line per call; the banner stand-in draws
//   nothing, and an interstitial never shows (the next frame brings a "failed" event, so the game's ad
//   loading layer moves on as it does when a phone has no ad);
// - permissions are granted (on the next frame);
// - the camera is the machine's webcam (DesktopCamera over V4L2), its preview drawn behind the game; the
//   album is the desktop's file dialog (the XDG desktop portal, else zenity), run without blocking the frame
//   loop. With --photo FILE both answer with that file instead, on another thread;
// - album saves go to a folder under the XDG pictures directory; e-mail opens the desktop's mail program through
//   xdg-email with the attachment; rate-us, more games and the privacy page open their configured addresses
//   with xdg-open. Programs are started with an argument array, never through a shell.
// Settings: a "key = value" file (docs/hosts.md lists the keys); flags override it.
// Depends on: HostServices, FileUtils, the director's scheduler, POSIX spawning.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/host/HostServices.h"
#include "engine/math/Vec2.h"

namespace whisk {

class DesktopCamera;
class FileChooser;

struct DesktopSettings {
  std::string rateUsAddress;
  std::string moreGamesAddress;
  std::string privacyAddress;
  std::string albumFolder;  // empty: <XDG pictures>/Frosting Fair
  std::string photo;
  int platformCode = 0;
  bool fullAds = true;

  // Reads `path` over the defaults; a missing file is fine, a bad line is logged and skipped.
  void load(const std::string& path);
};

// $XDG_CONFIG_HOME/frosting-fair/host.ini
std::string defaultDesktopSettingsPath();
// The XDG pictures directory (user-dirs.dirs), else ~/Pictures.
std::string xdgPicturesDirectory();

class DesktopServices final : public HostServices {
 public:
  explicit DesktopServices(DesktopSettings settings);
  ~DesktopServices() override;

  // The window's frame in pixels and its pixels per point, for isTablet and density.
  void setScreenQuery(std::function<Size()> frame, std::function<float()> density);
  // Waits for the programs started so far (tests use it to read what they were given).
  void waitForPrograms();

  bool showAd(AdType type) override;
  void hideAd(AdType type) override;
  void preloadAd(AdType type) override;
  bool fullAdsEnabled() override { return settings_.fullAds; }
  void sendScreenEvent(const std::string& screen) override;
  void endSession() override;
  void requestPermissions(int requestCode, uint64_t mask) override;
  int platformCode() override { return settings_.platformCode; }
  void rateUs() override;
  bool saveToAlbum(const std::string& path) override;
  void sendEmail(const std::string& subject, const std::string& body, const std::string& attachmentPath) override;
  bool isTablet() override;
  float density() override;
  int listAssets(const std::string& folder) override;
  void showMoreGames() override;
  void openPrivacyPage() override;
  bool openCamera() override;
  bool closeCamera() override;
  bool switchCamera() override;
  bool isCameraEnable() override;
  void requestCameraPicture() override;
  void requestAlbumPicture() override;

 private:
  bool startProgram(const std::vector<std::string>& arguments);
  void openAddress(const std::string& address, const char* what, const char* key);
  void reapPrograms(bool wait);
  void answerPicture(PictureSource source);
  DesktopCamera& camera();

  DesktopSettings settings_;
  std::function<Size()> frame_;
  std::function<float()> density_;
  std::vector<pid_t> programs_;
  std::unique_ptr<DesktopCamera> camera_;
  std::unique_ptr<FileChooser> chooser_;
};

}  // namespace whisk
