/*
 * Takes a snapshot of a screen, shows it in a pop-up, and saves it to the photo album or mails it.
 * openOver() draws the screen into a render texture and passes it to setRender(), which copies the
 * pixels into image_, starts the PNG encoding and places the sprite. Saving and sharing meet in
 * writeShareFile(), which joins the encoder, writes the file once and remembers its path in
 * sharePath_ until a new picture comes. Entrance, saving and closing each switch input off and
 * give it back from a call-back, so those call-backs must run for the buttons to work again.
 */
#include "game/framework/AblumLayer.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Threads.h"
#include "engine/base/WallClock.h"
#include "engine/director/Director.h"
#include "engine/effects/ClippingNode.h"
#include "engine/effects/RenderTexture.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/MyDialog.h"
#include "game/framework/StudioLayer.h"
#include "game/platform/RuntimePermissionManager.h"
#include "game/platform/SSCInternalLibManager.h"

using namespace whisk;

std::string AblumLayer::mailTitle;
std::string AblumLayer::mailcontent;

namespace {
constexpr float kInDelay = 0.01f;
constexpr float kMaskThreshold = 0.01f;
constexpr float kMaskMargin = 10;
constexpr int kDialogZOrder = 1000;
constexpr const char* kShareFolder = "shareCache";
constexpr const char* kShareSubfolder = "share";

// Every lock and unlock in this class goes through holdInput() with this one key, so the unlock
// names the same lock.
constexpr const char* kInputLock = "the album pop-up is busy";
}  // namespace

AblumLayer* AblumLayer::create() { return create(kScene); }

AblumLayer* AblumLayer::create(const std::string& sceneFile) {
  auto* layer = new AblumLayer();
  if (layer->initWithScene(sceneFile)) return static_cast<AblumLayer*>(layer->autorelease());
  delete layer;
  return nullptr;
}

bool AblumLayer::initWithScene(const std::string& sceneFile) {
  if (!BaseStepLayer::init() || !loadStudioLayer(sceneFile)) return false;
  return true;
}

// The join has to come before the members go: the worker writes encoded_ through this object, and
// destroying a std::thread that is still joinable ends the process.
AblumLayer::~AblumLayer() {
  finishEncoding();
  // An answer arriving after the pop-up has gone must not reach it.
  if (askedPermission_) RuntimePermissionManager::getInstance()->onPermissionResult = nullptr;
}

void AblumLayer::finishEncoding() {
  if (encoder_.joinable()) encoder_.join();
}

void AblumLayer::holdInput(bool off) {
  if (off) {
    lockInput(kInputLock);
  } else {
    unlockInput(kInputLock);
  }
}

AblumLayer* AblumLayer::openOver(Node* screen, Node* uiLayer, Node* optionLayer) {
  AblumLayer* album = screen ? create() : nullptr;
  if (!album) {
    log("AblumLayer: the album pop-up could not be made");
    return nullptr;
  }
  // On success input stays off past the return; it comes back when the "in" timeline ends. The
  // failure path below must release it itself.
  album->holdInput(true);
  Director* director = Director::getInstance();
  const Size visible = director->getVisibleSize();
  RenderTexture* picture = RenderTexture::create(static_cast<int>(std::lround(visible.width)),
                                                 static_cast<int>(std::lround(visible.height)));
  if (!picture) {
    album->holdInput(false);
    return nullptr;  // logged by the render texture
  }
  // From here to the end of the drawing the live screen is altered, and each change is undone in
  // reverse order. The pop-up is added only afterwards, so it is not in its own picture.
  if (uiLayer) uiLayer->setVisible(false);
  if (optionLayer) optionLayer->setPositionY(optionLayer->getPositionY() - kPeopleDrop);
  // The picture is the visible area: the screen is drawn shifted so that the area's corner is the origin.
  const Vec2 place = screen->getPosition();
  // With a visible origin of (0, 50) and the screen at (0, 0), the screen is drawn at (0, -50), so
  // the point at height 50 lands on the picture's bottom row.
  screen->setPosition(place - director->getVisibleOrigin());
  picture->beginWithClear(0, 0, 0, 0);
  picture->drawNode(screen);
  picture->end();
  screen->setPosition(place);
  if (optionLayer) optionLayer->setPositionY(optionLayer->getPositionY() + kPeopleDrop);
  if (uiLayer) uiLayer->setVisible(true);

  screen->addChild(album, kZOrder);
  album->setRender(picture);
  SoundPlayer::getInstance()->playEffect(kOpenSound);
  return album;
}

