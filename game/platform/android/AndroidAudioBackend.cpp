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
  std::uint64_t count = 0;  // registrations so far: a new one means new Java handles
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

// Whether the last call below threw (logged and cleared): a refusal's reason is then that, not lastError's
// answer, which belongs to an earlier refusal. Each engine call is made on one thread at a time.
thread_local bool lastCallThrew = false;

// One method of the registered object with the calling thread's JNIEnv; empty when there is none. The
// object is a local reference of the call's own, so a new registration on another thread (which deletes
// the old global reference) cannot pull it away mid-call.
struct JavaCall {
  JNIEnv* env = nullptr;
  jobject object = nullptr;
  jmethodID method = nullptr;
  const char* label = "";

  explicit JavaCall(Method which) : label(kMethods[which].label) {
    lastCallThrew = false;
    Registration& registered = registration();
    std::lock_guard<std::mutex> lock(registered.mutex);
    if (!registered.object || !registered.methods[which]) return;
    env = jni::env();
    if (env) object = env->NewLocalRef(registered.object);
    method = registered.methods[which];
  }
  ~JavaCall() {
    if (object) env->DeleteLocalRef(object);
  }
  JavaCall(const JavaCall&) = delete;
  JavaCall& operator=(const JavaCall&) = delete;
  explicit operator bool() const { return env && object && method; }
};

bool threw(const JavaCall& call) {
  lastCallThrew = jni::clearException(call.env, call.label);
  return lastCallThrew;
}

// Each false (or 0) when the object is missing or the call threw (logged).
bool callVoid(Method method, std::initializer_list<jvalue> arguments = {}) {
  JavaCall call(method);
  if (!call) return false;
  call.env->CallVoidMethodA(call.object, call.method, arguments.begin());
  return !threw(call);
}

bool callBoolean(Method method, std::initializer_list<jvalue> arguments = {}) {
  JavaCall call(method);
  if (!call) return false;
  bool answer = call.env->CallBooleanMethodA(call.object, call.method, arguments.begin()) == JNI_TRUE;
  return !threw(call) && answer;
}

jint callInt(Method method, std::initializer_list<jvalue> arguments = {}) {
  JavaCall call(method);
  if (!call) return 0;
  jint answer = call.env->CallIntMethodA(call.object, call.method, arguments.begin());
  return threw(call) ? 0 : answer;
}

// A path handed over as a Java string (data, never a command); 0 when Java refused it.
jint callWithPath(Method method, const std::string& path) {
  JavaCall call(method);
  if (!call) return 0;
  jstring text = jni::newString(call.env, path);
  jvalue argument = objectArg(text);
  jint answer = call.env->CallIntMethodA(call.object, call.method, &argument);
  call.env->DeleteLocalRef(text);
  return threw(call) ? 0 : answer;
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
  std::lock_guard<std::mutex> lock(registered.mutex);  // calls in flight hold local references of their own
  if (registered.object) env->DeleteGlobalRef(registered.object);
  registered.object = global;
  for (int i = 0; i < kMethodCount; ++i) registered.methods[i] = methods[i];
  registered.complete = complete;
  ++registered.count;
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
  auto lock = lockSynced();
  open_ = true;
  return true;
}

void AndroidAudioBackend::closeDevice() {
  std::lock_guard<std::mutex> lock(mutex_);
  forgetReplacedBridge();  // a replaced bridge's handles are not freed on the new one
  for (const auto& [voice, state] : voices_) {
    if (!state.waiting && !state.dropped) callVoid(kStopVoice, {intArg(voice)});
  }
  voices_.clear();
  if (musicState_ != Music::stopped && !trackWaiting_) callVoid(kStopMusic);
  for (const auto& [handle, sound] : music_) {
    if (sound.java) callVoid(kFreeMusic, {intArg(sound.java)});
  }
  music_.clear();
  for (const auto& [handle, sound] : effects_) {
    if (sound.java) callVoid(kFreeEffect, {intArg(sound.java)});
  }
  effects_.clear();
  track_ = 0;
  trackWaiting_ = false;
  musicState_ = Music::stopped;
  open_ = false;
}

std::unique_lock<std::mutex> AndroidAudioBackend::lockSynced() {
  std::unique_lock<std::mutex> lock(mutex_);
  sync();
  return lock;
}

