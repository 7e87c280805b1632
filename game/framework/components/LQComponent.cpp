/*
 * Ties a component to its node through a private child node, the anchor, whose enter and exit
 * hooks drive the running flag and hold or release the timers. Attachment finds the sound, adds
 * the anchor, registers the input listener and then attaches the sub-components; removal also
 * drops the event listeners and the timers. Named events all pass through deliver(), which walks a
 * retained copy of the listener list. init() has to run before attachment, because it makes the
 * anchor that onAdd() and onRemove() use.
 */
#include "game/framework/components/LQComponent.h"

#include <algorithm>
#include <array>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/studio/AudioComponent.h"

DYN_IMPLEMENT_CLASS(LQComponent)

LQComponent::LQComponent()
    : dispatcher_(whisk::Director::getInstance()->getEventDispatcher()),
      scheduler_(whisk::Director::getInstance()->getScheduler()) {}

LQComponent::~LQComponent() {
  // The dispatcher and the scheduler are shared services that outlive this object, so the input
  // listener and the timers made on it are withdrawn before the members go.
  unregisterListener();
  scheduler_->unscheduleAllForTarget(this);
  if (anchor_) {
    // The anchor may outlive us in someone else's hands; its hooks must not call back into a dead object.
    anchor_->setOnEnterTransitionDidFinishCallback(nullptr);
    anchor_->setOnExitTransitionDidStartCallback(nullptr);
  }
}

bool LQComponent::init() {
  setName(getClassInfo().className);
  anchor_ = whisk::Node::create();
  // Both hooks hold a plain this, which is why the destructor clears them. The calls are virtual,
  // so a subclass's onResume() or onPause() runs from here.
  anchor_->setOnEnterTransitionDidFinishCallback([this] { onResume(); });
  anchor_->setOnExitTransitionDidStartCallback([this] { onPause(); });
  return true;
}

// --- attachment ----------------------------------------------------------------------------------

void LQComponent::onAdd() {
  whisk::Node* owner = getOwner();
  audio_ = nullptr;
  // The search ends at the first child that yields an "Audio" node, even if that node has no
  // AudioComponent. audio_ is then null and the sound methods do nothing. It was cleared above so
  // that a new owner without sound does not inherit the old owner's.
  for (whisk::Node* child : owner->getChildren()) {
    if (whisk::Node* audioNode = child->seekByName("Audio")) {
      audio_ = dynamic_cast<whisk::studio::AudioComponent*>(audioNode->getComponent("Audio"));
      break;
    }
  }
  // Adding the anchor to a running owner calls onResume at once when the scene is past its transition.
  if (!anchor_->getParent()) owner->addChild(anchor_.get());
  // A listener made on an earlier attachment is kept. A kind whose createLis() returns null is
  // simply asked again next time.
  if (!inputListener_) {
    inputListener_ = createLis();
    if (inputListener_) {
      inputListener_->setEnabled(isEnabled());
      registerListener();
    }
  }
  if (components_) {
    for (auto& [name, component] : *components_) {
      // A sub-component that already has an owner is left where it is; onRemove() makes the
      // matching check.
      if (!component->getOwner()) owner->addComponent(component.get());
    }
  }
}

void LQComponent::onRemove() {
  whisk::Node* owner = getOwner();
  listeners_.reset();
  stopSound();
  // A detached component has no owner to work on: its timers go with it.
  scheduler_->unscheduleAllForTarget(this);
  // Cleared directly, without going through the virtual onPause(): there are no timers left to
  // pause.
  running_ = false;
  // The pause is keyed by the anchor, the node a scene-graph listener was registered against, not
  // by the owner.
  dispatcher_->pauseEventListenersForTarget(anchor_.get());
  if (anchor_->getParent()) anchor_->getParent()->removeChild(anchor_.get());
  if (components_) {
    for (auto& [name, component] : *components_) {
      // Only the attachment ends. The entry stays in components_, so the next onAdd() attaches the
      // sub-component again.
      if (component->getOwner() == owner) owner->removeComponent(component.get());
    }
  }
}

void LQComponent::setEnabled(bool enabled) {
  Component::setEnabled(enabled);
  if (inputListener_) inputListener_->setEnabled(enabled);
  if (components_) {
    // Overwrites each sub-component's own flag: one that was switched off separately comes back on
    // when this component is enabled.
    for (auto& [name, component] : *components_) component->setEnabled(enabled);
  }
}

// --- running state -------------------------------------------------------------------------------

