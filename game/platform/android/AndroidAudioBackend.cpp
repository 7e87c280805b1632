#include "game/platform/android/AndroidAudioBackend.h"

#include <initializer_list>

#include "game/platform/android/JniEnvironment.h"
#include "game/platform/android/JniLog.h"

using whisk::EffectHandle;
using whisk::MusicHandle;
using whisk::VoiceId;

namespace {

// The registered object's methods, in the order of kMethods below.
enum Method {
  kLoadMusic,
  kFreeMusic,
  kPlayMusic,
  kPauseMusic,
  kResumeMusic,
  kStopMusic,
  kIsMusicPlaying,
  kSetMusicVolume,
  kLoadEffect,
  kFreeEffect,
  kEffectBytes,
  kPlayVoice,
  kPauseVoice,
  kResumeVoice,
  kStopVoice,
  kSetVoiceVolume,
  kLastError,
  kMethodCount
};

struct MethodEntry {
  const char* name;
  const char* signature;
  const char* label;  // for log lines
};

const MethodEntry kMethods[kMethodCount] = {
    {"loadMusic", "(Ljava/lang/String;)I", "AudioBridge.loadMusic"},
    {"freeMusic", "(I)V", "AudioBridge.freeMusic"},
    {"playMusic", "(IZ)Z", "AudioBridge.playMusic"},
    {"pauseMusic", "()V", "AudioBridge.pauseMusic"},
    {"resumeMusic", "()V", "AudioBridge.resumeMusic"},
    {"stopMusic", "()V", "AudioBridge.stopMusic"},
    {"isMusicPlaying", "()Z", "AudioBridge.isMusicPlaying"},
    {"setMusicVolume", "(F)V", "AudioBridge.setMusicVolume"},
    {"loadEffect", "(Ljava/lang/String;)I", "AudioBridge.loadEffect"},
    {"freeEffect", "(I)V", "AudioBridge.freeEffect"},
    {"effectBytes", "(I)I", "AudioBridge.effectBytes"},
    {"playVoice", "(IIZFFF)Z", "AudioBridge.playVoice"},
    {"pauseVoice", "(I)V", "AudioBridge.pauseVoice"},
    {"resumeVoice", "(I)V", "AudioBridge.resumeVoice"},
    {"stopVoice", "(I)V", "AudioBridge.stopVoice"},
    {"setVoiceVolume", "(IF)V", "AudioBridge.setVoiceVolume"},
    {"lastError", "()Ljava/lang/String;", "AudioBridge.lastError"},
};

// The registered Java object, for the whole process (it may register before or after the backend exists).
struct Registration {
  std::mutex mutex;  // a leaf: held only to read or swap, never across a call into Java
  jobject object = nullptr;  // global reference
  jmethodID methods[kMethodCount] = {};
  bool complete = false;
};
Registration& registration() {
  static Registration* registered = new Registration();  // lives as long as the library
  return *registered;
}

// Voices Java says have ended, from any of its threads; a leaf lock, so Java may report from inside a call.
struct FinishedQueue {
  std::mutex mutex;
  std::vector<VoiceId> voices;
};
FinishedQueue& finishedQueue() {
  static FinishedQueue* queue = new FinishedQueue();
  return *queue;
}

// The installed backend, reached by the activity's pause and resume; taken before the backend's own lock.
struct Lifecycle {
  std::mutex mutex;
  AndroidAudioBackend* backend = nullptr;
  bool paused = false;
};
Lifecycle& lifecycle() {
  static Lifecycle* state = new Lifecycle();
  return *state;
}

jvalue intArg(std::uint32_t value) {
  jvalue v;
  v.i = static_cast<jint>(value);
  return v;
}
jvalue floatArg(float value) {
  jvalue v;
  v.f = value;
  return v;
}
jvalue boolArg(bool value) {
  jvalue v;
  v.z = value ? JNI_TRUE : JNI_FALSE;
  return v;
}
jvalue objectArg(jobject value) {
  jvalue v;
  v.l = value;
  return v;
}

// One method of the registered object with the calling thread's JNIEnv; empty when there is none.
struct JavaCall {
  JNIEnv* env = nullptr;
  jobject object = nullptr;
  jmethodID method = nullptr;
  const char* label = "";
  explicit operator bool() const { return env && object && method; }
};

JavaCall javaCall(Method method) {
  JavaCall call;
  {
    Registration& registered = registration();
    std::lock_guard<std::mutex> lock(registered.mutex);
    call.object = registered.object;
    call.method = registered.methods[method];
  }
  call.label = kMethods[method].label;
  if (call.object && call.method) call.env = jni::env();
  return call;
}

// Each false (or 0) when the object is missing or the call threw (logged).
bool callVoid(Method method, std::initializer_list<jvalue> arguments = {}) {
  JavaCall call = javaCall(method);
  if (!call) return false;
  call.env->CallVoidMethodA(call.object, call.method, arguments.begin());
  return !jni::clearException(call.env, call.label);
}

bool callBoolean(Method method, std::initializer_list<jvalue> arguments = {}) {
  JavaCall call = javaCall(method);
  if (!call) return false;
  bool answer = call.env->CallBooleanMethodA(call.object, call.method, arguments.begin()) == JNI_TRUE;
  return !jni::clearException(call.env, call.label) && answer;
}

jint callInt(Method method, std::initializer_list<jvalue> arguments = {}) {
  JavaCall call = javaCall(method);
  if (!call) return 0;
  jint answer = call.env->CallIntMethodA(call.object, call.method, arguments.begin());
  return jni::clearException(call.env, call.label) ? 0 : answer;
}

// A path handed over as a Java string (data, never a command); 0 when Java refused it.
jint callWithPath(Method method, const std::string& path) {
  JavaCall call = javaCall(method);
  if (!call) return 0;
  jstring text = jni::newString(call.env, path);
  jvalue argument = objectArg(text);
  jint answer = call.env->CallIntMethodA(call.object, call.method, &argument);
  call.env->DeleteLocalRef(text);
  return jni::clearException(call.env, call.label) ? 0 : answer;
}

}  // namespace

