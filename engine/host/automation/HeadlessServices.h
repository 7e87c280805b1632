// HeadlessServices: the host services of automation runs. Every call is recorded in the event log and
// nothing leaves the process; the script answers what a phone's platform would:
// - "permission grant|deny" answers the oldest unanswered request, or the next one made;
// - "photo FILE" answers the oldest camera or album request, or the next one made, on another thread
//   (with --photo FILE, requests the script leaves unanswered get that file on the next frame);
// - "ad loaded|failed|expanded|collapsed" delivers that interstitial event now. An interstitial shows
//   (showAd answers true) when one is showing or a loaded one is waiting; showing uses it up.
// - "camera present|absent|busy|refused" sets what the camera answers (ScriptedCamera); it opens with a
//   synthetic preview once the camera permission was granted.
// Answers given before their request arrive on the frame after the request, never inside it.
// Fixed answers: platform code from --platform-code (0), full ads enabled, density 1, tablet when the
// frame's short side is at least 0.7 of its long side (the 3:4 shapes of tablets).
// Depends on: HostServices, EventLog, the director's scheduler, FileUtils.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "engine/host/HostServices.h"
#include "engine/host/camera/ScriptedCamera.h"

namespace whisk {

class EventLog;

class HeadlessServices final : public HostServices {
 public:
  HeadlessServices(EventLog& log, int platformCode) : log_(log), platformCode_(platformCode) {}

  // --- the script's answers
  void answerPermission(bool granted);
  void answerPicture(const std::string& path);
  void answerAd(AdEvent event);
  // The script's `camera present|absent|busy|refused`.
  void setCameraState(const std::string& state);
  const ScriptedCamera& camera() const { return camera_; }
  // The picture every request gets when the script has not given one (--photo FILE).
  void setDefaultPicture(const std::string& path) { defaultPicture_ = path; }
  // --seed N; 1 when none is given.
  void setRandomSeed(long seed) { seed_ = seed; }
  long randomSeed() override { return seed_; }

  // --- HostServices
  bool showAd(AdType type) override;
  void hideAd(AdType type) override;
  void preloadAd(AdType type) override;
  bool fullAdsEnabled() override { return true; }
  void sendScreenEvent(const std::string& screen) override;
  void endSession() override;
  void requestPermissions(int requestCode, uint64_t mask) override;
  int platformCode() override;
  void rateUs() override;
  bool saveToAlbum(const std::string& path) override;
  void sendEmail(const std::string& subject, const std::string& body, const std::string& attachmentPath) override;
  bool isTablet() override;
  float density() override { return 1.0f; }
  int listAssets(const std::string& folder) override;
  void showMoreGames() override;
  void openPrivacyPage() override;
  void setMultiTouchEnabled(bool enabled) override;
  bool openCamera() override;
  bool closeCamera() override;
  bool switchCamera() override;
  bool isCameraEnable() override;
  void requestCameraPicture() override;
  void requestAlbumPicture() override;

 private:
  void platformCall(const char* call);
  void requestPicture(PictureSource source);
  void deliverPicture(PictureSource source, const std::string& path);

  EventLog& log_;
  int platformCode_;
  long seed_ = 1;
  std::deque<int> unansweredPermissions_;  // request codes
  std::deque<bool> earlyPermissionAnswers_;
  std::deque<PictureSource> unansweredPictures_;
  std::deque<std::string> earlyPictures_;
  std::string defaultPicture_;
  bool interstitialLoaded_ = false;
  std::map<int, uint64_t> permissionMasks_;  // the mask last asked with each request code
  ScriptedCamera camera_;
};

}  // namespace whisk