void LQComponent::onResume() {
  // schedule() reads this flag to decide whether a new timer starts paused, so it has to change
  // together with the scheduler's state.
  running_ = true;
  scheduler_->resumeTarget(this);
}

void LQComponent::onPause() {
  running_ = false;
  scheduler_->pauseTarget(this);
}

// --- input ---------------------------------------------------------------------------------------

whisk::EventListener* LQComponent::createLis() { return nullptr; }

void LQComponent::registerListener() {
  if (fixedPriority_ != 0) {
    dispatcher_->addEventListenerWithFixedPriority(inputListener_.get(), fixedPriority_);
  } else {
    dispatcher_->addEventListenerWithSceneGraphPriority(inputListener_.get(), anchor_.get());
  }
}

void LQComponent::unregisterListener() {
  // Does nothing without a listener or with one that is not registered, so callers need not check
  // first.
  if (inputListener_ && inputListener_->isRegistered()) dispatcher_->removeEventListener(inputListener_.get());
}

void LQComponent::setTouchPorit(int priority) {
  if (priority == 0) {
    whisk::log("LQComponent::setTouchPorit: priority 0 is the scene graph's; '%s' keeps its priority",
               getName().c_str());
    return;
  }
  fixedPriority_ = priority;
  if (!inputListener_ || !getOwner()) return;  // onAdd registers it with this priority
  unregisterListener();
  // A listener cannot be registered twice: make a fresh one with the same call-backs.
  inputListener_ = createLis();
  inputListener_->setEnabled(isEnabled());
  registerListener();
}

void LQComponent::setDispatche(whisk::EventDispatcher* dispatcher) {
  if (!dispatcher || dispatcher == dispatcher_.get()) return;
  // Read before the removal, which clears the registration. The removal in turn has to reach the
  // old dispatcher, so dispatcher_ changes only after it.
  bool wasRegistered = inputListener_ && inputListener_->isRegistered();
  unregisterListener();
  dispatcher_ = dispatcher;
  if (wasRegistered) {
    inputListener_ = createLis();
    inputListener_->setEnabled(isEnabled());
    registerListener();
  }
}

// --- event listeners -----------------------------------------------------------------------------

void LQComponent::addListners(const std::string& name, OperateListner::CallBack callBack) {
  OperateListner* listener = OperateListner::create();
  listener->setKey(name);
  listener->setCallBack(std::move(callBack));
  // Goes through the virtual overload, so a subclass that overrides that one sees both ways of
  // adding.
  addListners(listener);
}

void LQComponent::addListners(OperateListner* listener) {
  if (!listener) return;
  if (!listeners_) listeners_ = std::make_unique<std::vector<whisk::RefPtr<OperateListner>>>();
  // Duplicates are not filtered: a record added twice is called twice per event, and removing it
  // with all false takes out only the first entry.
  listeners_->emplace_back(listener);
}

void LQComponent::removeListner(OperateListner* listener, bool all) {
  if (!listeners_) return;
  auto& list = *listeners_;
  if (all) {
    std::erase_if(list, [listener](const whisk::RefPtr<OperateListner>& l) { return l.get() == listener; });
  } else {
    auto it = std::find_if(list.begin(), list.end(), [listener](const auto& l) { return l.get() == listener; });
    if (it != list.end()) list.erase(it);
  }
  // An empty list is never kept after a removal, so a null listeners_ stands for "no listeners",
  // which deliver() tests for.
  if (list.empty()) listeners_.reset();
}

void LQComponent::removeListner(const std::string& name, bool all) {
  if (!listeners_) return;
  auto& list = *listeners_;
  if (all) {
    std::erase_if(list, [&name](const whisk::RefPtr<OperateListner>& l) { return l->getKey() == name; });
  } else {
    auto it = std::find_if(list.begin(), list.end(), [&name](const auto& l) { return l->getKey() == name; });
    if (it != list.end()) list.erase(it);
  }
  if (list.empty()) listeners_.reset();
}

void LQComponent::dispatcherEvent(const std::string& name) { deliver(name, nullptr); }

void LQComponent::dispatcherEventWithData(const std::string& name, const DynAny& data) { deliver(name, &data); }

