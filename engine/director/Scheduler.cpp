/*
 * Calls per-frame updates in priority order, then timers, for targets known by address alone.
 * Entries are owned by updates_, timers_ or, when added during a tick, pending_; each target's
 * state points at its live entries and holds the pause flag they share. Removal during a tick
 * marks an entry and detaches it from its state, and compact() destroys it later, so a call-back
 * may unschedule anything, itself included. Functions queued under the mutex run at the start of
 * update.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace whisk {
namespace {
// Frame times are sums of floats: a timer due "now" must not slip a frame for a rounding error.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

// Does not own its entries. Entries point back at it, so the container behind targets_ must keep
// its elements at fixed addresses while others are added.
struct Scheduler::TargetState {
  bool paused = false;
  Entry* update = nullptr;
  std::vector<Entry*> timers;
  bool empty() const { return update == nullptr && timers.empty(); }
};

// Serves both kinds of work, told apart by isUpdate. Once removed is set, state may point at an
// erased TargetState and must not be followed.
struct Scheduler::Entry {
  const void* target = nullptr;
  TargetState* state = nullptr;
  Callback callback;
  bool removed = false;
  // updates
  int priority = 0;
  // timers
  std::string key;
  double interval = 0;
  double delay = 0;
  double elapsed = 0;
  // Runs after the first one: a repeat of 2 means three calls.
  unsigned repeat = 0;
  unsigned timesExecuted = 0;
  bool useDelay = false;
  bool isUpdate = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

Scheduler::TargetState& Scheduler::stateFor(const void* target, bool paused) {
  auto [it, inserted] = targets_.try_emplace(target);
  // The caller's pause flag counts for a new target only; a known one keeps the flag it has.
  if (inserted) it->second.paused = paused;
  return it->second;
}

// --- updates ---------------------------------------------------------------------------------------

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback callback) {
  TargetState& state = stateFor(target, paused);
  // The replaced entry is compacted away only once the new one is in: compacting now would erase the
  // target's state, emptied for a moment, from under `state`.
  if (state.update) removeEntry(state.update, false);
  auto entry = std::make_unique<Entry>();
  entry->target = target;
  entry->state = &state;
  entry->callback = std::move(callback);
  entry->priority = priority;
  entry->isUpdate = true;
  state.update = entry.get();
  // Inserting into updates_ now would shift the entries under update's running index. The state
  // already points at the new entry, so it can be unscheduled before it is merged.
  if (ticking_) {
    pending_.push_back(std::move(entry));
    return;
  }
  // upper_bound places the entry behind those of equal priority, so equals run in the order they
  // were added: a new 0 among 0, 0, 5 goes third.
  auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                             [](int p, const std::unique_ptr<Entry>& e) { return p < e->priority; });
  updates_.insert(at, std::move(entry));
  if (needsCompaction_) compact();
}

void Scheduler::unscheduleUpdate(const void* target) {
  auto it = targets_.find(target);
  if (it != targets_.end() && it->second.update) removeEntry(it->second.update);
}

// --- timers ----------------------------------------------------------------------------------------

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
  // Calling an empty std::function throws, so it is refused here rather than in the middle of a
  // tick.
  if (!callback) {
    log("Scheduler::schedule: the call-back for '%s' is empty", key.c_str());
    return;
  }
  TargetState& state = stateFor(target, paused);
  // One timer per key and target: scheduling again replaces the old one and starts its time and
  // count afresh. The loop must stop after the removal, which changes the list it walks.
  for (Entry* existing : state.timers) {
    if (existing->key == key) {
      removeEntry(existing, false);  // compacted below, once the target's state is not empty (as above)
      break;
    }
  }
  auto entry = std::make_unique<Entry>();
  entry->target = target;
  entry->state = &state;
  entry->callback = std::move(callback);
  entry->key = key;
  entry->interval = std::max(0.0f, interval);
  entry->delay = std::max(0.0f, delay);
  // Without a delay the first call comes after one full interval, or on the next tick when the
  // interval is 0.
  entry->useDelay = delay > 0;
  entry->repeat = repeat;
  state.timers.push_back(entry.get());
  (ticking_ ? pending_ : timers_).push_back(std::move(entry));
  if (!ticking_ && needsCompaction_) compact();
}

void Scheduler::unschedule(const std::string& key, const void* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  for (Entry* entry : it->second.timers) {
    if (entry->key == key) {
      // Return at once: the removal changes the list being walked, and compaction may erase the
      // whole state.
      removeEntry(entry);
      return;
    }
  }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  auto it = targets_.find(target);
  if (it == targets_.end()) return false;
  return std::any_of(it->second.timers.begin(), it->second.timers.end(),
                     [&](const Entry* entry) { return entry->key == key; });
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  // Compaction may erase the target's state, so collect first and compact once at the end.
  std::vector<Entry*> entries = it->second.timers;
  if (it->second.update) entries.push_back(it->second.update);
  for (Entry* entry : entries) removeEntry(entry, false);
  // Unlike the removal of single entries, this forgets the pause flag too.
  targets_.erase(target);
  if (!ticking_ && needsCompaction_) compact();
}

void Scheduler::unscheduleAll() {
  // The keys are copied because each call below erases from targets_.
  std::vector<const void*> all;
  for (auto& [target, state] : targets_) all.push_back(target);
  for (const void* target : all) unscheduleAllForTarget(target);
}

// Marks and detaches but does not free during a tick, since the entry's own call-back may be the
// code now running. A second removal does nothing.
void Scheduler::removeEntry(Entry* entry, bool compactNow) {
  if (entry->removed) return;
  entry->removed = true;
  TargetState* state = entry->state;
  if (entry->isUpdate) {
    state->update = nullptr;
  } else {
    state->timers.erase(std::find(state->timers.begin(), state->timers.end(), entry));
  }
  // The state's pause flag is kept: a paused node that schedules again stays paused.
  needsCompaction_ = true;
  if (compactNow && !ticking_) compact();
}

size_t Scheduler::timerCount() const {
  size_t count = 0;
  // Counts through the states, so entries still pending are included and removed ones awaiting
  // compaction are not.
  for (const auto& [target, state] : targets_) count += state.timers.size() + (state.update ? 1 : 0);
  return count;
}

// --- pausing ---------------------------------------------------------------------------------------

void Scheduler::pauseTarget(const void* target) { targets_[target].paused = true; }

void Scheduler::resumeTarget(const void* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  it->second.paused = false;
  // A state kept just for its pause flag has no further use once resumed.
  if (it->second.empty()) targets_.erase(it);
}

bool Scheduler::isTargetPaused(const void* target) const {
  auto it = targets_.find(target);
  return it != targets_.end() && it->second.paused;
}

// --- ticking ---------------------------------------------------------------------------------------

void Scheduler::update(float frameDt) {
  // Runs before ticking_ is set, so work these functions schedule enters the lists directly and
  // takes part in this very tick.
  runMainThreadFunctions();
  const float dt = frameDt * timeScale_;
  ticking_ = true;
  for (size_t i = 0; i < updates_.size(); ++i) {
    Entry& entry = *updates_[i];
    // removed must be tested first, because a removed entry's state may already be erased.
    if (!entry.removed && !entry.state->paused) entry.callback(dt);
  }
  for (size_t i = 0; i < timers_.size(); ++i) {
    Entry& entry = *timers_[i];
    if (!entry.removed && !entry.state->paused) runTimer(entry, dt);
  }
  ticking_ = false;

  // Entries added during the tick join the lists here, so their first call and their first elapsed
  // time come with the next update.
  for (auto& entry : pending_) {
    if (entry->removed) continue;
    if (entry->isUpdate) {
      int priority = entry->priority;
      auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                 [](int p, const std::unique_ptr<Entry>& e) { return p < e->priority; });
      updates_.insert(at, std::move(entry));
    } else {
      timers_.push_back(std::move(entry));
    }
  }
  // Removed pending entries are destroyed with the rest by compact().
  for (auto& entry : pending_) {
    if (entry) timers_.push_back(std::move(entry));
  }
  pending_.clear();
  if (needsCompaction_) compact();
}

void Scheduler::runTimer(Entry& entry, double dt) {
  // Returns true when the entry is finished or was unscheduled by its own call-back; the caller
  // must then stop firing it.
  auto fire = [&](double value) {
    ++entry.timesExecuted;
    entry.callback(static_cast<float>(value));
    if (!entry.removed && entry.repeat != REPEAT_FOREVER && entry.timesExecuted > entry.repeat) {
      removeEntry(&entry);
    }
    return entry.removed;
  };

  entry.elapsed += dt;
  if (entry.useDelay) {
    if (entry.elapsed + kTimeTolerance < entry.delay) return;
    // The time beyond the delay counts toward the first interval. With a delay of 0.5, an interval
    // of 0.2 and a dt of 0.75, the timer fires with 0.5, then with 0.2, and keeps 0.05.
    entry.elapsed -= entry.delay;
    entry.useDelay = false;
    if (fire(entry.delay) || entry.interval <= 0) {
      entry.elapsed = 0;
      return;
    }
  }
  // An interval of 0 means once per tick, with the tick's own dt.
  if (entry.interval <= 0) {
    entry.elapsed = 0;
    fire(dt);
    return;
  }
  // A long frame is caught up call by call: an interval of 0.1 and a dt of 0.35 give three calls
  // and leave 0.05.
  while (entry.elapsed + kTimeTolerance >= entry.interval) {
    entry.elapsed -= entry.interval;
    if (fire(entry.interval)) return;
  }
}

void Scheduler::compact() {
  // Cleared first, so removals made while the graveyard is emptied can ask for compaction anew.
  needsCompaction_ = false;
  // Destroying a call-back can release objects whose destructors unschedule more entries, so the
  // removed entries leave the lists first and are destroyed only when the lists are consistent again.
  std::vector<std::unique_ptr<Entry>> graveyard;
  auto sweep = [&](std::vector<std::unique_ptr<Entry>>& list) {
    // The stable form keeps the survivors in order, which the priority search in updates_ depends
    // on.
    auto keep = std::stable_partition(list.begin(), list.end(),
                                      [](const std::unique_ptr<Entry>& e) { return !e->removed; });
    for (auto it = keep; it != list.end(); ++it) graveyard.push_back(std::move(*it));
    list.erase(keep, list.end());
  };
  sweep(updates_);
  sweep(timers_);
  for (auto it = targets_.begin(); it != targets_.end();) {
    // An empty state stays while paused, so that work scheduled later for that target starts
    // paused.
    it = (it->second.empty() && !it->second.paused) ? targets_.erase(it) : std::next(it);
  }
  graveyard.clear();
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
  std::lock_guard<std::mutex> lock(mainThreadMutex_);
  mainThreadFunctions_.push_back(std::move(function));
}

void Scheduler::runMainThreadFunctions() {
  std::vector<std::function<void()>> functions;
  {
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    // Swapped out so the functions run without the lock; one that queues another would otherwise
    // deadlock. What they queue waits for the next update.
    functions.swap(mainThreadFunctions_);
  }
  for (auto& function : functions) function();
}

}  // namespace whisk
