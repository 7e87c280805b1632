// The look-ahead peak limiter on its own: what it lets through unchanged, that nothing it sends out
// reaches the ceiling whatever comes in, and that it gives the level back after a peak.
#include "engine/audio/PeakLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace whisk {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979;

// Stereo frames of a sine of `amplitude` at `hz`, the right channel at `rightScale` of the left.
std::vector<float> sine(size_t frames, float amplitude, double hz, float rightScale = 1.0f) {
  std::vector<float> out(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    float value = amplitude * static_cast<float>(std::sin(2 * kPi * hz * double(i) / kRate));
    out[2 * i] = value;
    out[2 * i + 1] = value * rightScale;
  }
  return out;
}

float peakOf(const std::vector<float>& samples, size_t from = 0) {
  float peak = 0;
  for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

// Runs `samples` through `limiter` in blocks of `block` frames, as the mixer hands them over.
void runInBlocks(PeakLimiter& limiter, std::vector<float>& samples, size_t block, float gain = 1.0f) {
  size_t frames = samples.size() / 2;
  for (size_t at = 0; at < frames; at += block) {
    limiter.process(samples.data() + at * 2, std::min(block, frames - at), gain);
  }
}

TEST(PeakLimiterTest, UnderTheCeilingTheMixPassesUnchangedOnlyLate) {
  PeakLimiter limiter(kRate, 2);
  std::vector<float> in = sine(4096, 0.85f, 440.0, 0.5f);  // -1.4 dBFS: under the -1 dBFS ceiling
  std::vector<float> out = in;
  runInBlocks(limiter, out, 1024);
  size_t late = limiter.latencyFrames();
  EXPECT_EQ(late, 66u);  // 1.5 ms at 44.1 kHz
  for (size_t i = 0; i + late < 4096; ++i) {
    ASSERT_FLOAT_EQ(out[2 * (i + late)], in[2 * i]) << i;
    ASSERT_FLOAT_EQ(out[2 * (i + late) + 1], in[2 * i + 1]) << i;
  }
  EXPECT_FLOAT_EQ(limiter.takeLowestGain(), 1.0f);
}

TEST(PeakLimiterTest, NothingComesOutAtTheCeilingWhateverGoesIn) {
  std::mt19937 random(19);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  struct Case {
    const char* what;
    std::vector<float> in;
    size_t block;
  };
  std::vector<float> impulses(8192, 0.0f);
  for (size_t i = 100; i < impulses.size(); i += 397) impulses[i] = (i % 2 ? 9.0f : -6.0f);
  std::vector<float> loudNoise(16384);
  for (float& value : loudNoise) value = 4.0f * noise(random);
  std::vector<float> step = sine(8192, 0.3f, 220.0);
  for (size_t i = 8192; i < step.size(); ++i) step[i] *= 10.0f;  // a burst that starts at once, mid-block
  std::vector<float> oneSided = sine(8192, 3.0f, 97.0, 0.0f);
  const std::vector<Case> cases = {
      {"lone spikes far over full scale", impulses, 1024},
      {"noise at four times full scale", loudNoise, 1024},
      {"a quiet tone jumping 20 dB", step, 1000},
      {"a loud tone on the left only, one frame at a time", oneSided, 1},
  };
  const float ceiling = std::pow(10.0f, -1.0f / 20.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PeakLimiter limiter(kRate, 2);
    std::vector<float> out = c.in;
    runInBlocks(limiter, out, c.block);
    EXPECT_LE(peakOf(out), ceiling * 1.00001f);
    EXPECT_LT(limiter.takeLowestGain(), 1.0f);
    EXPECT_GT(peakOf(out), 0.5f * ceiling);  // limited, not silenced
  }
}

TEST(PeakLimiterTest, ThePeakIsMetByARampAndTheLevelComesBack) {
  PeakLimiter limiter(kRate, 2);
  // A steady quiet tone with one loud 5 ms burst in the middle.
  std::vector<float> in = sine(kRate * 3 / 2, 0.5f, 440.0);
  for (size_t i = 22050; i < 22050 + 220; ++i) in[2 * i] = in[2 * i + 1] = 4.0f * (i % 2 ? 1.0f : -1.0f);
  std::vector<float> out = in;
  runInBlocks(limiter, out, 512);
  size_t late = limiter.latencyFrames();
  // No step in the gain: neighbouring output frames of the tone before the burst differ smoothly.
  float biggestJump = 0;
  for (size_t i = 22050 - 200 + late; i < 22050 + late; ++i) {
    biggestJump = std::max(biggestJump, std::fabs(out[2 * i] - out[2 * (i - 1)]));
  }
  EXPECT_LT(biggestJump, 0.2f);  // the tone alone moves up to 0.031 a frame; a hard step would jump ~0.4
  // Half a second later the tone is back at its own level.
  size_t back = 22050 + 220 + kRate / 2 + late;
  std::vector<float> tail(out.begin() + 2 * static_cast<long>(back), out.end());
  EXPECT_NEAR(peakOf(tail), 0.5f, 0.01f);
}

TEST(PeakLimiterTest, InputGainAppliesBeforeTheCeilingAndBrokenSamplesAreSilenced) {
  PeakLimiter limiter(kRate, 2);
  std::vector<float> in = sine(4096, 0.2f, 440.0);
  in[2 * 3000] = std::nanf("");
  in[2 * 3001] = INFINITY;
  std::vector<float> out = in;
  runInBlocks(limiter, out, 4096, 2.0f);  // 0.4 out: under the ceiling, so exact
  size_t late = limiter.latencyFrames();
  EXPECT_FLOAT_EQ(out[2 * (1000 + late)], 2.0f * in[2 * 1000]);
  EXPECT_EQ(out[2 * (3000 + late)], 0.0f);
  EXPECT_EQ(out[2 * (3001 + late)], 0.0f);
  for (float value : out) ASSERT_TRUE(std::isfinite(value));
}

}  // namespace
}  // namespace whisk
