/*
 * Plays effects, effect loops and background music through the audio engine, keeping the two
 * volumes and the current track's path itself. Effects get the stored sound volume each time one
 * starts, while a music volume change goes straight to the engine. Delayed effects wait in a queue
 * served by one scheduler timer, which plays the front entry and then arms itself for the next.
 * Volumes are read from the key-value store by initVolume() and reach it again only through
 * flushVolume().
 */
#include "game/app/SoundPlayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/storage/KeyValueStore.h"

using whisk::AudioEngine;

namespace {
const char* const kSoundKey = "game_sound";
const char* const kMusicKey = "game_music";
const char* const kTimerKey = "SoundPlayer::playSchedule";
}  // namespace

SoundPlayer::SoundPlayer() {
  // The spoken lines are what a child who cannot read follows: effects that start over one play under it.
  AudioEngine::getInstance().setVoiceMatcher(
      [](const std::string& path) { return path.find("Voice Over/") != std::string::npos; });
}

unsigned SoundPlayer::playEffect(const std::string& path) {
  AudioEngine& audio = AudioEngine::getInstance();
  audio.setEffectsVolume(soundVolume_);
  return audio.playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

unsigned SoundPlayer::playEffectLoop(const std::string& path) {
  AudioEngine& audio = AudioEngine::getInstance();
  audio.setEffectsVolume(soundVolume_);
  return audio.playEffect(path, true, 1.0f, 0.0f, 1.0f);
}

void SoundPlayer::playEffect(const std::string& path, float delay) {
  pendingEffects_.push_back({path, delay});
  // One timer serves the queue: a call made while it is pending waits for it, and is not lost.
  if (!whisk::Director::getInstance()->getScheduler()->isScheduled(kTimerKey, this)) armTimer(delay);
}

void SoundPlayer::armTimer(float delay) {
  whisk::Director::getInstance()->getScheduler()->schedule([this](float dt) { playSchedule(dt); }, this, 0.0f, 0,
                                                           delay, false, kTimerKey);
}

void SoundPlayer::playSchedule(float) {
  if (pendingEffects_.empty()) return;
  // Copied out first, because pop_front() destroys the entry that owns the string.
  std::string path = pendingEffects_.front().path;
  pendingEffects_.pop_front();
  playEffect(path);
  // The next delay starts counting now, not when its call was made. Two calls made together with
  // delays of 1 and 2 seconds play at about 1 and 3 seconds.
  if (!pendingEffects_.empty()) armTimer(pendingEffects_.front().delay);
}

void SoundPlayer::stopEffectLoop(int id) { AudioEngine::getInstance().stopEffect(static_cast<unsigned>(id)); }

void SoundPlayer::stopAllEffect() { AudioEngine::getInstance().stopAllEffects(); }

void SoundPlayer::playBackGroundMusic(const std::string& path) {
  if (path == currentMusic_) return;
  currentMusic_ = path;
  AudioEngine& audio = AudioEngine::getInstance();
  audio.stopBackgroundMusic();
  audio.setBackgroundMusicVolume(musicVolume_);
  audio.playBackgroundMusic(path, true);
}

void SoundPlayer::pauseBackGroundMusic() { AudioEngine::getInstance().pauseBackgroundMusic(); }
void SoundPlayer::resumeBackGroundMusic() { AudioEngine::getInstance().resumeBackgroundMusic(); }
void SoundPlayer::pauseForBackground() { AudioEngine::getInstance().pauseAll(); }
void SoundPlayer::resumeFromBackground() { AudioEngine::getInstance().resumeAll(); }
void SoundPlayer::stopBackGroundMusic() { AudioEngine::getInstance().stopBackgroundMusic(); }
void SoundPlayer::pauseMusic(int id) { AudioEngine::getInstance().pauseEffect(static_cast<unsigned>(id)); }
void SoundPlayer::resumMusic(int id) { AudioEngine::getInstance().resumeEffect(static_cast<unsigned>(id)); }

void SoundPlayer::setMusicV(float volume) {
  musicVolume_ = volume;
  AudioEngine::getInstance().setBackgroundMusicVolume(volume);
}

// Fills the fields only: the engine gets the music volume when a new track starts or setMusicV()
// is called. The fallbacks, 1.0 and 0.8, match the field initialisers in the header, so keep the
// two in step.
void SoundPlayer::initVolume() {
  whisk::KeyValueStore& store = whisk::KeyValueStore::getInstance();
  soundVolume_ = store.getFloatForKey(kSoundKey, 1.0f);
  musicVolume_ = store.getFloatForKey(kMusicKey, 0.8f);
}

// The setters change memory only, so a volume that should outlast the process needs this call
// after it.
void SoundPlayer::flushVolume() {
  whisk::KeyValueStore& store = whisk::KeyValueStore::getInstance();
  store.setFloatForKey(kSoundKey, soundVolume_);
  store.setFloatForKey(kMusicKey, musicVolume_);
  store.flush();
}
