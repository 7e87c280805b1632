// Sound benchmark: what the first play of an effect costs on the UI thread — SdlMixerBackend decoding the
// shipped MP3 into the mixer's format (SDL_mixer's Mix_LoadWAV_RW decodes the whole file) — for the
// longest effects and a short one. An effect freed by the audio engine's cache budget costs this again on
// its next play. Run from build/ (the pictures and sounds are read from assets/ there), on SDL's dummy
// sound driver, so no sound card is needed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <SDL.h>

#include <string>

#include "engine/host/sdl/SdlMixerBackend.h"

namespace {

whisk::SdlMixerBackend& backend() {
  static whisk::SdlMixerBackend* instance = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(0);
    auto* opened = new whisk::SdlMixerBackend();
    std::string error;
    if (!opened->openDevice(error)) std::fprintf(stderr, "audio_bench: %s\n", error.c_str());
    return opened;
  }();
  return *instance;
}

void decodeEffect(benchmark::State& state, const char* path) {
  std::string full = std::string("assets/") + path;
  std::string error;
  std::size_t bytes = 0;
  for (auto _ : state) {
    whisk::EffectHandle effect = backend().loadEffect(full, error);
    if (effect == whisk::EffectHandle::none) {
      state.SkipWithError(("cannot decode " + full + ": " + error).c_str());
      return;
    }
    bytes = backend().effectBytes(effect);
    backend().freeEffect(effect);
  }
  state.counters["decoded_KB"] = double(bytes) / 1024.0;
}

BENCHMARK_CAPTURE(decodeEffect, longest_voice_line_4s, "sound/Voice Over/start page.mp3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeEffect, loading_tune_2s, "loading/loading.mp3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeEffect, oven_2s, "sound/oven1.mp3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeEffect, bite_short, "sound/eat 2.mp3")->Unit(benchmark::kMillisecond);

}  // namespace