// ---------------------------------------------------------------- from Java

void AndroidAudioBackend::registerBridge(JNIEnv* env, jobject object) {
  if (!object) {
    jniLog("JNI: AudioBridge registered nothing");
    return;
  }
  jmethodID methods[kMethodCount];
  bool complete = true;
  jclass type = env->GetObjectClass(object);
  for (int i = 0; i < kMethodCount; ++i) {
    methods[i] = jni::findMethod(env, type, kMethods[i].name, kMethods[i].signature);
    complete = complete && methods[i];
  }
  env->DeleteLocalRef(type);
  jobject global = env->NewGlobalRef(object);

  Registration& registered = registration();
  jobject old = nullptr;
  {
    std::lock_guard<std::mutex> lock(registered.mutex);
    old = registered.object;
    registered.object = global;
    for (int i = 0; i < kMethodCount; ++i) registered.methods[i] = methods[i];
    registered.complete = complete;
  }
  if (old) env->DeleteGlobalRef(old);
}

void AndroidAudioBackend::voiceFinished(int voice) {
  FinishedQueue& queue = finishedQueue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  queue.voices.push_back(static_cast<VoiceId>(voice));
}

void AndroidAudioBackend::appPaused() { appPausedOrResumed(true); }
void AndroidAudioBackend::appResumed() { appPausedOrResumed(false); }

void AndroidAudioBackend::appPausedOrResumed(bool paused) {
  Lifecycle& state = lifecycle();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.paused = paused;
  if (!state.backend) return;
  std::lock_guard<std::mutex> backendLock(state.backend->mutex_);
  if (paused) {
    state.backend->suspend();
  } else {
    state.backend->resume();
  }
}

// ---------------------------------------------------------------- life

AndroidAudioBackend::AndroidAudioBackend() {
  Lifecycle& state = lifecycle();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.backend = this;
  suspended_ = state.paused;
}

AndroidAudioBackend::~AndroidAudioBackend() {
  Lifecycle& state = lifecycle();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.backend == this) state.backend = nullptr;
}

bool AndroidAudioBackend::openDevice(std::string& error) {
  bool registered = false;
  bool complete = false;
  {
    Registration& bridge = registration();
    std::lock_guard<std::mutex> lock(bridge.mutex);
    registered = bridge.object != nullptr;
    complete = bridge.complete;
  }
  if (!complete) {
    error = registered ? "JNI: the registered AudioBridge lacks methods (named when it registered)"
                       : "JNI: com.common.android.audio.AudioBridge has not registered";
    return false;
  }
  {
    FinishedQueue& queue = finishedQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.voices.clear();  // ends of another device's voices
  }
  std::lock_guard<std::mutex> lock(mutex_);
  open_ = true;
  return true;
}

