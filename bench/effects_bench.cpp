// Effects benchmark: the CPU side of particle systems (one frame's update of N live particles) and the
// eating check's pixel count over a whole 640 × 960 read-back. Drawing goes through the renderer like any
// quad batch and is measured by render_bench.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/PixelCount.h"

namespace {

whisk::ParticleSettings busySettings(int total) {
  whisk::ParticleSettings s;
  s.totalParticles = total;
  s.life = 2;
  s.lifeVariance = 0.5f;
  s.emissionRate = float(total) / s.life;
  s.angle = 90;
  s.angleVariance = 60;
  s.startSize = 16;
  s.endSize = 4;
  s.startColorVariance = {0.3f, 0.3f, 0.3f, 0};
  s.endColor = {1, 1, 1, 0};
  s.gravity.gravity = {0, -300};
  s.gravity.speed = 200;
  s.gravity.speedVariance = 50;
  s.gravity.radialAcceleration = 10;
  s.gravity.tangentialAcceleration = 20;
  return s;
}

void BM_ParticleUpdate(benchmark::State& state) {
  int total = int(state.range(0));
  whisk::RefPtr<whisk::ParticleSystem> system = whisk::ParticleSystem::createWithSettings(busySettings(total), nullptr);
  for (int frame = 0; frame < 180; ++frame) system->update(1.0f / 60.0f);  // fill up to a steady state
  for (auto _ : state) system->update(1.0f / 60.0f);
  state.counters["particles"] = system->getParticleCount();
  state.SetItemsProcessed(state.iterations() * system->getParticleCount());
  whisk::AutoreleasePool::current().drain();
}
BENCHMARK(BM_ParticleUpdate)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PixelCount(benchmark::State& state) {
  bool skipBlack = state.range(0) != 0;
  std::vector<uint8_t> rgba(640 * 960 * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = uint8_t(i * 7);
    rgba[i + 3] = uint8_t(i * 13);
  }
  whisk::Image image(640, 960, std::move(rgba));
  for (auto _ : state) benchmark::DoNotOptimize(whisk::countPixelsAboveAlpha(image, 10, {}, skipBlack));
  state.SetBytesProcessed(state.iterations() * int64_t(image.getDataSize()));
}
BENCHMARK(BM_PixelCount)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
