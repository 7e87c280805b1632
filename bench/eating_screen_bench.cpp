// The eating screen's own costs on a 1080 × 1920 phone frame, on the game's real screen and assets:
// - a bite's measurement: the eating check of the screen (the baked top and a 300 × 352 decorated cream
//   with a dozen bites, drawn off screen by themselves into a 640 × 1138 picture, read back, counted);
// - the album picture of the camera button, part by part: drawing the screen into a new render texture of
//   the visible size and reading it back (in the frame the button is pressed), encoding the PNG (on the
//   pop-up's worker thread) and writing the file (in the frame of the first save or share).
// Software GL (Mesa llvmpipe) on the EGL surfaceless context of the tests; each iteration ends with the
// GPU idle, so the figures are whole costs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/effects/RenderTexture.h"
#include "engine/render/GL.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/scene/Scene.h"
#include "game/app/CMVisibleRect.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/app/ScreenTable.h"
#include "game/framework/eat/CheckEatPercent.h"
#include "game/screens/EatLayer.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

using namespace whisk;

// The eating screen entered at 1080 × 1920, the cupcake landed and measured whole, a dozen bites taken.
struct EatingScreen {
  EatingScreen() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!testing::makeTestContextCurrent()) return;
    sceneRenderer = SceneRenderer::create();
    if (!sceneRenderer) return;
    SceneRenderer::setCurrent(sceneRenderer.get());
    FileUtils& files = FileUtils::getInstance();
    files.setAssetRoot(WHISK_ASSET_DIR);
    files.setSearchPaths({"scenefiles/"});
    std::string pattern = (std::filesystem::temp_directory_path() / "eating-bench-XXXXXX").string();
    writable = mkdtemp(pattern.data());
    files.setWritablePath(writable);
    std::vector<uint8_t> cream(300 * 352 * 4);
    for (size_t i = 0; i < cream.size(); i += 4) cream[i] = 0x9f, cream[i + 1] = 0xe3, cream[i + 2] = 0xc9, cream[i + 3] = 255;
    Image(300, 352, std::move(cream)).saveToPNG("fileImage.png", true);

    Director* director = Director::getInstance();
    director->setFrameSize({1080, 1920});
    CMVisibleRect::setupVisibleRect(640, 960);
    FoodData::setFlavor("Strawberry");
    FoodData::saveDecorationCupindex(2);
    EatLayer::isFirstEat = false;
    registerScreens();
    SceneFlow::runFirst("EatLayer");
    frames(240);
    Scene* scene = director->getRunningScene();
    layer = scene && !scene->getChildren().empty() ? dynamic_cast<EatLayer*>(scene->getChildren().front()) : nullptr;
    if (!layer) return;
    for (int i = 0; i < 12; ++i) {
      Vec2 point(200.0f + 20 * i, 330.0f + 25 * i);
      director->getTouchInput().began(1, point);
      frames(1);
      director->getTouchInput().ended(1, point);
      frames(1);
    }
  }
  ~EatingScreen() {
    Director::getInstance()->reset();
    AutoreleasePool::current().drain();
    SceneRenderer::setCurrent(nullptr);
    sceneRenderer.reset();
    std::error_code error;
    std::filesystem::remove_all(writable, error);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop(1.0f / 60);
  }
  bool ready() const { return layer != nullptr; }

  std::unique_ptr<SceneRenderer> sceneRenderer;
  std::string writable;
  EatLayer* layer = nullptr;
};

EatingScreen& eating() {
  static EatingScreen s;
  return s;
}

void BM_EatingScreenBiteMeasurement(benchmark::State& state) {
  EatingScreen& s = eating();
  if (!s.ready()) return state.SkipWithError("no GL context or no eating screen");
  CheckEatPercent* check = s.layer->getEatCheck();
  for (auto _ : state) {
    check->checkSchedle(0);
    glFinish();
  }
  state.counters["visible"] = check->getCurrentCount();
}
BENCHMARK(BM_EatingScreenBiteMeasurement)->Unit(benchmark::kMillisecond);

// What the camera button does before the pop-up shows: a new target of the visible size, the screen
// drawn into it, the picture read back.
void BM_AlbumPictureRenderAndRead(benchmark::State& state) {
  EatingScreen& s = eating();
  if (!s.ready()) return state.SkipWithError("no GL context or no eating screen");
  const Size visible = Director::getInstance()->getVisibleSize();
  for (auto _ : state) {
    RefPtr<RenderTexture> picture(RenderTexture::create(int(visible.width), int(visible.height)));
    picture->beginWithClear(0, 0, 0, 0);
    picture->drawNode(s.layer);
    picture->end();
    Image image = picture->newImage();
    benchmark::DoNotOptimize(image.getData());
  }
  AutoreleasePool::current().drain();
  state.counters["pixels"] = visible.width * visible.height;
}
BENCHMARK(BM_AlbumPictureRenderAndRead)->Unit(benchmark::kMillisecond);

Image albumPicture(EatingScreen& s) {
  const Size visible = Director::getInstance()->getVisibleSize();
  RefPtr<RenderTexture> picture(RenderTexture::create(int(visible.width), int(visible.height)));
  picture->beginWithClear(0, 0, 0, 0);
  picture->drawNode(s.layer);
  picture->end();
  Image image = picture->newImage();
  AutoreleasePool::current().drain();
  return image;
}

// The first save or share, on the UI thread: the worker's PNG written (atomically, synced) into the
// writable folder.
void BM_AlbumPictureWriteOnly(benchmark::State& state) {
  EatingScreen& s = eating();
  if (!s.ready()) return state.SkipWithError("no GL context or no eating screen");
  const std::vector<uint8_t> png = albumPicture(s).encodePNG(true);
  for (auto _ : state) benchmark::DoNotOptimize(FileUtils::getInstance().writeDataToFile(png, "bench.png"));
  state.counters["bytes"] = png.size();
}
BENCHMARK(BM_AlbumPictureWriteOnly)->Unit(benchmark::kMillisecond);

// The PNG encoding, on the pop-up's worker thread while "in" plays.
void BM_AlbumPictureEncodeOnly(benchmark::State& state) {
  EatingScreen& s = eating();
  if (!s.ready()) return state.SkipWithError("no GL context or no eating screen");
  Image image = albumPicture(s);
  for (auto _ : state) benchmark::DoNotOptimize(image.encodePNG(true));
}
BENCHMARK(BM_AlbumPictureEncodeOnly)->Unit(benchmark::kMillisecond);

}  // namespace
