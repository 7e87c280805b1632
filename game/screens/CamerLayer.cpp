/*
 * Takes a face picture from the camera or the album and passes it to the adjusting screen. init()
 * chooses between showing the person's saved photo and opening the camera; cameraOpen_ records
 * which, and steers the camera button, the voice and the closing in onExit(). Both sources end in
 * goAdjust(), the camera through completeCapture() and the album through albumAnswer(). The camera
 * helper and the album adapter are shared and outlive the screen, so the delegate is held from
 * onEnter() to the exit at the latest, and an album callback is withdrawn on leaving.
 */
#include "game/screens/CamerLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/effects/ClippingNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/CMVisibleRect.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/MyDialog.h"
#include "game/framework/StudioLayer.h"
#include "game/people/PeopleData.h"
#include "game/platform/AlumnAdapter.h"
#include "game/screens/AdjustLayer.h"
#include "game/screens/CamerSprite.h"

using namespace whisk;

namespace {
constexpr int kShownPhotoZOrder = 2;
constexpr float kBackdropScale = 3.5f;
constexpr float kAlphaThreshold = 0.01f;
// Names the input lock: touchEnd() takes it and completeCapture() gives it back, so both must use
// this same constant.
const char* const kWaitingForPicture = "the capture screen waits for the camera's picture";

// The node must already have a parent. Its own scale does not matter here, since only the parent's
// transform is used.
Vec2 worldPosition(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
}  // namespace

CamerLayer* CamerLayer::create() { return createAutoreleased<CamerLayer>(); }

CamerLayer::~CamerLayer() {
  // The helper keeps a plain pointer, which would dangle after this. The comparison leaves alone a
  // delegate that another screen has set meanwhile.
  if (CameraHelper::getInstance()->delegate == this) CameraHelper::getInstance()->delegate = nullptr;
}

// --- creation ---------------------------------------------------------------------------------------

bool CamerLayer::init() {
  if (!BaseStepLayer::init()) return false;
  capturing_ = false;
  shownPhoto_ = nullptr;
  stencil_ = Sprite::create(kStencil);
  cover_ = ClippingNode::create(stencil_);
  if (!cover_) return false;
  // Inverted, the stencil cuts a hole in the background instead of limiting it to the stencil's
  // shape.
  cover_->setInverted(true);
  cover_->setAlphaThreshold(kAlphaThreshold);
  if (Sprite* background = Sprite::create(kBackground)) {
    background->setPosition(CMVisibleRect::getCenterOfScene());
    cover_->addChild(background);
  }
  addChild(cover_);
  if (!loadStudioLayer(kScene)) return false;
  Node* frame = studioLayer_->getNodeByName("take_photo_bg_1");
  if (!frame) {
    log("CamerLayer: %s has no photo frame \"take_photo_bg_1\"", kScene);
    return false;
  }
  if (stencil_) {
    // Has to wait for the scene file, since the frame in it decides where the hole lies. The hole
    // grows from nothing to its full scale in kOpenSeconds, in step with the frame below.
    stencil_->setPosition(cover_->convertToNodeSpace(worldPosition(frame)));
    stencil_->setScale(0);
    stencil_->runAction(EaseBackOut::create(ScaleTo::create(kOpenSeconds, kHoleScaleX, kHoleScaleY)));
  }
  if (Sprite* photo = PeopleData::getPeopleFace(PeopleData::getCamerPeopele())) {
    // The photo already taken, on its own backdrop in the hole; the camera stays closed.
    Sprite* windowStencil = Sprite::create(kStencil);
    photoWindow_ = ClippingNode::create(windowStencil);
    if (photoWindow_ && windowStencil) {
      photoWindow_->setAlphaThreshold(kAlphaThreshold);
      windowStencil->setPosition(worldPosition(frame));
      windowStencil->setScale(kHoleScaleX, kHoleScaleY);
      if (Sprite* backdrop = Sprite::create(kBackdrop)) {
        backdrop->setPosition(worldPosition(frame));
        backdrop->setScale(kBackdropScale);
        photoWindow_->addChild(backdrop);
      }
      // The window with the photo's backdrop sits one order above the cover, so the backdrop is
      // drawn over the hole and not behind the background.
      addChild(photoWindow_, -1);
      cover_->setLocalZOrder(-2);
    }
    // Puts the photo at the centre of the scene, expressed in the frame's space. This must happen
    // before the frame is scaled to zero below, because a zero scale cannot be inverted.
    photo->setPosition(frame->convertToNodeSpace(CMVisibleRect::getCenterOfScene()));
    photo->setScale(kShownPhotoScale);
    frame->addChild(photo, kShownPhotoZOrder);
    shownPhoto_ = photo;
    cameraOpen_ = false;
    showButton("photo_btn_reversal", false);
  } else {
    cameraOpen_ = true;
    CameraHelper::getInstance()->open();
    showButton("btn_delete", false);
  }
  frame->setScale(0);
  frame->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(kOpenSeconds, 1.0f)),
                                    CallFunc::create([this] {
                                      // cameraOpen_ is read when the frame has finished opening,
                                      // not when init() runs. If the photo is deleted within that
                                      // half second, the camera's voice is played.
                                      SoundPlayer::getInstance()->playEffect(cameraOpen_ ? kCameraVoice : kDeleteVoice);
                                    })));
  showButton("btn_home", false);
  return true;
}

