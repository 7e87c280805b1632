/*
 * Shows a photo behind a stencil window and cuts the face out of it on request. init builds the
 * window and places its stencil on the frame of the studio scene; setPicSprite then hands over the
 * photo, which the window owns as a child while picture_ merely points to it. The buttons either
 * pop the scene, saving the result of makeFace first for "btn_ok", or go through the photo
 * permission to the capture screen. Positions are passed between nodes in world coordinates,
 * because window and studio layer are separate branches.
 */
#include "game/screens/AdjustLayer.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/effects/ClippingNode.h"
#include "engine/effects/RenderTexture.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/CMVisibleRect.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/people/PeopleData.h"
#include "game/platform/EventMotionCotrol.h"
#include "game/platform/RuntimePermissionManager.h"
#include "game/screens/CamerLayer.h"
#include "game/screens/CamerSprite.h"

using namespace whisk;

namespace {
constexpr float kAlphaThreshold = 0.01f;
constexpr int kPictureZOrder = 1;
constexpr float kBackdropScale = 3.5f;
constexpr float kBackdropCutScale = 3.0f;
const char* const kPraise[] = {"sound/Voice Over/new/good job.mp3", "sound/Voice Over/new/great.mp3",
                               "sound/Voice Over/new/well done.mp3", "sound/Voice Over/new/wonderful.mp3"};

// The node must have a parent, since its position is given in the parent's space.
Vec2 worldPosition(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
}  // namespace

AdjustLayer* AdjustLayer::create() { return createAutoreleased<AdjustLayer>(); }

Rect AdjustLayer::workRect() {
  Size visible = Director::getInstance()->getVisibleSize();
  Vec2 origin = Director::getInstance()->getVisibleOrigin();
  // The offsets add up to the screen centre minus (230, 274). On a visible area of 768 x 1024 at
  // the origin the corner is (154, 238) and the middle of the rect (386, 493), slightly below the
  // screen centre.
  Vec2 corner = origin + Vec2(visible.width / 2, visible.height / 2) - Vec2(297, 319) + Vec2(67, 45);
  return Rect(corner, Size(464, 510));
}

bool AdjustLayer::init() {
  if (!BaseStepLayer::init()) return false;
  if (Sprite* background = Sprite::create(kBackground)) {
    background->setPosition(CMVisibleRect::getCenterOfScene());
    addChild(background);
  }
  windowStencil_ = Sprite::create(kStencil);
  window_ = ClippingNode::create(windowStencil_);
  if (!window_) return false;
  window_->setAlphaThreshold(kAlphaThreshold);
  if (windowStencil_) windowStencil_->setScale(CamerLayer::kHoleScaleX, CamerLayer::kHoleScaleY);
  addChild(window_);
  if (!loadStudioLayer(kScene)) return false;
  Node* frame = studioLayer_->getNodeByName("take_photo_bg_1");
  if (!frame) {
    log("AdjustLayer: %s has no photo frame \"take_photo_bg_1\"", kScene);
    return false;
  }
  // This has to wait until the studio scene is loaded, as the frame that gives the position comes
  // from there.
  if (windowStencil_) windowStencil_->setPosition(window_->convertToNodeSpace(worldPosition(frame)));
  if (Node* home = studioLayer_->getNodeByName("btn_home")) home->setVisible(false);
  return true;
}

void AdjustLayer::onEnter() {
  BaseStepLayer::onEnter();
  EventMotionCotrol::setMultTouch(true);
  SoundPlayer::getInstance()->playEffect(kVoice);
}

void AdjustLayer::onExit() {
  BaseStepLayer::onExit();
  EventMotionCotrol::setMultTouch(false);
}

void AdjustLayer::setPicSprite(CamerSprite* picture) {
  if (!window_ || !picture) return;
  if (picture_) picture_->removeFromParent();
  Rect work = workRect();
  Vec2 middle(work.getMidX(), work.getMidY());
  // The picture's own position is in window space, while the rects and the centre point handed to
  // it below stay in world coordinates.
  picture->setPosition(window_->convertToNodeSpace(middle));
  picture->setFocusrect(work);
  picture->setMoveRect(work);
  picture->setSwallowTouches(true);
  picture->setCenterPoint(middle);
  window_->addChild(picture, kPictureZOrder);
  picture_ = picture;
  if (backdrop_) backdrop_->removeFromParent();
  backdrop_ = Sprite::create(kBackdrop);
  Node* frame = studioLayer_->getNodeByName("take_photo_bg_1");
  if (backdrop_ && frame) {
    backdrop_->setPosition(window_->convertToNodeSpace(worldPosition(frame)));
    backdrop_->setScale(kBackdropScale);
    window_->addChild(backdrop_, 0);
  }
}

// --- buttons ----------------------------------------------------------------------------------------

void AdjustLayer::touchEnd(ui::Widget* widget) {
  const std::string& name = widget->getName();
  if (name == "btn_reset") {
    RuntimePermissionManager::getInstance()->requestPhotoPermission(
        [screen = WeakNode<AdjustLayer>(this)](int code, bool granted) {
          if (AdjustLayer* on = screen.onStage()) on->onPermissionGrantedResult(code, granted);
        });
  } else if (name == "btn_close") {
    studioLayer_->setIsChange(true);
    Director::getInstance()->popScene();
  } else if (name == "btn_ok") {
    studioLayer_->setIsChange(true);
    if (picture_) {
      RenderTexture* face = makeFace();
      // Praise is heard only after a successful save, but the screen closes either way. The 4 must
      // match the number of entries in kPraise.
      if (face && PeopleData::savePeople(face, PeopleData::getCamerPeopele())) {
        SoundPlayer::getInstance()->playEffect(kPraise[lrand48() % 4]);
      }
    }
    Director::getInstance()->popScene();
  }
}

bool AdjustLayer::onBack() {
  studioLayer_->setIsChange(true);
  Director::getInstance()->popScene();
  return true;
}

void AdjustLayer::onPermissionGrantedResult(int requestCode, bool granted) {
  if (RuntimePermissionManager::photoPermissionGranted(requestCode, granted)) {
    // The camera is opened from a delayed call, not from inside the permission callback.
    ActionHelper::delayFunc(0, this, [this] { openCamera(); });
  }
}

void AdjustLayer::openCamera() {
  RefPtr<Node> self(this);  // this screen leaves the scene below, inside its own delayed call
  studioLayer_->setIsChange(true);
  CamerLayer::replaceRunningScreen(CamerLayer::create());
}

// --- the face ---------------------------------------------------------------------------------------

RenderTexture* AdjustLayer::makeFace() {
  if (!picture_) return nullptr;
  Sprite* stencil = Sprite::create(kHeadMask);
  Node* option = studioLayer_->getNodeByName("optionLayer");
  if (!stencil || !option) {
    log("AdjustLayer: no head mask %s or no \"optionLayer\"; the face is not cut", kHeadMask);
    return nullptr;
  }
  Size maskSize = stencil->getContentSize();
  RefPtr<Node> root(Node::create());
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->setAlphaThreshold(kAlphaThreshold);
  stencil->setAnchorPoint({0, 0});
  // The mask is enlarged by 1.3 here and the root shrunk by the same factor below, so the mask
  // comes out at its own size while the photo is reduced. A mask 300 wide thus takes in 390 units
  // of the photo as scaled on screen.
  stencil->setScale(kMaskScale);
  if (backdrop_) {
    Sprite* back = Sprite::createWithSpriteFrame(backdrop_->getSpriteFrame());
    back->setScale(kBackdropCutScale);
    back->setAnchorPoint({0, 0});
    back->setPosition({0, 0});
    clip->addChild(back);
  }
  Sprite* copy = Sprite::createWithSpriteFrame(picture_->getSpriteFrame());
  copy->setRotation(picture_->getRotation());
  copy->setScale(picture_->getScaleX(), picture_->getScaleY());
  // The cut corner is expressed in the photo's own unscaled, unturned space and becomes the copy's
  // anchor. For a 600 x 800 photo with the corner at (150, 200) the anchor is (0.25, 0.25). Placed
  // at (0, 0), that point lies on the mask's lower-left corner, and since rotation and scale work
  // around the anchor, it stays there.
  Vec2 corner = picture_->convertToNodeSpace(option->convertToWorldSpace({kCutX, kCutY}));
  Size size = copy->getContentSize();
  copy->setAnchorPoint({corner.x / size.width, corner.y / size.height});
  copy->setPosition({0, 0});
  clip->addChild(copy);
  root->addChild(clip);
  root->setScale(1 / kMaskScale);
  RenderTexture* texture = RenderTexture::create(int(maskSize.width), int(maskSize.height));
  if (!texture) return nullptr;
  texture->beginWithClear(0, 0, 0, 0);
  texture->drawNode(root.get());
  texture->end();
  return texture;
}
