#include "game/platform/CameraHelper.h"

#include "engine/base/Log.h"
#include "engine/host/HostServices.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Image.h"
#include "engine/scene2d/Sprite.h"
#include "game/platform/MainThreadCall.h"
#include "game/platform/PlatformHost.h"

using namespace whisk;

namespace {
const char* const kFound = "jni:此函数存在";
const char* const kMissing = "jni:此函数不存在";
const char* const kHere = "--------------------->>>>>>>>>here ";
}  // namespace

Texture2D* loadPictureTexture(const std::string& path, const char* source) {
  if (path.empty()) return nullptr;
  Image image;
  if (!image.loadFromFile(path)) {
    log("camera: the %s picture cannot be read", source);
    return nullptr;
  }
  if (image.getWidth() > kMaxPhotoSide || image.getHeight() > kMaxPhotoSide) image = image.scaledDown(kMaxPhotoSide);
  Texture2D* texture = Texture2D::create(image.getData(), image.getWidth(), image.getHeight(), PixelAlpha::premultiply);
  if (!texture) return nullptr;
  // Auto-released, and held by an auto-released sprite: alive until the end of the frame; the receiver
  // retains what it keeps.
  Sprite* holder = Sprite::createWithTexture(texture);
  return holder ? holder->getTexture() : nullptr;
}

CameraHelper* CameraHelper::getInstance() {
  static CameraHelper* instance = new CameraHelper();
  MainThreadCall::getInstance()->attach();
  return instance;
}

void CameraHelper::open() {
  log("%s : %s", "open", "");
  HostServices* host = platformHost("CameraHelper::open");
  log("%s : %s", "open", host && host->openCamera() ? kFound : kMissing);
}

void CameraHelper::close() {
  log("%s", kHere);
  HostServices* host = platformHost("CameraHelper::close");
  log("%s", host && host->closeCamera() ? kFound : kMissing);
  log("camera: closed");
}

bool CameraHelper::swapFrontAndBackCameras() {
  log("%s : %s", "swapFrontAndBackCameras", "");
  HostServices* host = platformHost("CameraHelper::swapFrontAndBackCameras");
  bool found = host && host->switchCamera();
  log("%s : %s", "swapFrontAndBackCameras", found ? kFound : kMissing);
  return found;
}

void CameraHelper::capture() {
  log("%s", kHere);
  HostServices* host = platformHost("CameraHelper::capture");
  if (host) host->requestCameraPicture();
  log("%s", host ? kFound : kMissing);
}

bool CameraHelper::isCameraEnable() {
  log("called the isCameraEnable method!");
  HostServices* host = platformHost("CameraHelper::isCameraEnable");
  log("%s", host ? kFound : kMissing);
  return host && host->isCameraEnable();
}

void CameraHelper::captureEnd() {
  if (!delegate) {
    log("camera: a picture arrived with no capture screen on stage; it is dropped");
    return;
  }
  // A capture answered with no file (the camera failed before a picture came) reaches the screen as no
  // picture, so it says so and gives the player's touch back, instead of waiting for ever.
  std::string path = MainThreadCall::getInstance()->getCameraPath();
  delegate->completeCapture(path.empty() ? nullptr : loadPictureTexture(path, "camera"));
}
