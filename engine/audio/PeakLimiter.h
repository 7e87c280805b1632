// PeakLimiter: a look-ahead peak limiter for an interleaved float mix, so the sum of everything playing at
// once never reaches full scale. Plain C++ with no sound library: the SDL_mixer backend runs it on the
// mixed block in its post-mix hook, and any other backend can do the same.
// How it holds the ceiling: for every frame it takes the gain that frame needs (ceiling / its highest
// sample, at most 1), lets that gain recover towards 1 at the release rate, takes the smallest of those
// gains over the look-ahead window and smooths it with a moving average over the same window, and
// applies it to the frame that entered one window earlier. Every gain averaged for a frame is at most
// what that frame needs, so no output sample passes the ceiling, and a peak is met by a ramp as long as
// the window instead of a step. Below the ceiling the output is the input, delayed by the window.
// Deliberately does not: compress (nothing under the ceiling changes level), or allocate while running
// (process() runs on the audio thread; buffers are sized by the constructor).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace whisk {

class PeakLimiter {
 public:
  struct Settings {
    float ceilingDb = -1.0f;      // dBFS; no output sample reaches above this
    float lookaheadMs = 1.5f;     // the window: the delay it adds and the length of a gain ramp
    float releaseMs = 80.0f;      // time for the gain to climb back most of the way (1/e left) after a peak
  };

  PeakLimiter(int sampleRate, int channels, Settings settings);
  PeakLimiter(int sampleRate, int channels) : PeakLimiter(sampleRate, channels, Settings{}) {}

  // Limits `frames` interleaved frames in place. `inputGain` multiplies the input first (the mix's
  // headroom or make-up gain). Runs in constant time per frame.
  void process(float* samples, size_t frames, float inputGain = 1.0f);
  // Forgets the delay line and any gain reduction under way (silence in, as if just made).
  void reset();

  size_t latencyFrames() const { return window_ - 1; }
  float ceiling() const { return ceiling_; }
  // The smallest gain applied since the last call (1 when nothing was limited), for tests and meters.
  float takeLowestGain();

 private:
  int channels_;
  size_t window_;  // look-ahead frames + 1
  float ceiling_;
  float releaseCoefficient_;

  std::vector<float> delay_;     // latency frames of input, a ring
  std::vector<float> released_;  // the last window_ released gains, a ring: their minimum is taken
  std::vector<float> minima_;    // the last window_ minima, a ring: their mean is applied
  size_t position_ = 0;          // frames taken in
  float recovering_ = 1.0f;      // the gain climbing back towards 1 after a peak
  double sum_ = 0.0;             // of minima_
  float lowest_ = 1.0f;
};

}  // namespace whisk