bool AndroidAudioBackend::forgetReplacedBridge() {
  std::uint64_t current = 0;
  {
    Registration& bridge = registration();
    std::lock_guard<std::mutex> lock(bridge.mutex);
    current = bridge.count;
  }
  if (current == bridge_) return false;
  bridge_ = current;
  bool loaded = !music_.empty() || !effects_.empty();
  for (auto& [handle, sound] : music_) sound.java = 0;
  for (auto& [handle, sound] : effects_) sound.java = 0;
  for (auto& [voice, state] : voices_) {
    if (state.waiting || state.dropped) continue;
    state.waiting = state.loop;  // a loop starts again on the new bridge; a one-shot is over
    state.dropped = !state.loop;
  }
  if (musicState_ != Music::stopped) trackWaiting_ = true;
  if (loaded) jniLog("JNI: a new AudioBridge registered; the sounds are loaded again on it");
  return true;
}

void AndroidAudioBackend::sync() {
  if (forgetReplacedBridge() && !suspended_) bringBack();
}

std::string AndroidAudioBackend::lastJavaError(const char* fallback) const {
  if (lastCallThrew) return "the Java audio bridge threw (logged above)";
  JavaCall call(kLastError);
  if (!call) return fallback;
  auto text = static_cast<jstring>(call.env->CallObjectMethodA(call.object, call.method, nullptr));
  if (jni::clearException(call.env, call.label)) return fallback;
  std::string reason = jni::toString(call.env, text);
  if (text) call.env->DeleteLocalRef(text);
  return reason.empty() ? fallback : reason;
}

// ---------------------------------------------------------------- handles

// Loads `path` on the Java side under a new handle of ours; 0 (and the reason) when Java refused it.
std::uint32_t AndroidAudioBackend::newHandle(Kind kind, const std::string& path, std::string& error) {
  if (!open_) {
    error = "the sound device is closed";
    return 0;
  }
  Sound sound{path};
  std::uint32_t handle = ++lastHandle_;
  if (handle == 0) handle = ++lastHandle_;
  (kind == Kind::music ? music_ : effects_)[handle] = sound;
  if (javaHandle(kind, handle, error) == 0) {
    (kind == Kind::music ? music_ : effects_).erase(handle);
    return 0;
  }
  return handle;
}

// Java's handle of a loaded sound, loading it on the current bridge first when it is not there yet.
std::uint32_t AndroidAudioBackend::javaHandle(Kind kind, std::uint32_t handle, std::string& error) {
  auto& sounds = kind == Kind::music ? music_ : effects_;
  auto found = sounds.find(handle);
  if (found == sounds.end()) {
    error = kind == Kind::music ? "unknown track" : "unknown effect";
    return 0;
  }
  Sound& sound = found->second;
  if (sound.java) return sound.java;
  jint java = callWithPath(kind == Kind::music ? kLoadMusic : kLoadEffect, sound.path);
  if (java <= 0) {
    error = lastJavaError("refused by the Java audio bridge");
    return 0;
  }
  sound.java = static_cast<std::uint32_t>(java);
  if (kind == Kind::effect) {
    jint bytes = callInt(kEffectBytes, {intArg(sound.java)});
    sound.bytes = bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
  }
  return sound.java;
}

// ---------------------------------------------------------------- music

MusicHandle AndroidAudioBackend::loadMusic(const std::string& path, std::string& error) {
  auto lock = lockSynced();
  return static_cast<MusicHandle>(newHandle(Kind::music, path, error));
}

void AndroidAudioBackend::freeMusic(MusicHandle music) {
  auto lock = lockSynced();
  auto handle = static_cast<std::uint32_t>(music);
  auto found = music_.find(handle);
  if (found == music_.end()) return;
  if (handle == track_) {
    track_ = 0;
    trackWaiting_ = false;
    musicState_ = Music::stopped;
  }
  if (found->second.java) callVoid(kFreeMusic, {intArg(found->second.java)});
  music_.erase(found);
}

bool AndroidAudioBackend::startMusic(std::string& error) {
  std::uint32_t java = javaHandle(Kind::music, track_, error);
  if (java == 0) return false;
  if (callBoolean(kPlayMusic, {intArg(java), boolArg(trackLoops_)})) return true;
  error = lastJavaError("refused by the Java audio bridge");
  return false;
}

bool AndroidAudioBackend::playMusic(MusicHandle music, bool loop, std::string& error) {
  auto lock = lockSynced();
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
  auto lock = lockSynced();
  if (musicState_ != Music::playing) return;
  musicState_ = Music::paused;
  if (!suspended_ && !trackWaiting_) callVoid(kPauseMusic);
}

