// The game's loudest moments played through the real SDL_mixer backend into SDL's disk driver, which
// writes the mixed output to a file: the mix must never reach full scale, and without the limiter the same
// burst must clip (so the measurement can fail). Plays the built game sounds (build/assets); a build
// without them (the sanitizer build makes none) skips that part and says so. Also: one file started twice
// in one frame takes one mixer channel.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/host/sdl/SdlMixerBackend.h"

namespace whisk {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The build's own sounds, or another built tree named by WHISK_ASSETS (e.g. the plain build's, for the
// sanitizer build, which makes none).
const fs::path kAssets = std::getenv("WHISK_ASSETS") ? std::getenv("WHISK_ASSETS") : WHISK_BUILT_ASSETS_DIR;

struct Capture {
  size_t samples = 0;
  size_t atFullScale = 0;  // |x| >= 1: what a 16-bit or any fixed-point output clips
  float peak = 0;
};

Capture measure(const fs::path& file) {
  Capture capture;
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return capture;
  float block[4096];
  size_t got;
  while ((got = std::fread(block, sizeof(float), 4096, in)) > 0) {
    for (size_t i = 0; i < got; ++i) {
      float magnitude = std::fabs(block[i]);
      capture.peak = std::max(capture.peak, magnitude);
      if (magnitude >= 1.0f) ++capture.atFullScale;
    }
    capture.samples += got;
  }
  std::fclose(in);
  return capture;
}

// Plays the worst bursts the game makes into `file`: the making music starting in the same frame as a
// voice and the ingredients' eight fly-ins (two sounds each, as each container plays both), then a praise
// voice with the customer's cheer asked for twice in one frame, as every praise does.
Capture playBursts(bool limiter, const fs::path& file) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::uint64_t frame = 1;
  {
    AudioEngine engine(std::make_unique<SdlMixerBackend>(SdlMixerBackend::Options{limiter}));
    engine.setPathResolver([](const std::string& name) { return (kAssets / name).string(); });
    engine.setFrameClock([&frame] { return frame; });
    // As the game's sound player does: effects that start over a spoken line play under it.
    engine.setVoiceMatcher([](const std::string& path) { return path.find("Voice Over/") != std::string::npos; });
    const char* fly = "sound/ingredients_fly_in.mp3";
    const char* generalFly = "sound/general/ingredients_fly_in.mp3";
    const char* cheer = "sound/cheer_star.mp3";
    for (const char* path : {fly, generalFly, cheer, "sound/Voice Over/Add ingredients.mp3",
                             "sound/Voice Over/new/great.mp3"}) {
      EXPECT_TRUE(engine.preloadEffect(path)) << path;
    }
    engine.playBackgroundMusic("sound/bg/BG_MAKE.mp3");
    engine.playEffect("sound/Voice Over/Add ingredients.mp3");
    for (int container = 0; container < 8; ++container) {
      engine.playEffect(fly);
      engine.playEffect(generalFly);
      ++frame;  // the containers fly in on following frames: well inside one 23 ms mixer block
    }
    std::this_thread::sleep_for(1200ms);
    ++frame;
    engine.playEffect("sound/Voice Over/new/great.mp3");
    engine.playEffect(cheer);
    engine.playEffect(cheer);
    for (int container = 0; container < 4; ++container) engine.playEffect(generalFly);  // the flavour jars
    std::this_thread::sleep_for(1200ms);
    engine.end();  // closes the device: the file is complete
  }
  unsetenv("SDL_DISKAUDIOFILE");
  return measure(file);
}

TEST(MixBurstTest, TheLoudestBurstsNeverReachFullScaleAndClipWithoutTheLimiter) {
  if (!fs::exists(kAssets / "sound/bg/BG_MAKE.mp3")) {
    GTEST_SKIP() << "no built game sounds in " << kAssets << " (build the assets target, or set WHISK_ASSETS)";
  }
  fs::path dir = fs::path(::testing::TempDir()) / ("whisk-mix-burst-" + std::to_string(getpid()));
  fs::create_directories(dir);
  Capture without = playBursts(false, dir / "without.raw");
  Capture with = playBursts(true, dir / "with.raw");
  fs::remove_all(dir);
  // About 2.4 s of stereo at 44.1 kHz each.
  ASSERT_GT(without.samples, 44100u * 2 * 2);
  ASSERT_GT(with.samples, 44100u * 2 * 2);
  EXPECT_GT(without.atFullScale, 100u) << "peak " << without.peak;
  EXPECT_EQ(with.atFullScale, 0u) << "peak " << with.peak;
  EXPECT_LE(with.peak, std::pow(10.0f, SdlMixerBackend::kCeilingDb / 20.0f) * 1.0001f);
  EXPECT_GT(with.peak, 0.5f);  // limited, not silenced
  std::printf("[ measured ] full-scale samples without the limiter %zu (peak %.2f), with it %zu (peak %.3f)\n",
              without.atFullScale, without.peak, with.atFullScale, with.peak);
}

TEST(MixBurstTest, OneFileStartedTwiceInOneFrameTakesOneChannel) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioEngine engine(std::make_unique<SdlMixerBackend>());
  engine.setPathResolver([](const std::string& name) { return std::string(WHISK_TEST_DATA_DIR) + "/audio/" + name; });
  std::uint64_t frame = 1;
  engine.setFrameClock([&frame] { return frame; });
  auto sounding = [] {
    int busy = 0;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) busy += Mix_Playing(channel) ? 1 : 0;
    return busy;
  };
  unsigned first = engine.playEffect("tone.wav");
  unsigned second = engine.playEffect("tone.wav");
  EXPECT_EQ(first, second);
  EXPECT_EQ(sounding(), 1);
  engine.playEffect("tone.ogg");  // another file in the same frame sounds
  EXPECT_EQ(sounding(), 2);
  ++frame;
  EXPECT_NE(engine.playEffect("tone.wav"), first);  // the next frame may layer it
  EXPECT_EQ(sounding(), 3);
}

}  // namespace
}  // namespace whisk
