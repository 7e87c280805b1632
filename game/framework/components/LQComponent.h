// LQComponent: the base of every gesture and behaviour component of the step framework.
//
// A component is attached to a node of a screen (its owner), owns its own input listener (made by
// createLis(), registered against an empty "anchor" child of the owner so that it follows the owner in
// the scene graph and dies with it), and reports what happened through named events to the
// OperateListner records screens add. It can carry sub-components, which are attached to the same owner.
// Its running flag follows the owner's scene (true from the end of the entry transition to the start of
// the exit); timers scheduled on it wait, paused, while it is false. It plays the sound of the editor
// "Audio" component found below its owner.
// Depends on: engine scene, events, director (scheduler), audio and the studio AudioComponent.
// Does not: handle raw touches for screens, or keep listeners across a detach (removal drops them).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Component.h"
#include "game/framework/components/ComponentEvents.h"
#include "game/framework/components/DynAny.h"
#include "game/framework/components/DynObject.h"
#include "game/framework/components/OperateListner.h"

namespace whisk {
class EventDispatcher;
class EventListener;
class Node;
class Scheduler;
namespace studio {
class AudioComponent;
}
}  // namespace whisk

class LQComponent : public whisk::Component, public DynObject {
  DYN_DECLARE_CLASS(LQComponent)

 public:
  LQComponent();
  ~LQComponent() override;
  bool init() override;

  // --- attachment (called by the owner) -----------------------------------------------------------
  void onAdd() override;
  void onRemove() override;
  // Copies the flag to the input listener and every sub-component.
  void setEnabled(bool enabled) override;

  // --- running state ------------------------------------------------------------------------------
  virtual void onResume();
  virtual void onPause();
  bool isRunning() const { return running_; }

  // --- input --------------------------------------------------------------------------------------
  // Registers the input listener with a fixed priority instead of the scene-graph priority.
  virtual void setTouchPorit(int priority);
  void setDispatche(whisk::EventDispatcher* dispatcher);
  whisk::EventListener* getListener() const { return inputListener_.get(); }

  // --- event listeners ----------------------------------------------------------------------------
  virtual void addListners(const std::string& name, OperateListner::CallBack callBack);
  virtual void addListners(OperateListner* listener);
  virtual void removeListner(OperateListner* listener, bool all = false);
  virtual void removeListner(const std::string& name, bool all = false);
  // Calls, in the order they were added, every enabled listener of that name; see deliver().
  virtual void dispatcherEvent(const std::string& name);
  virtual void dispatcherEventWithData(const std::string& name, const DynAny& data);
  size_t getListenerCount() const { return listeners_ ? listeners_->size() : 0; }

  // --- sub-components -----------------------------------------------------------------------------
  // Accepts LQComponent kinds with a name not yet present; attaches them to the owner, if any.
  void addComponent(whisk::Component* component);
  LQComponent* getComponent(const std::string& name) const;

  // --- sound --------------------------------------------------------------------------------------
  void playSound();
  void pauseSound();
  void stopSound();
  void changeSound(const std::string& file);
  whisk::studio::AudioComponent* getAudio() const { return audio_.get(); }
  bool isSoundPlaying() const { return soundPlaying_; }

  // --- timers on the component itself -------------------------------------------------------------
  using Selector = std::function<void(float)>;
  // First call after `delay`, then every `interval`, `repeat` more times; keyed by `selector`.
  void schedule(const std::string& selector, Selector callback, float interval, unsigned repeat, float delay);
  void schedule(const std::string& selector, Selector callback, float interval);
  void scheduleOnce(const std::string& selector, Selector callback, float delay);
  void unSchedule(const std::string& selector);
  bool isSchedule(const std::string& selector) const;

 protected:
  // The input listener this kind needs, not yet registered; null for kinds without input.
  virtual whisk::EventListener* createLis();
  whisk::Node* getAnchorNode() const { return anchor_.get(); }
  whisk::Scheduler* getComponentScheduler() const { return scheduler_.get(); }

 private:
  void registerListener();
  void unregisterListener();
  void deliver(const std::string& name, const DynAny* data);

  // input
  whisk::RefPtr<whisk::EventListener> inputListener_;
  whisk::RefPtr<whisk::EventDispatcher> dispatcher_;
  int fixedPriority_ = 0;  // 0: scene-graph priority on the anchor node

  // services and tree
  whisk::RefPtr<whisk::Scheduler> scheduler_;
  whisk::RefPtr<whisk::Node> anchor_;

  // sub-components and listeners, made on first use
  std::unique_ptr<std::map<std::string, whisk::RefPtr<LQComponent>>> components_;
  std::unique_ptr<std::vector<whisk::RefPtr<OperateListner>>> listeners_;

  bool running_ = false;

  // sound
  whisk::RefPtr<whisk::studio::AudioComponent> audio_;
  bool soundPlaying_ = false;
  int soundId_ = -1;
};
