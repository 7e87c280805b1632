#include "engine/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace whisk {

PeakLimiter::PeakLimiter(int sampleRate, int channels, Settings settings)
    : channels_(std::max(1, channels)),
      window_(std::max<size_t>(2, static_cast<size_t>(std::lround(settings.lookaheadMs * 0.001f * sampleRate)) + 1)),
      ceiling_(std::pow(10.0f, std::min(settings.ceilingDb, 0.0f) / 20.0f)),
      releaseCoefficient_(std::exp(-1.0f / std::max(1.0f, settings.releaseMs * 0.001f * sampleRate))) {
  reset();
}

void PeakLimiter::reset() {
  delay_.assign((window_ - 1) * static_cast<size_t>(channels_), 0.0f);
  released_.assign(window_, 1.0f);
  minima_.assign(window_, 1.0f);
  sum_ = static_cast<double>(window_);
  position_ = 0;
  recovering_ = 1.0f;
  lowest_ = 1.0f;
}

float PeakLimiter::takeLowestGain() {
  float lowest = lowest_;
  lowest_ = 1.0f;
  return lowest;
}

void PeakLimiter::process(float* samples, size_t frames, float inputGain) {
  const size_t channels = static_cast<size_t>(channels_);
  const size_t latency = window_ - 1;
  for (size_t frame = 0; frame < frames; ++frame) {
    float* in = samples + frame * channels;
    // The gain this frame needs on its own.
    float peak = 0.0f;
    for (size_t c = 0; c < channels; ++c) {
      float value = in[c] * inputGain;
      if (!std::isfinite(value)) value = 0.0f;  // a broken decoder must not blow up the whole mix
      in[c] = value;
      peak = std::max(peak, std::fabs(value));
    }
    float needed = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    // Recover towards 1 at the release rate, never above what this frame needs.
    recovering_ = std::min(needed, 1.0f - (1.0f - recovering_) * releaseCoefficient_);
    const size_t slot = position_ % window_;
    released_[slot] = recovering_;
    // The smallest gain of the window, then the mean of the window's minima: the ramp towards a peak.
    float minimum = *std::min_element(released_.begin(), released_.end());
    sum_ += static_cast<double>(minimum) - static_cast<double>(minima_[slot]);
    minima_[slot] = minimum;
    float gain = static_cast<float>(sum_ / static_cast<double>(window_));
    lowest_ = std::min(lowest_, gain);
    // Swap this frame into the delay line and send out the one that entered `latency` frames ago.
    float* delayed = delay_.data() + (position_ % latency) * channels;
    for (size_t c = 0; c < channels; ++c) {
      // Rounding in the running mean can leave a few parts in ten million over the ceiling, far under
      // full scale; no clamp is needed, so none hides a fault in the gain.
      float out = delayed[c] * gain;
      delayed[c] = in[c];
      in[c] = out;
    }
    ++position_;
    if (position_ % (window_ * 4096) == 0) {  // keep the running sum exact over hours of play
      sum_ = 0.0;
      for (float value : minima_) sum_ += static_cast<double>(value);
    }
  }
}

}  // namespace whisk
