// SSCInternalLibManager: the system functions the game uses — rate-us, the more-games and privacy pages,
// the photo album, e-mail with a picture, the device's shape and density, and asset folder counts.
// Files handed to the platform (album saves, e-mail attachments) must be regular files inside the
// writable directory: the game only shares pictures it made, never other files of the device.
// Web pages are the host's own addresses; the game cannot send the platform to an address of its choosing.
// Depends on: PlatformHost, FileUtils (the writable directory). Does not: compose mails or pick albums
// (the platform does), or call back inside a request (album answers arrive on the next frame).
#pragma once

#include <functional>
#include <string>

#include "game/app/SingleInstance.h"

class SSCInternalLibManager : public SingleInstance<SSCInternalLibManager> {
 public:
  virtual ~SSCInternalLibManager() = default;

  virtual bool isTablet();
  // Copies the picture file into the player's album; `done` gets the result on the next frame.
  virtual void saveToAlbum(const std::string& picturePath, std::function<void(bool saved)> done);
  virtual void rateUs();
  virtual void sendEmail(const std::string& subject, const std::string& body);
  virtual void sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                   const std::string& picturePath);

  void showMoreGames();
  void openPrivacyPage();
  // Pixels per logical point; 1 when the host cannot say.
  float densityScale();
  // The number of files in an asset folder (a path relative to the asset search paths), 0 when missing.
  int listAssetFiles(const std::string& folder);

  // Whether `path` names a regular file inside the writable directory (links resolved).
  static bool isShareableFile(const std::string& path);
  // Whether `folder` is a relative asset folder that stays inside the asset tree.
  static bool isAssetFolder(const std::string& folder);

 protected:
  friend class SingleInstance<SSCInternalLibManager>;
  SSCInternalLibManager() = default;
};