void AndroidAudioBackend::closeDevice() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [voice, state] : voices_) {
    if (!state.waiting && !state.dropped) callVoid(kStopVoice, {intArg(voice)});
  }
  voices_.clear();
  if (musicState_ != Music::stopped) callVoid(kStopMusic);
  for (std::uint32_t track : music_) callVoid(kFreeMusic, {intArg(track)});
  music_.clear();
  for (const auto& [effect, bytes] : effects_) callVoid(kFreeEffect, {intArg(effect)});
  effects_.clear();
  track_ = 0;
  trackWaiting_ = false;
  musicState_ = Music::stopped;
  open_ = false;
}

std::string AndroidAudioBackend::lastJavaError(const char* fallback) const {
  JavaCall call = javaCall(kLastError);
  if (!call) return fallback;
  auto text = static_cast<jstring>(call.env->CallObjectMethodA(call.object, call.method, nullptr));
  if (jni::clearException(call.env, call.label)) return fallback;
  std::string reason = jni::toString(call.env, text);
  if (text) call.env->DeleteLocalRef(text);
  return reason.empty() ? fallback : reason;
}

// ---------------------------------------------------------------- music

MusicHandle AndroidAudioBackend::loadMusic(const std::string& path, std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  jint track = open_ ? callWithPath(kLoadMusic, path) : 0;
  if (track <= 0) {
    error = open_ ? lastJavaError("refused by the Java audio bridge") : "the sound device is closed";
    return MusicHandle::none;
  }
  music_.insert(static_cast<std::uint32_t>(track));
  return static_cast<MusicHandle>(track);
}

void AndroidAudioBackend::freeMusic(MusicHandle music) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto track = static_cast<std::uint32_t>(music);
  if (music_.erase(track) == 0) return;
  if (track == track_) {
    track_ = 0;
    trackWaiting_ = false;
    musicState_ = Music::stopped;
  }
  callVoid(kFreeMusic, {intArg(track)});
}

bool AndroidAudioBackend::startMusic(std::string& error) {
  if (callBoolean(kPlayMusic, {intArg(track_), boolArg(trackLoops_)})) return true;
  error = lastJavaError("refused by the Java audio bridge");
  return false;
}

bool AndroidAudioBackend::playMusic(MusicHandle music, bool loop, std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto track = static_cast<std::uint32_t>(music);
  if (music_.count(track) == 0) {
    error = "unknown track";
    return false;
  }
  track_ = track;
  trackLoops_ = loop;
  trackWaiting_ = suspended_;  // in the background: it starts when the app comes back
  bool started = trackWaiting_ || startMusic(error);
  musicState_ = started ? Music::playing : Music::stopped;
  return started;
}

void AndroidAudioBackend::pauseMusic() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (musicState_ != Music::playing) return;
  musicState_ = Music::paused;
  if (!suspended_ && !trackWaiting_) callVoid(kPauseMusic);
}

void AndroidAudioBackend::resumeMusic() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (musicState_ != Music::paused) return;
  musicState_ = Music::playing;
  if (!suspended_) continueMusic();  // else the app's resume does
}

void AndroidAudioBackend::continueMusic() {
  if (!trackWaiting_) {
    callVoid(kResumeMusic);
    return;
  }
  trackWaiting_ = false;
  std::string error;
  if (!startMusic(error)) {
    musicState_ = Music::stopped;
    jniLog("JNI: the music could not start: %s", error.c_str());
  }
}

void AndroidAudioBackend::stopMusic() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (musicState_ == Music::stopped) return;
  bool started = !trackWaiting_;
  musicState_ = Music::stopped;
  trackWaiting_ = false;
  if (started) callVoid(kStopMusic);
}

bool AndroidAudioBackend::isMusicPlaying() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (musicState_ != Music::playing) return false;
  // Held in the background, or about to start there: it sounds again the moment the app comes back.
  if (suspended_ || trackWaiting_) return true;
  return callBoolean(kIsMusicPlaying);
}

void AndroidAudioBackend::setMusicVolume(float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  callVoid(kSetMusicVolume, {floatArg(volume)});
}

// ---------------------------------------------------------------- effects

EffectHandle AndroidAudioBackend::loadEffect(const std::string& path, std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  jint effect = open_ ? callWithPath(kLoadEffect, path) : 0;
  if (effect <= 0) {
    error = open_ ? lastJavaError("refused by the Java audio bridge") : "the sound device is closed";
    return EffectHandle::none;
  }
  jint bytes = callInt(kEffectBytes, {intArg(static_cast<std::uint32_t>(effect))});
  effects_[static_cast<std::uint32_t>(effect)] = bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
  return static_cast<EffectHandle>(effect);
}

