// Scene-file benchmark: how long the largest scene file takes to parse (our RapidJSON parser, and the
// raw parse of nlohmann-json against RapidJSON that chose the library) and to instantiate as nodes and
// widgets, with the pictures already in the texture cache so no decode is timed. The "busy screen" is
// generated: 240 nodes of every kind the game's step screens use (sprites, buttons with sounds, image
// views, panels, a scroll view of items, text) and a 6-track timeline, more than any screen of the game.
// It also reports how many pictures were decoded for all the instances (each must be decoded once).
// Needs a GL ES 2 context (SDL's offscreen driver on Mesa) because sprites take textures and labels
// font atlases (the font is DejaVu Sans from fonts-dejavu-core, already rasterised by the warm-up).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/scene/Node.h"
#include "engine/studio/SceneParser.h"
#include "engine/studio/SceneReader.h"
#include "engine/ui/Text.h"

namespace {

std::string busyScreen() {
  std::string nodes;
  auto add = [&](const std::string& node) { nodes += (nodes.empty() ? "" : ",\n") + node; };
  for (int i = 0; i < 40; ++i) {
    std::string n = std::to_string(i);
    add(R"({"kind": "sprite", "name": "deco)" + n + R"(", "position": [)" + std::to_string(i * 15) +
        R"(, 500], "picture": {"file": "p/a.png"}, "rotation": 5, "opacity": 220, "layout": {"percentX": 0.5}})");
    add(R"({"kind": "button", "name": "btn)" + n + R"(", "position": [100, )" + std::to_string(i * 20) +
        R"(], "normal": {"file": "p/b.png"}, "pressed": {"file": "p/b_p.png"}, "children": [{"name": "Audio", "audio": {"file": "s.mp3"}}]})");
    add(R"({"kind": "image", "name": "img)" + n + R"(", "position": [200, 300], "picture": {"file": "p/c.png"}, "size": [50, 50]})");
    add(R"({"kind": "panel", "name": "panel)" + n + R"(", "size": [100, 40], "backgroundColor": [255, 200, 200], "layout": {"left": 10, "top": 20}})");
    add(R"({"kind": "text", "name": "label)" + n + R"(", "position": [320, 40], "text": {"text": "Sprinkles", "fontSize": 30}})");
  }
  std::string items;
  for (int i = 0; i < 40; ++i) {
    items += std::string(i ? ",\n" : "") + R"({"kind": "button", "name": "item)" + std::to_string(i) +
             R"(", "position": [)" + std::to_string(60 + i * 120) + R"(, 80], "normal": {"file": "p/b.png"}})";
  }
  add(R"({"kind": "scrollView", "name": "ScrollView", "size": [640, 160], "direction": "horizontal", "innerSize": [4800, 160], "clipping": true, "children": [)" +
      items + "]}");
  std::string tracks;
  for (int i = 0; i < 6; ++i) {
    tracks += std::string(i ? ",\n" : "") + R"({"node": "btn)" + std::to_string(i) +
              R"(", "property": "position", "frames": [{"frame": 0, "value": [0, 0]}, {"frame": 30, "value": [10, 10], "ease": "backOut"}]})";
  }
  return R"({"format": "whisk-scene", "version": 1, "root": {"name": "root", "size": [640, 960], "children": [)" + nodes +
         R"(]}, "timeline": {"frameRate": 60, "animations": [{"name": "in", "start": 0, "end": 30}], "tracks": [)" + tracks + "]}}";
}

struct Fixture {
  std::string text = busyScreen();
  std::string folder;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<whisk::SceneRenderer> sceneRenderer;  // labels take their font atlases from it

  Fixture() {
    folder = (std::filesystem::temp_directory_path() / "whisk-studio-bench").string() + "/";
    std::filesystem::create_directories(folder + "p");
    std::ofstream(folder + "busy.csb") << text;
    whisk::Image picture(16, 16, std::vector<uint8_t>(16 * 16 * 4, 200));
    for (const char* name : {"p/a.png", "p/b.png", "p/b_p.png", "p/c.png"}) picture.saveToPNG(folder + name, true);
    whisk::FileUtils::getInstance().setAssetRoot(folder);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    window = SDL_CreateWindow("studio_bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return;
    sceneRenderer = whisk::SceneRenderer::create();
    whisk::SceneRenderer::setCurrent(sceneRenderer.get());
    whisk::ui::Text::setDefaultFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_RawParse_Nlohmann(benchmark::State& state) {
  const std::string& text = fixture().text;
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_RawParse_Nlohmann)->Unit(benchmark::kMicrosecond);

void BM_RawParse_RapidJson(benchmark::State& state) {
  const std::string& text = fixture().text;
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    benchmark::DoNotOptimize(document.IsObject());
  }
}
BENCHMARK(BM_RawParse_RapidJson)->Unit(benchmark::kMicrosecond);

void BM_ParseScene(benchmark::State& state) {
  const std::string& text = fixture().text;
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(whisk::studio::parseScene("busy.csb", text, error));
}
BENCHMARK(BM_ParseScene)->Unit(benchmark::kMicrosecond);

// Parse and build, as a screen does the first time: the parsed form is dropped every round.
void BM_ParseAndInstantiate(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.context) return state.SkipWithError("no GL ES 2 context");
  whisk::Director::getInstance();
  auto& reader = whisk::studio::SceneReader::getInstance();
  whisk::RefPtr<whisk::Node> warm = reader.createNode("busy.csb");  // pictures decoded here, once
  size_t decodes = whisk::TextureCache::getInstance().getDecodeCount();
  for (auto _ : state) {
    reader.purgeCache();
    whisk::RefPtr<whisk::Node> root = reader.createNode("busy.csb");
    benchmark::DoNotOptimize(root.get());
    root = nullptr;
    whisk::AutoreleasePool::current().drain();
  }
  state.counters["decodesDuringRun"] = double(whisk::TextureCache::getInstance().getDecodeCount() - decodes);
  state.counters["decodesTotal"] = double(whisk::TextureCache::getInstance().getDecodeCount());
}
BENCHMARK(BM_ParseAndInstantiate)->Unit(benchmark::kMicrosecond);

// Building again from the cached parse (a dialog opened a second time).
void BM_Instantiate(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.context) return state.SkipWithError("no GL ES 2 context");
  auto& reader = whisk::studio::SceneReader::getInstance();
  reader.createNode("busy.csb");
  whisk::AutoreleasePool::current().drain();
  for (auto _ : state) {
    whisk::RefPtr<whisk::Node> root = reader.createNode("busy.csb");
    benchmark::DoNotOptimize(root.get());
    root = nullptr;
    whisk::AutoreleasePool::current().drain();
  }
}
BENCHMARK(BM_Instantiate)->Unit(benchmark::kMicrosecond);

}  // namespace
