// Scheduler: per-frame updates and timers, keyed by an opaque target (usually a node).
//
// Updates run every frame in priority order (lower first; equal priorities in the order scheduled).
// Timers have an interval (0 = every frame), a repeat count (the number of calls after the first) and a
// delay before the first call. Targets can be paused and resumed as a whole. Time scale multiplies dt.
// Call-backs may schedule or unschedule anything, themselves included, during a tick: removals take
// effect at once (a removed entry is never called again), additions start with the next tick.
// Not thread-safe, except performFunctionInMainThread, which other threads use to hand work over.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace whisk {

class Scheduler : public Ref {
 public:
  static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max() - 1;
  // The priority the action manager updates at: before every node.
  static constexpr int PRIORITY_SYSTEM = std::numeric_limits<int>::min();

  using Callback = std::function<void(float)>;

  Scheduler();
  ~Scheduler() override;

  // Advances every update and timer by dt × time scale.
  void update(float dt);
  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  // One update per target; scheduling again replaces the call-back and priority.
  void scheduleUpdate(const void* target, int priority, bool paused, Callback callback);
  void unscheduleUpdate(const void* target);

  // A keyed timer; scheduling an existing key of the target replaces it.
  void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                const std::string& key);
  void schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
  }
  void unschedule(const std::string& key, const void* target);
  bool isScheduled(const std::string& key, const void* target) const;
  void unscheduleAllForTarget(const void* target);
  void unscheduleAll();

  // Paused targets keep their entries but are not called.
  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Thread-safe: runs `function` on the UI thread at the start of the next update.
  void performFunctionInMainThread(std::function<void()> function);

  size_t timerCount() const;

 private:
  struct Entry;
  struct TargetState;

  TargetState& stateFor(const void* target, bool paused);
  void removeEntry(Entry* entry, bool compactNow = true);
  void runTimer(Entry& entry, double dt);
  void compact();
  void runMainThreadFunctions();

  float timeScale_ = 1.0f;
  bool ticking_ = false;
  bool needsCompaction_ = false;
  // Entries live in one list in insertion order; updates are kept sorted by priority separately.
  std::vector<std::unique_ptr<Entry>> updates_;
  std::vector<std::unique_ptr<Entry>> timers_;
  std::vector<std::unique_ptr<Entry>> pending_;
  std::unordered_map<const void*, TargetState> targets_;

  std::mutex mainThreadMutex_;
  std::vector<std::function<void()>> mainThreadFunctions_;
};

}  // namespace whisk