void AndroidAudioBackend::freeEffect(EffectHandle effect) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto data = static_cast<std::uint32_t>(effect);
  if (effects_.erase(data) == 0) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.effect != effect) {
      ++it;
      continue;
    }
    if (!it->second.waiting && !it->second.dropped) callVoid(kStopVoice, {intArg(it->first)});
    it = voices_.erase(it);
  }
  callVoid(kFreeEffect, {intArg(data)});
}

std::size_t AndroidAudioBackend::effectBytes(EffectHandle effect) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = effects_.find(static_cast<std::uint32_t>(effect));
  return found == effects_.end() ? 0 : found->second;
}

bool AndroidAudioBackend::startVoice(VoiceId voice, const Voice& state, std::string& error) {
  const whisk::VoiceSettings& s = state.settings;
  if (callBoolean(kPlayVoice, {intArg(voice), intArg(static_cast<std::uint32_t>(state.effect)), boolArg(state.loop),
                               floatArg(s.volume), floatArg(s.pan), floatArg(s.pitch)})) {
    return true;
  }
  error = lastJavaError("refused by the Java audio bridge");
  return false;
}

bool AndroidAudioBackend::playVoice(VoiceId voice, EffectHandle effect, bool loop, const whisk::VoiceSettings& settings,
                                    std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (effects_.count(static_cast<std::uint32_t>(effect)) == 0) {
    error = "unknown effect";
    return false;
  }
  Voice state{effect, loop, settings};
  if (suspended_) {
    // A loop waits for the app to come back; a one-shot would be heard out of place then, so it is dropped.
    state.waiting = loop;
    state.dropped = !loop;
  } else if (!startVoice(voice, state, error)) {
    return false;
  }
  voices_[voice] = state;
  return true;
}

void AndroidAudioBackend::pauseVoice(VoiceId voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = voices_.find(voice);
  if (found == voices_.end() || found->second.pausedByGame) return;
  found->second.pausedByGame = true;
  const Voice& state = found->second;
  if (!suspended_ && !state.waiting && !state.dropped) callVoid(kPauseVoice, {intArg(voice)});
}

void AndroidAudioBackend::resumeVoice(VoiceId voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = voices_.find(voice);
  if (found == voices_.end() || !found->second.pausedByGame) return;
  Voice& state = found->second;
  state.pausedByGame = false;
  if (!suspended_ && !state.dropped) continueVoice(voice, state);  // else the app's resume does, or it is over
}

void AndroidAudioBackend::continueVoice(VoiceId voice, Voice& state) {
  if (!state.waiting) {
    callVoid(kResumeVoice, {intArg(voice)});
    return;
  }
  state.waiting = false;
  std::string error;
  if (!startVoice(voice, state, error)) {
    state.dropped = true;  // reported as ended at the next collect
    jniLog("JNI: voice %u could not start: %s", voice, error.c_str());
  }
}

void AndroidAudioBackend::stopVoice(VoiceId voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  if (!found->second.waiting && !found->second.dropped) callVoid(kStopVoice, {intArg(voice)});
  voices_.erase(found);
}

void AndroidAudioBackend::setVoiceVolume(VoiceId voice, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  found->second.settings.volume = volume;
  if (!found->second.waiting && !found->second.dropped) {
    callVoid(kSetVoiceVolume, {intArg(voice), floatArg(volume)});
  }
}

void AndroidAudioBackend::collectFinishedVoices(std::vector<VoiceId>& finished) {
  std::vector<VoiceId> reported;
  {
    FinishedQueue& queue = finishedQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    reported.swap(queue.voices);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Only voices still sounding: one the game stopped meanwhile (or Java reported twice) is not credited.
  for (VoiceId voice : reported) {
    auto found = voices_.find(voice);
    if (found == voices_.end() || found->second.waiting || found->second.dropped) continue;
    finished.push_back(voice);
    voices_.erase(found);
  }
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!it->second.dropped) {
      ++it;
      continue;
    }
    finished.push_back(it->first);
    it = voices_.erase(it);
  }
}

// ---------------------------------------------------------------- the app's pause and resume (mutex_ held)

void AndroidAudioBackend::suspend() {
  if (suspended_) return;
  suspended_ = true;
  if (musicState_ == Music::playing && !trackWaiting_) callVoid(kPauseMusic);
  for (const auto& [voice, state] : voices_) {
    if (!state.pausedByGame && !state.waiting && !state.dropped) callVoid(kPauseVoice, {intArg(voice)});
  }
}

void AndroidAudioBackend::resume() {
  if (!suspended_) return;
  suspended_ = false;
  if (musicState_ == Music::playing) continueMusic();
  for (auto& [voice, state] : voices_) {
    if (!state.pausedByGame && !state.dropped) continueVoice(voice, state);
  }
}
