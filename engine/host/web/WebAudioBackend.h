// WebAudioBackend: the AudioBackend of the browser build, on the page's Web Audio AudioContext
// (engine/host/web/WebAudio.js holds the JavaScript half; this side keeps the handles and reads the files).
// Effects are decoded whole by the browser's own decoder (decodeAudioData), which works asynchronously: a
// play asked before its sound is decoded starts the moment it is, or never when it was stopped (or its
// sound freed) first. Music is streamed: the track's file (under 1 MB, where a decoded minute of stereo is
// about 20 MB) goes to an <audio> element as a Blob URL, routed into the music gain, and is decoded a little
// at a time as it plays; freeing the track lets its URL go. A sound the browser cannot decode logs one
// line, and its plays end at once (effects reported as finished), so the engine's bookkeeping moves on.
// Browsers keep a new AudioContext suspended until the player touches the page: the context is resumed on
// the first pointer, touch or key; one-shot effects asked while it is still locked are dropped (reported
// finished on the next collect) rather than all bursting out at the first touch, while music and looping
// effects wait and start with it. The page becoming hidden suspends the context; visible again resumes it.
// Pause keeps each voice's position (a Web Audio source cannot pause: it is stopped and started again
// from where it was; the music's element pauses in place). The sum goes through a compressor set as a peak limiter (the desktop's ceiling),
// so many voices at once never clip.
// UI thread only. Depends on: emscripten, FileUtils (the packaged file system). See docs/web-tests.md.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"

namespace whisk {

class WebAudioBackend final : public AudioBackend {
 public:
  WebAudioBackend() = default;
  ~WebAudioBackend() override;
  WebAudioBackend(const WebAudioBackend&) = delete;
  WebAudioBackend& operator=(const WebAudioBackend&) = delete;

  bool openDevice(std::string& error) override;
  void closeDevice() override;

  MusicHandle loadMusic(const std::string& path, std::string& error) override;
  void freeMusic(MusicHandle music) override;
  bool playMusic(MusicHandle music, bool loop, std::string& error) override;
  void pauseMusic() override;
  void resumeMusic() override;
  void stopMusic() override;
  bool isMusicPlaying() const override;
  void setMusicVolume(float volume) override;

  EffectHandle loadEffect(const std::string& path, std::string& error) override;
  void freeEffect(EffectHandle effect) override;
  bool playVoice(VoiceId voice, EffectHandle effect, bool loop, const VoiceSettings& settings,
                 std::string& error) override;
  void pauseVoice(VoiceId voice) override;
  void resumeVoice(VoiceId voice) override;
  void stopVoice(VoiceId voice) override;
  void setVoiceVolume(VoiceId voice, float volume) override;
  void collectFinishedVoices(std::vector<VoiceId>& finished) override;

 private:
  enum class Use { decodedWhole, streamed };

  // Reads the file and hands its bytes to the browser under a new handle, to decode whole (an effect) or to
  // stream (a music track); 0 when the file cannot be read.
  std::uint32_t hand(const std::string& path, Use use, std::string& error);

  bool open_ = false;
  std::uint32_t lastHandle_ = 0;
  std::unordered_set<std::uint32_t> music_;
  std::unordered_set<std::uint32_t> effects_;
};

}  // namespace whisk
