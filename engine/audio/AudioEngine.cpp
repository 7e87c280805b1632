/*
 * Keeps the books for music and sound effects and hands the actual sounding to a replaceable
 * backend. A play resolves its path, takes the decoded data from a cache (opening the device on
 * first need) and starts a backend voice whose number is the id the caller receives. Ids map to
 * live plays only, so an ended, failed or stopped play is simply an id with no entry. Plays that
 * end by themselves are learnt by polling the backend, which most effect calls do before they read
 * or change the live plays. The cache is held to a byte budget by freeing idle effects, least
 * recently used first.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <utility>

#include "engine/audio/SilentBackend.h"
#include "engine/base/Log.h"

namespace whisk {

AudioEngine& AudioEngine::getInstance() {
  // Silent until the host installs its backend (setBackend), so the engine itself links no sound library.
  static AudioEngine instance(std::make_unique<SilentBackend>());
  return instance;
}

// Opens no device; that waits for the first play or preload, so a host can still swap the backend
// cheaply.
AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  WHISK_ASSERT(backend_ != nullptr, "AudioEngine needs a backend");
}

AudioEngine::~AudioEngine() { end(); }

// ---- set-up ------------------------------------------------------------------------------------------

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
  WHISK_ASSERT(backend != nullptr, "AudioEngine needs a backend");
  // Must run while the old backend is still in place: the loaded handles and sounding voices
  // belong to it and mean nothing to the new one. Volumes, resolver and observer survive the swap.
  end();
  backend_ = std::move(backend);
}

void AudioEngine::setPathResolver(AudioPathResolver resolver) { resolver_ = std::move(resolver); }

void AudioEngine::setObserver(AudioObserver observer) { observer_ = std::move(observer); }

void AudioEngine::setVoiceMatcher(AudioVoiceMatcher matcher) { voiceMatcher_ = std::move(matcher); }

// A paused line does not count, so effects started while speech is paused keep their full gain.
bool AudioEngine::aVoiceSounds() const {
  return std::any_of(effects_.begin(), effects_.end(),
                     [](const auto& entry) { return entry.second.voice && !entry.second.paused; });
}

void AudioEngine::setFrameClock(AudioFrameClock clock) {
  frameClock_ = std::move(clock);
  // The new clock may happen to report the number already held in frame_, which would let plays
  // recorded under the old clock pass as this frame's.
  playedThisFrame_.clear();
}

// Also clears a failed state, so the next play tries to open the device again instead of staying
// silent. Calling it twice is harmless, since the second call finds nothing loaded and the device
// closed.
void AudioEngine::end() {
  releaseAll();
  if (device_ == Device::open) backend_->closeDevice();
  device_ = Device::closed;
}

void AudioEngine::releaseAll() {
  playedThisFrame_.clear();
  // Voices stop before their data is freed. The observer is not told, because these stops are not
  // requests for a single sound.
  for (auto& [id, effect] : effects_) backend_->stopVoice(id);
  effects_.clear();
  for (auto& [path, cached] : effectCache_) backend_->freeEffect(cached.data);
  effectCache_.clear();
  effectCacheBytes_ = 0;
  if (music_ != MusicHandle::none) {
    backend_->stopMusic();
    backend_->freeMusic(music_);
  }
  music_ = MusicHandle::none;
  musicPath_.clear();
  musicState_ = MusicState::stopped;
}

bool AudioEngine::ensureDevice() {
  if (device_ == Device::open) return true;
  if (device_ == Device::failed) return false;  // said once; the game plays on silently
  std::string error;
  if (!backend_->openDevice(error)) {
    log("audio: no sound output, playing silently: %s", error.c_str());
    device_ = Device::failed;
    return false;
  }
  device_ = Device::open;
  // Volume changes made while the device was closed were only stored, so the backend gets the
  // current value here.
  backend_->setMusicVolume(musicVolume_);
  return true;
}

std::string AudioEngine::resolve(const std::string& path) const { return resolver_ ? resolver_(path) : path; }

void AudioEngine::notify(AudioEvent::Kind kind, const std::string& path, bool loop, unsigned id) {
  if (observer_) observer_(AudioEvent{kind, path, loop, id});
}

// ---- background music --------------------------------------------------------------------------------

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  // Reported before anything can fail, so the observer sees the request even when there is no
  // device or the file cannot be loaded.
  notify(AudioEvent::Kind::musicPlay, path, loop);
  if (music_ != MusicHandle::none) backend_->stopMusic();
  musicState_ = MusicState::stopped;
  if (!ensureDevice()) return;
  std::string resolved = resolve(path);
  std::string error;
  // Replaying the loaded track skips the load and just starts it again. The comparison uses the
  // resolved path, so a resolver that now answers differently for the same name causes a reload.
  if (music_ == MusicHandle::none || musicPath_ != resolved) {
    if (music_ != MusicHandle::none) backend_->freeMusic(music_);
    musicPath_ = resolved;
    music_ = backend_->loadMusic(resolved, error);
    if (music_ == MusicHandle::none) {
      musicPath_.clear();
      logOnce("audio: cannot load music '%s' (%s): %s", path.c_str(), resolved.c_str(), error.c_str());
      return;
    }
  }
  if (!backend_->playMusic(music_, loop, error)) {
    log("audio: cannot play music '%s': %s", path.c_str(), error.c_str());
    // The track stays loaded although the state is stopped, so another attempt at the same file
    // goes straight to playMusic.
    return;
  }
  musicState_ = MusicState::playing;
}

void AudioEngine::pauseBackgroundMusic() {
  if (musicState_ != MusicState::playing) return;
  backend_->pauseMusic();
  musicState_ = MusicState::paused;
  notify(AudioEvent::Kind::musicPause);
}

void AudioEngine::resumeBackgroundMusic() {
  if (musicState_ != MusicState::paused) return;
  backend_->resumeMusic();
  musicState_ = MusicState::playing;
  notify(AudioEvent::Kind::musicResume);
}

void AudioEngine::stopBackgroundMusic() {
  if (musicState_ == MusicState::stopped) return;
  backend_->stopMusic();
  musicState_ = MusicState::stopped;
  notify(AudioEvent::Kind::musicStop);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
  // The backend has the last word because a one-shot track ends on its own.
  return musicState_ == MusicState::playing && backend_->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (device_ == Device::open) backend_->setMusicVolume(musicVolume_);
}

// ---- effects -----------------------------------------------------------------------------------------

unsigned AudioEngine::nextId() {
  do {
    ++lastId_;
  } while (lastId_ == 0 || effects_.count(lastId_) != 0);  // skips 0 and live ids after a wrap-around
  return lastId_;
}

float AudioEngine::voiceVolume(float gain) const {
  // A gain above 1 can make up for a low effects volume but never exceeds full: 0.5 * 1.5 gives
  // 0.75, while 0.5 * 3 gives 1.5 and is cut to 1. A negative gain counts as 0.
  return std::clamp(effectsVolume_ * std::max(gain, 0.0f), 0.0f, 1.0f);
}

EffectHandle AudioEngine::cachedEffect(const std::string& path, const std::string& resolved) {
  auto found = effectCache_.find(resolved);
  if (found != effectCache_.end()) {
    found->second.lastPlay = ++useCounter_;
    return found->second.data;
  }
  if (!ensureDevice()) return EffectHandle::none;
  std::string error;
  EffectHandle data = backend_->loadEffect(resolved, error);
  if (data == EffectHandle::none) {
    logOnce("audio: cannot load effect '%s' (%s): %s", path.c_str(), resolved.c_str(), error.c_str());
    return EffectHandle::none;
  }
  std::size_t bytes = backend_->effectBytes(data);
  effectCache_.emplace(resolved, CachedEffect{data, bytes, ++useCounter_});
  effectCacheBytes_ += bytes;
  // The new effect has no entry in effects_ yet, so without being named here it would look idle
  // and could be freed just before its handle is returned.
  trimEffectCache(data);
  return data;
}

// Frees the effects played longest ago, none of whose plays sounds or is paused, until the cache is within
// its budget; `keep` (the effect about to be played) stays whatever its size.
void AudioEngine::trimEffectCache(EffectHandle keep) {
  // With a budget of 100 and effects of 60, 30 and a new 40, the total is 130. If the 60 is oldest
  // and idle it goes, leaving 70. If it is still sounding the 30 goes instead, leaving 100, which
  // is within budget.
  while (effectCacheBytes_ > effectCacheBudget_) {
    auto oldest = effectCache_.end();
    for (auto it = effectCache_.begin(); it != effectCache_.end(); ++it) {
      const CachedEffect& cached = it->second;
      // An effect of unknown size adds nothing to the total, so freeing it would not bring the
      // loop any nearer to its end.
      if (cached.data == keep || cached.bytes == 0) continue;
      if (oldest != effectCache_.end() && oldest->second.lastPlay <= cached.lastPlay) continue;
      bool sounding = std::any_of(effects_.begin(), effects_.end(),
                                  [&](const auto& play) { return play.second.data == cached.data; });
      if (!sounding) oldest = it;
    }
    if (oldest == effectCache_.end()) return;  // the rest is sounding: trimmed when it has ended
    backend_->freeEffect(oldest->second.data);
    effectCacheBytes_ -= oldest->second.bytes;
    effectCache_.erase(oldest);
  }
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
  update();
  std::string resolved = resolve(path);
  // The same file asked for twice in one frame sounds once, and the second caller shares the first
  // play's id; its own pitch, pan and gain are dropped. Loops are exempt, so each loop keeps an id
  // of its own to be stopped by.
  if (!loop && frameClock_) {
    std::uint64_t frame = frameClock_();
    if (frame != frame_) {
      frame_ = frame;
      playedThisFrame_.clear();
    }
    auto twin = playedThisFrame_.find(resolved);
    // If the first play was stopped or has ended within the frame, its id is dead and a fresh play
    // is started.
    if (twin != playedThisFrame_.end() && effects_.count(twin->second) != 0) {
      notify(AudioEvent::Kind::effectPlay, path, loop, twin->second);
      return twin->second;
    }
  }
  unsigned id = nextId();
  notify(AudioEvent::Kind::effectPlay, path, loop, id);
  EffectHandle data = cachedEffect(path, resolved);
  // The caller still gets a non-zero id; later calls with it find no entry and getEffectState
  // answers none.
  if (data == EffectHandle::none) return id;
  // update() above has forgotten the lines that ended, so this sees only words still being spoken.
  bool spoken = voiceMatcher_ && voiceMatcher_(path);
  // The lowered gain is what gets stored with the play, so later volume changes keep the
  // reduction, and it lasts for the whole play even if the speech ends first. Effects already
  // sounding when a line starts are left as they are.
  if (!spoken && aVoiceSounds()) gain *= kUnderVoiceGain;
  std::string error;
  VoiceSettings settings{voiceVolume(gain), pan, pitch};
  if (!backend_->playVoice(id, data, loop, settings, error)) {
    log("audio: cannot play effect '%s': %s", path.c_str(), error.c_str());
    return id;
  }
  // Recorded only once the backend has accepted the voice, so every entry stands for a play that
  // really started.
  effects_.emplace(id, Effect{data, gain, false, spoken});
  if (!loop && frameClock_) playedThisFrame_[resolved] = id;
  return id;
}

void AudioEngine::pauseEffect(unsigned id) {
  update();
  auto found = effects_.find(id);
  if (found == effects_.end() || found->second.paused) return;
  backend_->pauseVoice(id);
  found->second.paused = true;
}

void AudioEngine::resumeEffect(unsigned id) {
  update();
  auto found = effects_.find(id);
  if (found == effects_.end() || !found->second.paused) return;
  backend_->resumeVoice(id);
  found->second.paused = false;
  found->second.heldByPauseAll = false;
}

void AudioEngine::stopEffect(unsigned id) {
  // Reported for any id this engine handed out, sounding or not, so the log follows the game's requests.
  if (id != 0 && id <= lastId_) notify(AudioEvent::Kind::effectStop, {}, false, id);
  auto found = effects_.find(id);
  if (found == effects_.end()) return;
  backend_->stopVoice(id);
  effects_.erase(found);
}

void AudioEngine::pauseSoundingEffects(bool heldByPauseAll) {
  update();
  for (auto& [id, effect] : effects_) {
    // Skipping plays that are already paused keeps their mark. An effect paused by pauseEffect
    // before pauseAll stays unmarked, and so stays paused through resumeAll.
    if (effect.paused) continue;
    backend_->pauseVoice(id);
    effect.paused = true;
    effect.heldByPauseAll = heldByPauseAll;
  }
}

void AudioEngine::resumePausedEffects(bool onlyHeldByPauseAll) {
  update();
  for (auto& [id, effect] : effects_) {
    // resumeAllEffects passes false and wakes every paused play, including those held by pauseAll.
    if (!effect.paused || (onlyHeldByPauseAll && !effect.heldByPauseAll)) continue;
    backend_->resumeVoice(id);
    effect.paused = effect.heldByPauseAll = false;
  }
}

void AudioEngine::pauseAllEffects() { pauseSoundingEffects(false); }

void AudioEngine::resumeAllEffects() { resumePausedEffects(false); }

void AudioEngine::stopAllEffects() {
  // One event covers the whole batch rather than one per play. The decoded data stays cached, so
  // the effects can start again without loading.
  notify(AudioEvent::Kind::effectStop);
  for (auto& [id, effect] : effects_) backend_->stopVoice(id);
  effects_.clear();
}

AudioEngine::EffectState AudioEngine::getEffectState(unsigned id) {
  update();
  auto found = effects_.find(id);
  if (found == effects_.end()) return EffectState::none;
  return found->second.paused ? EffectState::paused : EffectState::playing;
}

void AudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  // Drops the plays that have ended, so the new volume goes only to voices still held; paused ones
  // get it too and resume at the right level.
  update();
  for (auto& [id, effect] : effects_) backend_->setVoiceVolume(id, voiceVolume(effect.gain));
}

bool AudioEngine::preloadEffect(const std::string& path) {
  // Counts as a use for the cache order and may push older idle effects out, so preloading more
  // than the budget holds undoes earlier preloads.
  return cachedEffect(path, resolve(path)) != EffectHandle::none;
}

void AudioEngine::unloadEffect(const std::string& path) {
  std::string resolved = resolve(path);
  auto cached = effectCache_.find(resolved);
  if (cached == effectCache_.end()) return;
  // Plays are matched by data handle, whichever path started them, and removed before the data is
  // freed so that no entry is left pointing at a dead handle.
  for (auto it = effects_.begin(); it != effects_.end();) {
    if (it->second.data == cached->second.data) {
      backend_->stopVoice(it->first);
      it = effects_.erase(it);
    } else {
      ++it;
    }
  }
  backend_->freeEffect(cached->second.data);
  effectCacheBytes_ -= cached->second.bytes;
  effectCache_.erase(cached);
}

// ---- whole app ---------------------------------------------------------------------------------------

void AudioEngine::pauseAll() {
  pauseBackgroundMusic();
  // The mark set here is what lets resumeAll tell these plays from ones the game had paused
  // itself.
  pauseSoundingEffects(true);
}

void AudioEngine::resumeAll() {
  resumeBackgroundMusic();
  resumePausedEffects(true);
}

void AudioEngine::update() {
  if (device_ != Device::open) return;
  // The backend appends to the list, so leftovers from the last call would be handled again.
  finished_.clear();
  backend_->collectFinishedVoices(finished_);
  // Erasing by key does nothing for an id that is already gone, so a voice reported after its
  // entry was removed is harmless.
  for (VoiceId voice : finished_) effects_.erase(voice);
  // Effects that were sounding when the cache went over its budget can go once they have ended.
  if (!finished_.empty() && effectCacheBytes_ > effectCacheBudget_) trimEffectCache(EffectHandle::none);
}

}  // namespace whisk