// Takes a copy of the list, then calls the matching records in order. A listener added by a
// call-back waits for the next event; one removed by a call-back is still called in this round if
// it is enabled, because the copy holds it.
void LQComponent::deliver(const std::string& name, const DynAny* data) {
  if (!isEnabled() || !listeners_) return;
  // Call-backs may remove this component from its node, or drop listeners: keep everything alive.
  whisk::RefPtr<LQComponent> self(this);
  // The walk goes over a snapshot; lists are short, so it usually lives on the stack (no allocation).
  constexpr size_t kInline = 8;
  std::array<OperateListner*, kInline> inlineSnapshot;
  std::vector<OperateListner*> heapSnapshot;
  const size_t count = listeners_->size();
  OperateListner** snapshot = inlineSnapshot.data();
  // Eight listeners still fit the array; with nine the vector is sized to 9 and used instead.
  if (count > kInline) {
    heapSnapshot.resize(count);
    snapshot = heapSnapshot.data();
  }
  for (size_t i = 0; i < count; ++i) {
    snapshot[i] = (*listeners_)[i].get();
    // The copy holds plain pointers, so each record is retained by hand; the last loop gives back
    // exactly these references.
    snapshot[i]->retain();
  }
  for (size_t i = 0; i < count; ++i) {
    OperateListner* listener = snapshot[i];
    // Checked when the record's turn comes, not when the copy is made: a call-back that disables a
    // later record stops it within the same event.
    if (!listener->getEnable() || listener->getKey() != name) continue;
    if (data) listener->setData(*data);
    if (const OperateListner::CallBack& callBack = listener->getCallBack()) callBack(this, listener);
  }
  for (size_t i = 0; i < count; ++i) snapshot[i]->release();
}

// --- sub-components ------------------------------------------------------------------------------

void LQComponent::addComponent(whisk::Component* component) {
  auto* lq = dynamic_cast<LQComponent*>(component);
  if (!lq) return;
  if (!components_) components_ = std::make_unique<std::map<std::string, whisk::RefPtr<LQComponent>>>();
  // The first holder of a name wins and the newcomer is neither stored nor attached. init() names
  // a component after its class, so two of the same class clash unless one is renamed before this
  // call.
  if (components_->count(lq->getName())) return;
  components_->emplace(lq->getName(), lq);
  if (getOwner() && !lq->getOwner()) getOwner()->addComponent(lq);
}

LQComponent* LQComponent::getComponent(const std::string& name) const {
  if (!components_) return nullptr;
  auto it = components_->find(name);
  return it == components_->end() ? nullptr : it->second.get();
}

// --- sound ---------------------------------------------------------------------------------------

void LQComponent::playSound() {
  // soundPlaying_ is set only for looped sounds. A one-shot sound leaves it false, so each call
  // plays it again and pauseSound() ignores it.
  if (!audio_ || soundPlaying_) return;
  if (audio_->isLoop()) {
    soundPlaying_ = true;
    // An id other than -1 belongs to a loop that was paused: it continues instead of starting a
    // second effect.
    if (soundId_ != -1) {
      whisk::AudioEngine::getInstance().resumeEffect(static_cast<unsigned>(soundId_));
      return;
    }
  }
  soundId_ = static_cast<int>(audio_->playEffect());
}

void LQComponent::pauseSound() {
  // The id is kept, unlike in stopSound(), so that playSound() can resume the same effect.
  if (!audio_ || !soundPlaying_ || soundId_ == -1) return;
  soundPlaying_ = false;
  whisk::AudioEngine::getInstance().pauseEffect(static_cast<unsigned>(soundId_));
}

void LQComponent::stopSound() {
  if (!audio_) return;
  soundPlaying_ = false;
  if (soundId_ != -1) whisk::AudioEngine::getInstance().stopEffect(static_cast<unsigned>(soundId_));
  soundId_ = -1;
}

void LQComponent::changeSound(const std::string& file) {
  if (audio_) audio_->setFile(file);
}

// --- timers --------------------------------------------------------------------------------------

void LQComponent::schedule(const std::string& selector, Selector callback, float interval, unsigned repeat,
                           float delay) {
  scheduler_->schedule(std::move(callback), this, interval, repeat, delay, !running_, selector);
  // The target may have been known to the scheduler as running; a timer made while paused waits.
  if (!running_) scheduler_->pauseTarget(this);
}

void LQComponent::schedule(const std::string& selector, Selector callback, float interval) {
  schedule(selector, std::move(callback), interval, whisk::Scheduler::REPEAT_FOREVER, 0.0f);
}

void LQComponent::scheduleOnce(const std::string& selector, Selector callback, float delay) {
  // The repeat count excludes the first call, so 0 means a single call after the delay.
  schedule(selector, std::move(callback), 0.0f, 0, delay);
}

void LQComponent::unSchedule(const std::string& selector) { scheduler_->unschedule(selector, this); }

bool LQComponent::isSchedule(const std::string& selector) const { return scheduler_->isScheduled(selector, this); }
