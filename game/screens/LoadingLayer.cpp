/*
 * Shows a frame animation on a plain orange ground and then fades to the title scene. init does
 * all the setting up: it loads the sheet, builds the animation from frameNames and schedules
 * enCallBack at its end, or after an equal delay when the pictures are missing. enCallBack makes
 * the change of scene, and the destructor takes the sheet's frames out of the cache again.
 */
#include "game/screens/LoadingLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/LayerColor.h"
#include "engine/scene2d/Sprite.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/StartOver.h"
#include "game/platform/AdsManager.h"

using namespace whisk;

namespace {
constexpr Color4B kOrange{255, 125, 1, 255};
constexpr int kFrameCount = 54;
constexpr int kSkippedFrame = 29;
}  // namespace

LoadingLayer* LoadingLayer::create() { return createAutoreleased<LoadingLayer>(); }

// Lists 53 names, 1 to 54 without 29. The prefix pads to three digits, 7 giving "007.png" and 30
// giving "030.png", which holds for numbers up to 99.
std::vector<std::string> LoadingLayer::frameNames() {
  std::vector<std::string> names;
  for (int i = 1; i <= kFrameCount; ++i) {
    if (i != kSkippedFrame) names.push_back(i < 10 ? formatString("00%d.png", i) : formatString("0%d.png", i));
  }
  return names;
}

bool LoadingLayer::init() {
  if (!BaseStepLayer::init()) return false;
  Size size = getContentSize();
  addChild(LayerColor::create(kOrange, size.width, size.height));

  SpriteFrameCache& frames = SpriteFrameCache::getInstance();
  // Must come before the lookups by name below, which find their frames in the cache this call
  // fills.
  frames.addSpriteFramesWithFile(kSheet);
  std::vector<SpriteFrame*> animationFrames;
  for (const std::string& name : frameNames()) {
    // A frame that is not found is left out, so the animation gets shorter instead of failing.
    if (SpriteFrame* frame = frames.getSpriteFrameByName(name)) animationFrames.push_back(frame);
  }
  Sprite* sprite = Sprite::createWithSpriteFrameName("001.png");
  Animation* animation = Animation::createWithSpriteFrames(animationFrames, kFrameSeconds);
  if (sprite && animation) {
    sprite->setName("loading");
    sprite->setPosition(size.width / 2, size.height / 2);
    addChild(sprite);
    sprite->runAction(Sequence::create(Animate::create(animation), CallFunc::create(whileOnStage(this, [this] { enCallBack(); }))));
  } else {
    // Without its pictures the screen still leads on, after the animation's length.
    log("LoadingLayer: the loading animation is missing; going on without it");
    // Counts the expected names, not the frames found, since there may be none.
    runAction(Sequence::create(DelayTime::create(kFrameSeconds * float(frameNames().size())),
                               CallFunc::create(whileOnStage(this, [this] { enCallBack(); }))));
  }
  // Runs on the layer, apart from the sprite, so the tune plays with or without the pictures.
  runAction(Sequence::create(DelayTime::create(kTuneDelay),
                             CallFunc::create(whileOnStage(this, [] { SoundPlayer::getInstance()->playEffect(kTune); }))));
  return true;
}

LoadingLayer::~LoadingLayer() { SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet); }

void LoadingLayer::enCallBack() {
  Scene* home = SceneFlow::createScene("HomeLayer");
  if (home) {
    // Set before the scene is handed over, so the ad waits until the fade has finished.
    home->setOnEnterTransitionDidFinishCallback([] { AdsManager::getInstance()->showAds(ADS_TYPE_INTERSTITIAL); });
    Director::getInstance()->replaceScene(TransitionFade::create(kHomeFadeSeconds, home, Color3B::WHITE));
  }
  StartOver::install();
}
