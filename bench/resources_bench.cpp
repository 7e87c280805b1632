// Resources benchmarks: decoding a large PNG and looking names up through the search paths.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"

namespace {

// A 1024 × 1024 picture with soft gradients, hard shapes and some noise, compressed like game art.
std::vector<uint8_t> encodedPicture() {
  const int side = 1024;
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
  // The fixed seed gives the same noise, and so the same picture to encode, on every run.
  std::mt19937 random(7);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * side + x) * 4];
      bool inCircle = (x - 512) * (x - 512) + (y - 512) * (y - 512) < 400 * 400;
      // The divisors keep each gradient within a byte: x = 1023 gives 255 here, and the largest x
      // + y, 2046, gives 255 in the alpha below.
      p[0] = static_cast<uint8_t>(x / 4);
      p[1] = static_cast<uint8_t>(y / 4);
      // A random number is drawn only outside the circle, where it adds noise of 0 to 31; inside,
      // blue is a flat 220.
      p[2] = static_cast<uint8_t>(inCircle ? 220 : (random() & 0x1f));
      p[3] = inCircle ? 255 : static_cast<uint8_t>((x + y) / 8);
    }
  }
  return whisk::Image(side, side, std::move(pixels)).encodePNG(true);
}

void decodePng1024(benchmark::State& state) {
  // Encoded once before the loop, so only decoding is timed.
  std::vector<uint8_t> encoded = encodedPicture();
  for (auto _ : state) {
    // A fresh image each round keeps one decode from reusing another's pixels; its destruction is
    // timed too.
    whisk::Image image;
    benchmark::DoNotOptimize(image.loadFromMemory(encoded.data(), encoded.size()));
  }
  // Throughput counts decoded RGBA bytes, 4 MiB a round, not the compressed size, which is
  // reported separately.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 1024 * 4);
  state.counters["png_bytes"] = static_cast<double>(encoded.size());
}
BENCHMARK(decodePng1024)->Unit(benchmark::kMillisecond);

// An asset tree like the game's: the file sits in the asset root, after two search paths that miss.
class AssetTree {
 public:
  AssetTree() {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "whisk-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(root_ + "/scenefiles");
    std::filesystem::create_directories(root_ + "/csv_google");
    std::filesystem::create_directories(root_ + "/PNG/decoration/icon/sprinkle");
    // The temporary stream closes at the end of this statement, so the file is on disk before any
    // lookup.
    std::ofstream(root_ + "/PNG/decoration/icon/sprinkle/sprinkle3.png") << "x";
    whisk::FileUtils& files = whisk::FileUtils::getInstance();
    files.setAssetRoot(root_);
    files.setSearchPaths({"scenefiles/", "csv_google/"});
  }
  ~AssetTree() { std::filesystem::remove_all(root_); }

 private:
  std::string root_;
};

void fullPathCached(benchmark::State& state) {
  AssetTree tree;
  whisk::FileUtils& files = whisk::FileUtils::getInstance();
  const std::string name = "PNG/decoration/icon/sprinkle/sprinkle3.png";
  // This untimed lookup checks the tree and also makes the first resolution, leaving repeats for
  // the loop.
  if (files.fullPathForFilename(name).empty()) state.SkipWithError("the asset tree is not set up");
  for (auto _ : state) benchmark::DoNotOptimize(files.fullPathForFilename(name));
}
BENCHMARK(fullPathCached);

void fullPathUncached(benchmark::State& state) {
  AssetTree tree;
  whisk::FileUtils& files = whisk::FileUtils::getInstance();
  const std::string name = "PNG/decoration/icon/sprinkle/sprinkle3.png";
  for (auto _ : state) {
    // Purging inside the loop makes every lookup start without cached entries; the purge's own
    // cost is part of the figure.
    files.purgeCachedEntries();
    benchmark::DoNotOptimize(files.fullPathForFilename(name));
  }
}
BENCHMARK(fullPathUncached);

}  // namespace
