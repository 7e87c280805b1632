#include "game/framework/BaseStepLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FreedMemory.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene2d/Sprite.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/KeyBackEvent.h"
#include "game/framework/StudioLayer.h"

using namespace whisk;

namespace {
// "btn_next" pulses for as long as the screen is up: a rest, a swell, a settle; its light turns.
constexpr float kNextRestSeconds = 2.0f;
constexpr float kNextSwellSeconds = 0.65f;
constexpr float kNextSwellScale = 1.1f;
constexpr float kNextSettleSeconds = 0.5f;
constexpr float kNextLightDegreesPerSecond = 90;
// The high-resolution backgrounds are for frames whose longer side has at least this many pixels.
constexpr float kHighResolutionFrame = 2048;
constexpr float kHighResolutionScale = 0.5f;  // they are drawn at twice the size
constexpr int kFingerZOrder = 300;  // the hint hand is above everything of the screen
}  // namespace

std::function<bool()> BaseStepLayer::keyBack;

std::unordered_map<std::string, BaseStepLayer::ButtonHandler>& BaseStepLayer::clickBtns() {
  // Built on first use, so static initialisers elsewhere may register, and never deleted, so it
  // stays valid during program exit.
  static auto* registry = [] {
    auto* map = new std::unordered_map<std::string, ButtonHandler>();
    map->max_load_factor(1.0f);
    return map;
  }();
  return *registry;
}

void BaseStepLayer::insertBtnClick(const std::string& name, ButtonHandler handler) {
  // An empty handler is ignored and leaves any earlier one in place; a repeated name replaces the
  // earlier handler.
  if (handler) clickBtns()[name] = std::move(handler);
}

BaseStepLayer::~BaseStepLayer() {
  if (loopSoundId_ != -1) {
    SoundPlayer::getInstance()->stopEffectLoop(loopSoundId_);
    loopSoundId_ = -1;
  }
}

bool BaseStepLayer::init() {
  if (!Layer::init()) return false;
  // The screen makes its studio layer next and takes its "finger"; until then a hidden hand waits.
  if (Sprite* hand = Sprite::create("hand.png")) {
    hand->setVisible(false);
    addChild(hand, kFingerZOrder);
    finger_ = hand;
  }
  return true;
}

bool BaseStepLayer::loadStudioLayer(const std::string& file) {
  studioLayer_ = StudioLayer::create(file);
  if (!studioLayer_) return false;
  addChild(studioLayer_);
  if (Node* finger = studioLayer_->getNodeByName("finger")) finger_ = finger;
  return true;
}

bool BaseStepLayer::onBack() { return keyBack ? keyBack() : false; }

void BaseStepLayer::stopPrompt() {
  if (!finger_) return;
  finger_->stopAllActions();
  finger_->setVisible(false);
  // An action stopped halfway can leave the hand faded or tilted, so both are reset for the next
  // prompt.
  finger_->setOpacity(255);
  finger_->setRotation(0);
}

void BaseStepLayer::changeHDPic(const std::string& name, const std::string& suffix) {
  Size frame = Director::getInstance()->getFrameSize();
  if (std::max(frame.width, frame.height) < kHighResolutionFrame || !studioLayer_) return;
  auto* node = dynamic_cast<Sprite*>(studioLayer_->getNodeByName(name));
  if (!node || !node->getTexture()) return;
  std::string path = node->getTexture()->path();
  size_t dot = path.rfind('.');
  if (dot == std::string::npos) return;
  std::string highResolution = path.substr(0, dot) + suffix + path.substr(dot);
  if (!FileUtils::getInstance().isFileExist(highResolution)) return;
  if (Sprite* sharp = Sprite::create(highResolution)) {
    sharp->setScale(kHighResolutionScale);
    Size size = node->getContentSize();
    sharp->setPosition(size.width / 2, size.height / 2);
    node->addChild(sharp);
  }
}

void BaseStepLayer::lockInput(const std::string& reason) {
  if (!holdsInputLock(reason)) inputLocks_.emplace(reason, InputLock::take(reason));
}

void BaseStepLayer::unlockInput(const std::string& reason) { inputLocks_.erase(reason); }

void BaseStepLayer::onExitTransitionDidStart() {
  inputLocks_.clear();
  Layer::onExitTransitionDidStart();
}

void BaseStepLayer::onExit() {
  inputLocks_.clear();
  // A screen under another is quiet: its actions are paused, so is its loop.
  const auto loop = static_cast<unsigned>(loopSoundId_);
  if (loopSoundId_ != -1 && AudioEngine::getInstance().getEffectState(loop) == AudioEngine::EffectState::playing) {
    SoundPlayer::getInstance()->pauseMusic(loopSoundId_);
    loopPaused_ = true;
    log("step screen: its loop sound %d pauses while the screen is off stage", loopSoundId_);
  }
  Layer::onExit();
}

void BaseStepLayer::onEnter() {
  Layer::onEnter();
  if (loopPaused_) {
    loopPaused_ = false;
    if (loopSoundId_ != -1) {
      SoundPlayer::getInstance()->resumMusic(loopSoundId_);
      log("step screen: its loop sound %d carries on", loopSoundId_);
    }
  }
  changeHDPic("bg", "_h");
}

void BaseStepLayer::onEnterTransitionDidFinish() {
  Layer::onEnterTransitionDidFinish();
  TextureCache::getInstance().removeUnusedTextures();
  // The screen before has gone with its textures: what it freed goes back to the system now, or the
  // resident size would hold the largest screen's memory for the rest of the game (about 7 MB of the
  // demo's peak at 1080 x 1920; at most about 1 ms, in a frame that has the time).
  returnFreedMemory();
  // While the screen holds an input lock (a pour, a flight, a choice on its way) the back key is taken
  // and ignored, as touches are: a question opened then could not be answered until the lock ends.
  KeyBackEvent::getInstance()->addBackEvent([this] { return inputLocks_.empty() ? onBack() : true; }, this);
  if (studioLayer_ && !studioLayer_->clickCallback) {
    studioLayer_->clickCallback = [this](ui::Widget* widget) {
      auto& registry = clickBtns();
      auto it = registry.find(widget->getName());
      if (it != registry.end()) it->second(widget);
      touchEnd(widget);
    };
  }
  if (!studioLayer_) return;
  if (Node* light = studioLayer_->getNodeByName("btn_next_light")) {
    light->stopAllActions();
    light->runAction(RepeatForever::create(RotateBy::create(1.0f, kNextLightDegreesPerSecond)));
  }
  if (Node* next = studioLayer_->getNodeByName("btn_next")) {
    next->stopAllActions();
    next->setRotation(0);
    next->setScale(1.0f);
    next->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(kNextRestSeconds),
        EaseExponentialOut::create(ScaleTo::create(kNextSwellSeconds, kNextSwellScale)),
        EaseExponentialOut::create(ScaleTo::create(kNextSettleSeconds, 1.0f)))));
  }
}
