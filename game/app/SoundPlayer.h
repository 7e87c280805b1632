// SoundPlayer: the game's one front to the audio engine — effects, effect loops stopped by id, and the
// background music, which is not restarted when a screen asks for the track already playing.
#pragma once

#include <deque>
#include <string>

#include "engine/base/Ref.h"
#include "game/app/SingleInstance.h"

class SoundPlayer : public SingleInstance<SoundPlayer>, public whisk::Ref {
 public:
  unsigned playEffect(const std::string& path);
  unsigned playEffectLoop(const std::string& path);
  // Plays `path` `delay` seconds from now; several delayed effects play one after another.
  void playEffect(const std::string& path, float delay);
  void stopEffectLoop(int id);
  void stopAllEffect();

  void playBackGroundMusic(const std::string& path);
  void pauseBackGroundMusic();
  void resumeBackGroundMusic();
  // The app going to the background and back: the music and what is sounding hold, then go on; what the
  // game had paused itself stays paused.
  void pauseForBackground();
  void resumeFromBackground();
  void stopBackGroundMusic();
  void pauseMusic(int id);
  void resumMusic(int id);

  void setSoundV(float volume) { soundVolume_ = volume; }
  float getSoundV() const { return soundVolume_; }
  void setMusicV(float volume);
  float getMusicV() const { return musicVolume_; }
  void initVolume();
  void flushVolume();

  const std::string& getCurrentMusic() const { return currentMusic_; }
  size_t pendingEffectCount() const { return pendingEffects_.size(); }

 private:
  friend class SingleInstance<SoundPlayer>;
  SoundPlayer();

  struct PendingEffect {
    std::string path;
    float delay;
  };
  void playSchedule(float dt);
  void armTimer(float delay);

  std::string currentMusic_;
  std::deque<PendingEffect> pendingEffects_;
  float soundVolume_ = 1.0f;
  float musicVolume_ = 0.8f;
};
