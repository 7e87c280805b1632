/*
 * Puts the layer up through a one-step action, then waits for an ad by polling. Ad events mostly
 * just set flags, and _timeCheckSchedule compares them with the clock each frame to decide when to
 * finish. Finishing goes through _taskDone, which calls loadingDoneCallback and removes the layer
 * in a later scheduler call; onExit then clears the shared static state.
 */
#include "game/framework/AdLoadingLayerBase.h"

#include <ctime>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "game/framework/KeyBackEvent.h"

using namespace whisk;

namespace {
const char* const kCheckKey = "adLoadingCheck";
const char* const kShowKey = "adLoadingShow";
const char* const kDoneKey = "adLoadingDone";
constexpr float kShowDelay = 0.1f;
}  // namespace

AdLoadingLayerBase* AdLoadingLayerBase::s_currentInstance = nullptr;
RefPtr<Action> AdLoadingLayerBase::s_adShowAction;
std::function<void()> AdLoadingLayerBase::loadingDoneCallback;
std::function<long long()> AdLoadingLayerBase::s_clock;

long long AdLoadingLayerBase::currentSeconds() {
  return s_clock ? s_clock() : static_cast<long long>(std::time(nullptr));
}

void AdLoadingLayerBase::runShowAction(Node* parent, std::function<void(Node*)> putUp) {
  Node* target = parent ? parent : Director::getInstance()->getRunningScene();
  if (!target) {
    log("AdLoadingLayerBase: no screen to show the ad loading layer on");
    return;
  }
  Action* action = Sequence::create(CallFuncN::create(std::move(putUp)));
  // Kept so that onExit can cancel a pending action; startWaiting drops it once it has run.
  s_adShowAction = action;
  target->runAction(action);
}

bool AdLoadingLayerBase::init() {
  if (!Layer::init()) return false;
  // Nothing below may be touched while the ad is on its way.
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Claiming the touch is what lets the listener swallow it.
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void AdLoadingLayerBase::onEnter() {
  Layer::onEnter();
  getEventDispatcher()->dispatchCustomEvent(ADS_SHOW);
  KeyBackEvent::getInstance()->addBackEvent([] { return true; }, this);
  startChecking();
  s_currentInstance = this;
}

void AdLoadingLayerBase::onExit() {
  unschedule(kCheckKey);
  unschedule(kShowKey);
  loadingDoneCallback = nullptr;
  if (s_adShowAction) {
    if (Scene* running = Director::getInstance()->getRunningScene()) running->stopAction(s_adShowAction.get());
    s_adShowAction = nullptr;
  }
  KeyBackEvent::getInstance()->removeEvent(this);
  if (s_currentInstance == this) s_currentInstance = nullptr;
  AdsManager* ads = AdsManager::getInstance();
  // Another delegate may have been set meanwhile, and that one must stay.
  if (ads->getDelegate() == this) ads->setDelegate(nullptr);
  getEventDispatcher()->dispatchCustomEvent(ADS_CLOSE);
  Layer::onExit();
}

// Resets every flag of the previous wait, so a layer already present can be used again. When its
// parent is not on stage yet it stops after the reset, and onEnter starts the checking later.
void AdLoadingLayerBase::startWaiting(bool showAds) {
  s_adShowAction = nullptr;
  expanded_ = false;
  waitingForLoad_ = false;
  donePending_ = false;
  result_ = false;
  finishing_ = false;
  unschedule(kDoneKey);  // a layer about to finish waits afresh instead
  startSeconds_ = currentSeconds();
  AdsManager::getInstance()->setDelegate(this);
  if (!isRunning()) return;
  startChecking();
  // Without an ad request the layer stays until maxTime_, unless an ad event reaches it first.
  if (!showAds) return;
  adType_ = ADS_TYPE_INTERSTITIAL;
  scheduleOnce(
      [this](float) {
        startChecking();
        showAd();
      },
      kShowDelay, kShowKey);
}

void AdLoadingLayerBase::startChecking() {
  // Several paths call this, so the test keeps a running check from being scheduled again.
  if (!isScheduled(kCheckKey)) schedule([this](float dt) { _timeCheckSchedule(dt); }, kCheckKey);
}

void AdLoadingLayerBase::showAd() {
  // A refusal means no ad is ready; onAdsLoaded then tries once more.
  if (!AdsManager::getInstance()->showAds(adType_)) waitingForLoad_ = true;
}

void AdLoadingLayerBase::_timeCheckSchedule(float) {
  long long elapsed = currentSeconds() - startSeconds_;
  // With the defaults of 0 and 5 and a start at second 100, a result seen at 102 ends the wait at
  // once, while no result ends it at 105.
  if (elapsed >= minTime_ && result_) {
    _adLoadInTime();
  } else if (elapsed >= maxTime_) {
    _adLoadTimeOut();
  }
}

void AdLoadingLayerBase::_adLoadInTime() {
  // The ad still covers the screen, so the finish is only noted and onAdsCollapsed carries it out.
  if (expanded_) {
    donePending_ = true;
  } else {
    _taskDone();
  }
}

// A give-up ends the same way as an ad in time: at once, or when the ad on screen closes.
void AdLoadingLayerBase::_adLoadTimeOut() { _adLoadInTime(); }

void AdLoadingLayerBase::_taskDone() {
  unschedule(kCheckKey);
  if (finishing_) return;
  finishing_ = true;
  // Deferring keeps the removal out of the ad event or check that led here, and lets startWaiting
  // still call it off by its key.
  scheduleOnce(
      [this](float) {
        RefPtr<AdLoadingLayerBase> keep(this);
        // Copied because the call-back may take the layer off stage, and onExit clears the static
        // while it would be running.
        std::function<void()> done = loadingDoneCallback;
        if (done) done();
        removeFromParent();
      },
      0.0f, kDoneKey);
}

void AdLoadingLayerBase::onAdsLoaded(ADS_TYPE type) {
  if (type != adType_ || !waitingForLoad_) return;
  waitingForLoad_ = false;
  showAd();
}

void AdLoadingLayerBase::onAdsLoadFailed(const std::string&, ADS_TYPE type) {
  // A failure counts as an answer too, so the layer leaves once the minimum time is over.
  if (type == adType_) result_ = true;
}

void AdLoadingLayerBase::onAdsExpanded(ADS_TYPE type) {
  if (type != adType_) return;
  result_ = true;
  expanded_ = true;
}

void AdLoadingLayerBase::onAdsCollapsed(ADS_TYPE type) {
  if (type != adType_) return;
  if (donePending_) {
    _taskDone();
    return;
  }
  expanded_ = false;
  // No finish was noted yet, so the times are checked right now instead of at the next frame.
  _timeCheckSchedule(0);
}
