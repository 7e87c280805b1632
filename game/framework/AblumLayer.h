// AblumLayer: the album and share pop-up over the eating and serving screens. It shows a picture of the
// screen (scaled into "contanier", or cut by a mask inside "popup_bg") and offers three buttons: save
// it to the player's photo album once the storage permission is granted, share it by e-mail with the
// picture attached, or close. The picture is written once, on the first save or share, to a file of its
// own under the writable directory's "shareCache/share" folder, and every later save or share uses that
// same file. The PNG is encoded on a worker thread as soon as the pop-up has its picture. Input is off while the pop-up comes in ("in"), while a save is answered and while it goes.
// Depends on: BaseStepLayer (its scene file, buttons, back key), RenderTexture (the picture),
// RuntimePermissionManager, SSCInternalLibManager (album, e-mail), MyDialog (the save's answer).
// Does not: choose what is in the picture (the screen renders itself), or know how the platform
// saves or mails it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/resources/Image.h"
#include "game/framework/BaseStepLayer.h"

namespace whisk {
class RenderTexture;
}

class AblumLayer : public BaseStepLayer {
 public:
  static constexpr const char* kScene = "popLayer/albumLayer.csb";
  static constexpr const char* kOpenSound = "sound/general/pop_up_open.mp3";
  static constexpr const char* kSavedMessage = "Image was saved to your Camera Roll!";
  static constexpr const char* kFailedMessage = "Failed, Please enable photo access in Privacy Setting!";
  static constexpr int kZOrder = 30;
  static constexpr int kRequestCode = 1;
  static constexpr uint64_t kStoragePermission = 0x800000;
  // How far the people's layer is lowered in the picture, so that they stand inside its frame.
  static constexpr float kPeopleDrop = 80;

  // The e-mail's subject and the album's name (set at start-up), and the e-mail's body.
  static std::string mailTitle;
  static std::string mailcontent;

  static AblumLayer* create();
  static AblumLayer* create(const std::string& sceneFile);
  ~AblumLayer() override;

  // What the eating and serving screens' camera button does: renders `screen` into a picture of the
  // visible area without its buttons (`uiLayer` hidden) and with its people (`optionLayer`) lowered,
  // then opens the pop-up over it. Null (logged, input back on) when it cannot be made.
  static AblumLayer* openOver(whisk::Node* screen, whisk::Node* uiLayer, whisk::Node* optionLayer);

  // --- the picture --------------------------------------------------------------------------------
  // Takes a copy of the picture and shows it; a second call replaces both.
  void setRender(whisk::RenderTexture* render);
  void setMaskPath(const std::string& path) { maskPath_ = path; }
  const std::string& getMaskPath() const { return maskPath_; }
  const whisk::Image& getImage() const { return image_; }

  // --- saving and sharing -------------------------------------------------------------------------
  void saveImage();
  // A new file name under <writable>/shareCache/share, from the time in milliseconds.
  std::string newSharePath();
  const std::string& getSharePath() const { return sharePath_; }
  void onPermissionGrantedResult(int requestCode, bool granted);

  // --- buttons, entrance and leaving --------------------------------------------------------------
  void touchEnd(whisk::ui::Widget* widget) override;
  // The back key closes the pop-up, as its close button does.
  bool onBack() override;
  void onEnterTransitionDidFinish() override;
  // Called once the pop-up has removed itself.
  std::function<void()> closeCallback;

 private:
  bool initWithScene(const std::string& sceneFile);
  // Writes the picture to the share file the first time; false (logged) when it cannot be written.
  bool writeShareFile();
  void close();
  void holdInput(bool off);
  // Waits for the worker making the PNG, if one runs.
  void finishEncoding();

  whisk::Image image_;
  std::vector<uint8_t> encoded_;  // the PNG of image_, made by encoder_
  std::thread encoder_;
  whisk::RefPtr<whisk::RenderTexture> render_;  // what the shown sprite draws
  whisk::Node* shown_ = nullptr;                 // the sprite or clip showing it
  std::string maskPath_;
  std::string sharePath_;
  bool closing_ = false;
  bool askedPermission_ = false;  // the permission bridge's answer call-back points at this pop-up
};