void CamerLayer::showButton(const char* name, bool visible) {
  if (Node* button = studioLayer_->getNodeByName(name)) button->setVisible(visible);
}

// --- stage ------------------------------------------------------------------------------------------

void CamerLayer::onEnter() {
  BaseStepLayer::onEnter();
  // Set on entering and not in init(), so a screen that is created but never shown receives no
  // pictures, and one that is entered again is registered again.
  CameraHelper::getInstance()->delegate = this;
}

void CamerLayer::onExit() {
  BaseStepLayer::onExit();
  CameraHelper* camera = CameraHelper::getInstance();
  if (camera->delegate == this) camera->delegate = nullptr;
  // Only a camera this screen opened is closed. Clearing the flag first keeps a repeated exit from
  // closing it twice.
  if (cameraOpen_) {
    cameraOpen_ = false;
    camera->close();
  }
  if (albumAsked_) AlumnAdapter::getInstance()->callback = nullptr;  // an answer after leaving is dropped
  albumAsked_ = false;
  // The base's exit gives back the lock of a picture still awaited: touch never stays off.
}

void CamerLayer::leave() {
  studioLayer_->setIsChange(true);
  // Given up before the pop, so a picture arriving while the scenes change does not start the
  // adjusting screen.
  if (CameraHelper::getInstance()->delegate == this) CameraHelper::getInstance()->delegate = nullptr;
  Director::getInstance()->popScene();
}

bool CamerLayer::onBack() {
  leave();
  return true;
}

// --- buttons ----------------------------------------------------------------------------------------

void CamerLayer::forgetPhoto() {
  // The pointers do not own their nodes, so they are cleared as soon as the nodes are removed.
  // Calling this with no photo shown is fine: both removals are skipped.
  if (shownPhoto_) shownPhoto_->removeFromParent();
  shownPhoto_ = nullptr;
  if (photoWindow_) photoWindow_->removeFromParent();
  photoWindow_ = nullptr;
  PeopleData::removePeopleFace(PeopleData::getCamerPeopele());
}

void CamerLayer::startCamera() {
  CameraHelper::getInstance()->open();
  // From here on onExit() owes the camera a close, and the camera button takes pictures instead of
  // opening the camera.
  cameraOpen_ = true;
  showButton("btn_camer", true);
  showButton("btn_delete", false);
  showButton("photo_btn_reversal", true);
}