void AndroidAudioBackend::resumeMusic() {
  auto lock = lockSynced();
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
  auto lock = lockSynced();
  if (musicState_ == Music::stopped) return;
  bool started = !trackWaiting_;
  musicState_ = Music::stopped;
  trackWaiting_ = false;
  if (started) callVoid(kStopMusic);
}

bool AndroidAudioBackend::isMusicPlaying() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (musicState_ != Music::playing) return false;
  // Held in the background, or about to start there: it sounds again the moment the app comes back. (A new
  // bridge, not yet seen here, starts it again at the next call.)
  if (suspended_ || trackWaiting_) return true;
  {
    Registration& bridge = registration();
    std::lock_guard<std::mutex> bridgeLock(bridge.mutex);
    if (bridge.count != bridge_) return true;
  }
  return callBoolean(kIsMusicPlaying);
}

void AndroidAudioBackend::setMusicVolume(float volume) {
  auto lock = lockSynced();
  callVoid(kSetMusicVolume, {floatArg(volume)});
}

// ---------------------------------------------------------------- effects

EffectHandle AndroidAudioBackend::loadEffect(const std::string& path, std::string& error) {
  auto lock = lockSynced();
  return static_cast<EffectHandle>(newHandle(Kind::effect, path, error));
}

void AndroidAudioBackend::freeEffect(EffectHandle effect) {
  auto lock = lockSynced();
  auto found = effects_.find(static_cast<std::uint32_t>(effect));
  if (found == effects_.end()) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.effect != effect) {
      ++it;
      continue;
    }
    if (!it->second.waiting && !it->second.dropped) callVoid(kStopVoice, {intArg(it->first)});
    it = voices_.erase(it);
  }
  if (found->second.java) callVoid(kFreeEffect, {intArg(found->second.java)});
  effects_.erase(found);
}

std::size_t AndroidAudioBackend::effectBytes(EffectHandle effect) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = effects_.find(static_cast<std::uint32_t>(effect));
  return found == effects_.end() ? 0 : found->second.bytes;
}

bool AndroidAudioBackend::startVoice(VoiceId voice, const Voice& state, std::string& error) {
  std::uint32_t java = javaHandle(Kind::effect, static_cast<std::uint32_t>(state.effect), error);
  if (java == 0) return false;
  const whisk::VoiceSettings& s = state.settings;
  if (callBoolean(kPlayVoice, {intArg(voice), intArg(java), boolArg(state.loop), floatArg(s.volume),
                               floatArg(s.pan), floatArg(s.pitch)})) {
    return true;
  }
  error = lastJavaError("refused by the Java audio bridge");
  return false;
}

bool AndroidAudioBackend::playVoice(VoiceId voice, EffectHandle effect, bool loop, const whisk::VoiceSettings& settings,
                                    std::string& error) {
  auto lock = lockSynced();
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
  auto lock = lockSynced();
  auto found = voices_.find(voice);
  if (found == voices_.end() || found->second.pausedByGame) return;
  found->second.pausedByGame = true;
  const Voice& state = found->second;
  if (!suspended_ && !state.waiting && !state.dropped) callVoid(kPauseVoice, {intArg(voice)});
}

void AndroidAudioBackend::resumeVoice(VoiceId voice) {
  auto lock = lockSynced();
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
  auto lock = lockSynced();
  auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  if (!found->second.waiting && !found->second.dropped) callVoid(kStopVoice, {intArg(voice)});
  voices_.erase(found);
}

void AndroidAudioBackend::setVoiceVolume(VoiceId voice, float volume) {
  auto lock = lockSynced();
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
  auto lock = lockSynced();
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
  forgetReplacedBridge();  // what sounded on a replaced bridge is silent already; it waits for the resume
  if (suspended_) return;
  suspended_ = true;
  if (musicState_ == Music::playing && !trackWaiting_) callVoid(kPauseMusic);
  for (const auto& [voice, state] : voices_) {
    if (!state.pausedByGame && !state.waiting && !state.dropped) callVoid(kPauseVoice, {intArg(voice)});
  }
}

void AndroidAudioBackend::resume() {
  bool replaced = forgetReplacedBridge();
  if (!suspended_ && !replaced) return;
  suspended_ = false;
  bringBack();
}

void AndroidAudioBackend::bringBack() {
  if (musicState_ == Music::playing) continueMusic();
  for (auto& [voice, state] : voices_) {
    if (!state.pausedByGame && !state.dropped) continueVoice(voice, state);
  }
}
