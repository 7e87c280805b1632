// WebServices: the host services of the game's page. Nothing leaves the browser by itself:
// - no ads in the browser: the banner is never shown and a full-screen ad fails on the next frame, so
//   the game's ad-loading steps move on as they do on a phone without an ad;
// - no analytics: the screen the game reports is logged and handed to the page (Module.whiskScreen and a
//   "whisk-screen" event on window, for the page's own tests), nothing is sent anywhere;
// - permissions are granted on the next frame (the browser asks for the camera itself when it is used);
// - rate-us and more games open nothing (there is no store page for the browser build); the privacy page
//   is the site's own privacy.html, same origin, in a new tab; e-mail opens nothing and says so in the log;
// - the camera and the album are the browser's (WebPhotos: getUserMedia, a file chooser), answered on the UI
//   thread in a later frame;
// - isTablet comes from the canvas's shape, as on the desktop; density is the device pixel ratio.
// Depends on: HostServices, FileUtils, the director's scheduler, emscripten. See docs/web.md.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/host/HostServices.h"
#include "engine/host/web/WebPhotos.h"
#include "engine/math/Vec2.h"

namespace whisk {

class WebServices final : public HostServices {
 public:
  // The canvas in pixels and its pixels per CSS pixel, for isTablet and density.
  WebServices(std::function<Size()> canvasSize, std::function<float()> density);

  bool showAd(AdType type) override;
  void hideAd(AdType type) override;
  void preloadAd(AdType type) override;
  bool fullAdsEnabled() override { return false; }
  void sendScreenEvent(const std::string& screen) override;
  void endSession() override;
  void requestPermissions(int requestCode, uint64_t mask) override;
  int platformCode() override { return 0; }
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
  WebPhotos& photos();

  std::function<Size()> canvasSize_;
  std::function<float()> density_;
  std::unique_ptr<WebPhotos> photos_;
};

}  // namespace whisk