void CamerLayer::touchEnd(ui::Widget* widget) {
  const std::string& name = widget->getName();
  CameraHelper* camera = CameraHelper::getInstance();
  if (name == "btn_close") {
    leave();
  } else if (name == "btn_album") {
    albumAsked_ = true;
    // The answer may come long after the request, so the callback holds the screen weakly and
    // looks it up again when it runs.
    AlumnAdapter::getInstance()->callback = [screen = WeakNode<CamerLayer>(this)](Texture2D* texture) {
      if (CamerLayer* on = screen.onStage()) on->albumAnswer(texture);
    };
    AlumnAdapter::getInstance()->openAlumn();
  } else if (name == "btn_delete") {
    forgetPhoto();
    // The photo goes first, or it would stay in front of the preview in the hole.
    startCamera();
  } else if (name == "btn_camer" && cameraOpen_) {
    if (capturing_) return;
    // Blocks a second press and the camera switch until the picture is dealt with. It is cleared
    // on each failure so the player can try again; after a success the screen is replaced and it
    // no longer matters.
    capturing_ = true;
    if (camera->isCameraEnable()) {
      lockInput(kWaitingForPicture);  // until the picture arrives
      camera->capture();
    } else {
      showMessage(kCameraMessage);
      capturing_ = false;
    }
  } else if (name == "btn_camer") {
    forgetPhoto();
    startCamera();
  } else if (name == "photo_btn_reversal") {
    if (!capturing_ && camera->isCameraEnable()) camera->swapFrontAndBackCameras();
  }
}

// --- pictures ---------------------------------------------------------------------------------------

void CamerLayer::completeCapture(Texture2D* texture) {
  // Unlocked before the texture is checked, so touch also returns when the capture failed.
  unlockInput(kWaitingForPicture);
  if (!texture) {
    showMessage(kStorageMessage);
    capturing_ = false;
    return;
  }
  goAdjust(texture);
}

void CamerLayer::albumAnswer(Texture2D* texture) {
  AlumnAdapter::getInstance()->callback = nullptr;
  albumAsked_ = false;
  if (!texture) {
    showMessage(kStorageMessage);
    return;
  }
  // From here a late camera picture must not open a second adjusting screen. The camera itself may
  // still be running; onExit() closes it when the screen is replaced.
  if (CameraHelper::getInstance()->delegate == this) CameraHelper::getInstance()->delegate = nullptr;
  goAdjust(texture);
}

void CamerLayer::goAdjust(Texture2D* texture) {
  // Removing the screen from the scene may drop its last reference while this method is still
  // running; the reference held here keeps it alive until the return.
  RefPtr<Node> self(this);  // this screen leaves the scene below
  AdjustLayer* adjust = AdjustLayer::create();
  CamerSprite* picture = CamerSprite::createWithTex(texture);
  if (!adjust || !picture) {
    showMessage(kStorageMessage);
    capturing_ = false;
    return;
  }
  // The camera's picture fills the visible height; an album picture is fitted the same way (it may be
  // any size), within the zoom the adjusting screen allows.
  float height = picture->getContentSize().height;
  // A picture 1280 high on a visible height of 960 gets a scale of 0.75. One without height keeps
  // its scale, which avoids a division by zero.
  if (height > 0) picture->setScale(Director::getInstance()->getVisibleSize().height / height);
  adjust->setPicSprite(picture);
  replaceRunningScreen(adjust);
}

void CamerLayer::replaceRunningScreen(Node* screen) {
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene || !screen) return;
  // Holds the new screen through the removal, which would otherwise release it if it were already
  // a child of this scene.
  RefPtr<Node> keep(screen);
  scene->removeAllChildren();  // the leaving screen's exit closes its camera
  scene->addChild(screen);
}

void CamerLayer::showMessage(const char* message) {
  MyDialog* dialog = MyDialog::create(message, MyDialog::oneBtnPath);
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!dialog || !scene) return;
  log("CamerLayer: %s", message);
  // No dimming: the dialog sits over the capture screen as a note.
  if (Node* shade = dialog->getNodeByName("shade")) shade->setOpacity(0);
  // Added to the scene and not to the capture screen, so it does not depend on which screen is
  // showing.
  scene->addChild(dialog, MyDialog::kZOrder);
}