// --- the picture ------------------------------------------------------------------------------------

void AblumLayer::setRender(RenderTexture* render) {
  if (!render) return;
  render_ = render;
  // The PNG is made on a worker thread while the pop-up comes in (it takes tens of milliseconds, longer
  // than a frame); the first save or share waits for it and writes the file. The worker reads only
  // image_, which nothing changes until it has been joined.
  finishEncoding();
  image_ = render->newImage();
  encoded_.clear();
  if constexpr (kCanStartThreads) {
    encoder_ = std::thread([this] { encoded_ = image_.encodePNG(true); });
  } else {
    encoded_ = image_.encodePNG(true);  // no threads in the browser build: one longer frame
  }
  // A new picture: a file written for the old one no longer shows what the pop-up shows.
  sharePath_.clear();
  // Cleared as well as removed, because the early returns below can leave without setting a new
  // node, and a later call would then use a stale pointer.
  if (shown_) {
    shown_->removeFromParent();
    shown_ = nullptr;
  }

  Sprite* picture = Sprite::createWithTexture(render->getTexture());
  if (!picture) return;
  const Size size = picture->getContentSize();
  Sprite* mask = maskPath_.empty() ? nullptr : Sprite::create(maskPath_);
  Node* background = studioLayer_->getNodeByName("popup_bg");
  if (mask && background) {
    const Size cut = mask->getContentSize();
    // The smaller ratio keeps the whole picture within the mask's size plus the margin. A 1000 x
    // 800 picture and a 390 x 390 mask give min(400/1000, 400/800) = 0.4, so it is drawn 400 x
    // 320.
    picture->setScale(std::min((cut.width + kMaskMargin) / size.width, (cut.height + kMaskMargin) / size.height));
    picture->setPosition(CocosHelper::centreOf(background));
    mask->setPosition(CocosHelper::centreOf(background));
    ClippingNode* clip = ClippingNode::create(mask);
    clip->setAlphaThreshold(kMaskThreshold);
    clip->addChild(picture);
    background->addChild(clip, -1);
    shown_ = clip;
    return;
  }
  if (!maskPath_.empty()) log("AblumLayer: the mask '%s' cannot be used; the picture is shown whole", maskPath_.c_str());
  Node* container = studioLayer_->getNodeByName("contanier");
  if (!container) {
    log("AblumLayer: %s has no \"contanier\" for the picture", kScene);
    return;
  }
  const Size frame = container->getContentSize();
  // Fits the whole picture without stretching it. A 1000 x 750 picture in a 600 x 400 frame gives
  // min(0.6, 0.533), so it fills the height and is about 533 wide.
  picture->setScale(std::min(frame.width / size.width, frame.height / size.height));
  picture->setPosition(CocosHelper::centreOf(container));
  container->addChild(picture);
  shown_ = picture;
}

// --- entrance ---------------------------------------------------------------------------------------

void AblumLayer::onEnterTransitionDidFinish() {
  BaseStepLayer::onEnterTransitionDidFinish();
  // Locked here too, since a pop-up made by create() has not been through openOver().
  holdInput(true);
  ActionHelper::delayFunc(kInDelay, this, whileOnStage(this, [this] {
    studioLayer_->playNodeSound("showAudio");
    studioLayer_->playAction("in", [this] { holdInput(false); });  // the timeline runs on this pop-up
  }));
}

// --- buttons ----------------------------------------------------------------------------------------

