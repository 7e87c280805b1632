// Rainbow cupcake benchmark: the chosen cupcake of the rainbow baking screen drawn in four bands into its
// canvas (a render texture of the front-view cup's size, each band through the "TextureMix" program and
// flushed at once) and written as rainbow_cupcake.png into the writable directory, as the screen does when
// the cupcake has been lifted; and the two halves on their own. The director runs a 1080 × 1920 frame laid
// out as the game lays it out (640 design units wide); the band pictures are the shipped ones (the built
// asset tree). Software GL (Mesa llvmpipe) on the EGL surfaceless context the tests use.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/effects/RenderTexture.h"
#include "engine/render/GL.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "game/app/CMVisibleRect.h"
#include "game/app/FoodData.h"
#include "game/screens/BakeRainbowLayer.h"
#include "game/screens/MixTextureNode.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

// The front-view cup ("PNG/rainbow cupcake/4/cup/cup%d_1.png") the chosen cupcake is drawn into.
const whisk::Size kCanvas{280, 300};
const char* const kBands = "PNG/rainbow cupcake/4/%s0.png";
const std::vector<RainbowCupcake> kFourBands = {{"purple", 0.2f}, {"cyan", 0.4f}, {"yellow", 0.55f}, {"green", 1.0f}};

struct Game {
  Game() {
    if (!whisk::testing::makeTestContextCurrent()) return;
    sceneRenderer = whisk::SceneRenderer::create();
    if (!sceneRenderer) return;
    whisk::SceneRenderer::setCurrent(sceneRenderer.get());
    whisk::FileUtils& files = whisk::FileUtils::getInstance();
    files.setAssetRoot(WHISK_ASSET_DIR);
    writable = std::filesystem::temp_directory_path() / ("rainbow-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(writable);
    files.setWritablePath(writable.string());
    whisk::Director::getInstance()->setFrameSize({1080, 1920});
    CMVisibleRect::setupVisibleRect(640, 960);
    ready = true;
  }
  // The texture cache is a process-wide service gone by now: only what this object made is undone.
  ~Game() {
    whisk::AutoreleasePool::current().drain();
    whisk::SceneRenderer::setCurrent(nullptr);
    sceneRenderer.reset();
    std::filesystem::remove_all(writable);
  }
  std::unique_ptr<whisk::SceneRenderer> sceneRenderer;
  std::filesystem::path writable;
  bool ready = false;
};

Game& game() {
  static Game g;
  return g;
}

// Drawing and saving, as the screen does them one after the other; the band pictures already decoded
// (the screen has shown the tin's cupcakes by then, and the chosen cupcake's pictures are small).
void BM_StripedCupcakeDrawAndSave(benchmark::State& state) {
  if (!game().ready) return state.SkipWithError("no GL context");
  for (auto _ : state) {
    whisk::RefPtr<MixTextureNode> cupcake(BakeRainbowLayer::makeStriped(kCanvas, kFourBands, kBands));
    if (!cupcake || !BakeRainbowLayer::saveCupcake(cupcake.get())) return state.SkipWithError("not drawn or saved");
    whisk::AutoreleasePool::current().drain();
  }
}
BENCHMARK(BM_StripedCupcakeDrawAndSave)->Unit(benchmark::kMillisecond);

// The same with the four band pictures read from their files each time (the first cupcake of a run).
void BM_StripedCupcakeDrawAndSaveColdPictures(benchmark::State& state) {
  if (!game().ready) return state.SkipWithError("no GL context");
  for (auto _ : state) {
    whisk::TextureCache::getInstance().removeAllTextures();
    whisk::RefPtr<MixTextureNode> cupcake(BakeRainbowLayer::makeStriped(kCanvas, kFourBands, kBands));
    if (!cupcake || !BakeRainbowLayer::saveCupcake(cupcake.get())) return state.SkipWithError("not drawn or saved");
    whisk::AutoreleasePool::current().drain();
  }
}
BENCHMARK(BM_StripedCupcakeDrawAndSaveColdPictures)->Unit(benchmark::kMillisecond);

// Only the four bands into a new canvas, finished on the GPU.
void BM_StripedCupcakeDrawOnly(benchmark::State& state) {
  if (!game().ready) return state.SkipWithError("no GL context");
  for (auto _ : state) {
    whisk::RefPtr<MixTextureNode> cupcake(BakeRainbowLayer::makeStriped(kCanvas, kFourBands, kBands));
    glFinish();
    whisk::AutoreleasePool::current().drain();
  }
}
BENCHMARK(BM_StripedCupcakeDrawOnly)->Unit(benchmark::kMillisecond);

// Only the save: read back, PNG-encode, write the file (the old one and its cached texture dropped first).
void BM_StripedCupcakeSaveOnly(benchmark::State& state) {
  if (!game().ready) return state.SkipWithError("no GL context");
  whisk::RefPtr<MixTextureNode> cupcake(BakeRainbowLayer::makeStriped(kCanvas, kFourBands, kBands));
  if (!cupcake) return state.SkipWithError("not drawn");
  for (auto _ : state) {
    if (!BakeRainbowLayer::saveCupcake(cupcake.get())) return state.SkipWithError("not saved");
  }
  whisk::AutoreleasePool::current().drain();
}
BENCHMARK(BM_StripedCupcakeSaveOnly)->Unit(benchmark::kMillisecond);

}  // namespace