void AblumLayer::touchEnd(ui::Widget* widget) {
  const std::string& name = widget->getName();
  if (name == "btn_ablum") {
    askedPermission_ = true;
    RuntimePermissionManager* permissions = RuntimePermissionManager::getInstance();
    // Set before the request is made, so that even an immediate answer finds it. The lambda holds
    // a bare pointer to this pop-up, which is why the destructor clears it when askedPermission_
    // is set.
    permissions->onPermissionResult = [this](int code, bool granted) { onPermissionGrantedResult(code, granted); };
    permissions->requestRuntimePermissions(kRequestCode, kStoragePermission);
  } else if (name == "btn_share") {
    if (!writeShareFile()) return;
    log("AblumLayer: sharing %s", sharePath_.c_str());
    SSCInternalLibManager::getInstance()->sendEmailAndFilePic(mailTitle, mailcontent, sharePath_);
  } else if (name == "btn_close") {
    close();
  }
}

bool AblumLayer::onBack() {
  close();
  return true;
}

void AblumLayer::onPermissionGrantedResult(int requestCode, bool granted) {
  if (requestCode != kRequestCode) return;
  // The line the platform's answers are traced by; the album opens on the next frame, on the UI thread.
  if (RuntimePermissionManager::photoPermissionGranted(requestCode, granted)) {
    ActionHelper::delayFunc(0, this, whileOnStage(this, [this] { saveImage(); }));
  }
}

void AblumLayer::saveImage() {
  holdInput(true);
  const bool written = writeShareFile();
  // The answer comes on a later frame; the message shows even if the pop-up has gone meanwhile.
  auto answer = [weak = WeakNode<AblumLayer>(this)](bool saved) {
    log(saved ? "AblumLayer: the picture was saved to the album" : "AblumLayer: the picture could not be saved to the album");
    MyDialog* dialog = MyDialog::create(saved ? kSavedMessage : kFailedMessage, MyDialog::oneBtnPath);
    Scene* scene = Director::getInstance()->getRunningScene();
    if (dialog && scene) scene->addChild(dialog, kDialogZOrder);
    if (AblumLayer* album = weak.get()) album->holdInput(false);
  };
  if (!written) {
    answer(false);
    return;
  }
  SSCInternalLibManager::getInstance()->saveToAlbum(sharePath_, answer);
}

std::string AblumLayer::newSharePath() {
  FileUtils& files = FileUtils::getInstance();
  std::string storage = files.getWritablePath();
  while (!storage.empty() && storage.back() == '/') storage.pop_back();
  const std::string folder = storage + "/" + kShareFolder;
  const std::string shares = folder + "/" + kShareSubfolder;
  // The outer folder is made first, since the second one lies inside it.
  files.createDirectory(folder);
  files.createDirectory(shares);
  const double now = wallClockSeconds();
  const long seconds = static_cast<long>(now);
  // The fraction is split off before scaling and then cut down to whole milliseconds: 12.25
  // seconds gives 12 and 250000, so the name is 12250.png.
  const long micros = static_cast<long>((now - seconds) * 1e6);
  const long millis = seconds * 1000 + micros / 1000;
  return shares + "/" + std::to_string(millis) + ".png";
}

bool AblumLayer::writeShareFile() {
  if (!sharePath_.empty()) return true;
  if (image_.getWidth() == 0) {
    log("AblumLayer: there is no picture to save");
    return false;
  }
  // encoded_ belongs to the worker until this join; reading it earlier would be a data race.
  finishEncoding();
  const std::string path = newSharePath();
  if (encoded_.empty() || !FileUtils::getInstance().writeDataToFile(encoded_, path)) {
    log("AblumLayer: the picture could not be written to %s", path.c_str());
    return false;
  }
  // Recorded only after a successful write, so a failed attempt leaves it empty and the next save
  // or share tries again under a new name.
  sharePath_ = path;
  return true;
}

// --- leaving ----------------------------------------------------------------------------------------

void AblumLayer::close() {
  // The flag is never reset: a second tap or the back key during the "out" timeline must not start
  // the exit again or run closeCallback twice.
  if (closing_) return;
  closing_ = true;
  holdInput(true);
  studioLayer_->playAction("out", [this] {
    // Removal may drop the last reference to the pop-up, and closeCallback and holdInput() still
    // use it afterwards. The callback runs while input is still off.
    RefPtr<AblumLayer> keep(this);
    removeFromParent();
    if (closeCallback) closeCallback();
    holdInput(false);
  });
}
