// Sprite benchmark: whole frames as a player sees them. N sprites of S × S pixels showing frames of one
// atlas, each moved, rotated and tinted every frame, drawn and then waited for (glFinish is inside every
// timed frame, so the GPU's work counts), by whisk and, in the same program, by peers drawing the same
// scene the fastest way each offers:
// - whisk: node properties set (setPosition, setRotation), the director's frame loop through the
//   SceneRenderer (update, visit, batching, GL ES 2 submission) on a GL ES 2 context of SDL's offscreen
//   video driver;
// - SDL2's renderer (GL ES 2 back end, the same kind of context), all sprites in one SDL_RenderGeometry call;
// - SFML 2.5 (desktop GL through GLX, so it needs an X display: run under xvfb-run), into an
//   sf::RenderTexture of the same size: one sf::VertexArray of triangles for all sprites, and one sf::Sprite
//   per sprite drawn one by one.
// With GALLIUM_NOOP=1 Mesa drops every command, which leaves each program's own CPU work.
// Each frame also counts the C++ heap allocations (operator new) made on the calling thread, to show
// that a steady frame allocates nothing. Once SFML has made its GLX context, SDL's EGL contexts no longer
// start in the same process, so whisk and SDL run in one process and SFML in another, the processes
// taking turns: bench/sprites.sh runs them so.
// This file replaces the global operator new and delete with malloc and free; GCC then sees the two
// paired across inlined code and warns about a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/support/MovingScene.h"
#include "engine/director/Director.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "engine/scene2d/Sprite.h"

#ifdef WHISK_BENCH_HAS_SFML
#include <SFML/Graphics.hpp>
#endif

// --- counting every operator new of the calling thread

namespace {
thread_local uint64_t allocations = 0;
}  // namespace

void* operator new(size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

// The atlas: a 128 × 128 picture holding four 64 × 64 frames.
constexpr int kAtlasSize = 128;
constexpr int kFrameSize = 64;
constexpr int kWarmUpFrames = 3;  // buffers reach their steady size before the timing

bench::UvRect frameUv(size_t index) {
  float u = float(index % 2) * 0.5f, v = float(index / 2 % 2) * 0.5f;
  return {u, v, u + 0.5f, v + 0.5f};
}

// Runs `frame` for every iteration, after the warm-up, and reports allocations per timed frame.
template <typename Frame>
void timeFrames(benchmark::State& state, Frame&& frame) {
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  uint64_t before = allocations;
  for (auto _ : state) frame();
  state.counters["allocsPerFrame"] = double(allocations - before) / double(state.iterations());
  state.counters["sprites"] = double(state.range(0));
}

void BM_Whisk(benchmark::State& state) {
  if (!bench::startVideo()) return state.SkipWithError("SDL video does not start");
  SDL_Window* window = bench::openGLWindow("sprites_bench");
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return state.SkipWithError("no GL ES 2 context");
  {
    std::unique_ptr<whisk::SceneRenderer> sceneRenderer = whisk::SceneRenderer::create();
    std::vector<uint8_t> pixels = bench::checkPicture(kAtlasSize);
    whisk::RefPtr<whisk::Texture2D> atlas = whisk::Texture2D::create(pixels.data(), kAtlasSize, kAtlasSize);
    if (!sceneRenderer || !atlas) return state.SkipWithError("renderer does not start");
    whisk::Director* director = whisk::Director::getInstance();
    director->setFrameSize(whisk::Size(bench::kWidth, bench::kHeight));
    director->setDesignResolutionSize(bench::kWidth, bench::kHeight, whisk::ResolutionPolicy::noBorder);
    director->setClearColor({0, 0, 0, 1});
    sceneRenderer->attachToDirector();

    std::vector<whisk::RefPtr<whisk::SpriteFrame>> frames;
    for (int i = 0; i < 4; ++i) {
      whisk::Rect rect(float(i % 2 * kFrameSize), float(i / 2 * kFrameSize), kFrameSize, kFrameSize);
      frames.emplace_back(whisk::SpriteFrame::create(atlas, rect));
    }
    bench::MovingScene moving(int(state.range(0)), float(state.range(1)));
    whisk::Scene* scene = whisk::Scene::create();
    std::vector<whisk::Sprite*> sprites;
    moving.move([&](size_t i, const bench::MovingSprite& s) {
      whisk::Sprite* sprite = whisk::Sprite::createWithSpriteFrame(frames[i % 4]);
      sprite->setScale(moving.quadSize() / kFrameSize);
      sprite->setColor({s.tint.r, s.tint.g, s.tint.b});
      scene->addChild(sprite);
      sprites.push_back(sprite);
    });
    director->runWithScene(scene);
    timeFrames(state, [&] {
      moving.move([&](size_t i, const bench::MovingSprite& s) {
        sprites[i]->setPosition(s.position);
        sprites[i]->setRotation(-whisk::radiansToDegrees(s.angle));  // nodes turn clockwise
      });
      director->mainLoop(1.0f / 60);
      glFinish();
    });
    const whisk::RenderStatistics& statistics = sceneRenderer->renderer().statistics();
    state.counters["drawCalls"] = statistics.drawCalls;
    director->reset();
    frames.clear();
    atlas = nullptr;
    whisk::AutoreleasePool::current().drain();
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}

// SDL2's renderer, every sprite's four corners in one vertex list and one SDL_RenderGeometry call.
void BM_SDLOneCall(benchmark::State& state) {
  if (!bench::startVideo()) return state.SkipWithError("SDL video does not start");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  SDL_Window* window = bench::openGLWindow("sdl_bench");
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_RendererInfo info{};
  if (renderer) SDL_GetRendererInfo(renderer, &info);
  if (!renderer || std::string(info.name ? info.name : "") != "opengles2")  // SDL falls back to software
    return state.SkipWithError("no SDL GL ES 2 renderer");
  std::vector<uint8_t> pixels = bench::checkPicture(kAtlasSize);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kAtlasSize, kAtlasSize);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), kAtlasSize * 4);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // as whisk and SFML sample (SDL's default is nearest)
  // The picture is premultiplied, as whisk's are.
  SDL_SetTextureBlendMode(texture, SDL_ComposeCustomBlendMode(
                                       SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                       SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
  bench::MovingScene scene(int(state.range(0)), float(state.range(1)));
  std::vector<SDL_Vertex> vertices(scene.size() * 4);
  std::vector<int> indices(scene.size() * 6);
  for (size_t i = 0; i < scene.size(); ++i) {
    const int quad[6] = {0, 1, 2, 2, 1, 3};
    for (int k = 0; k < 6; ++k) indices[i * 6 + k] = int(i * 4) + quad[k];
  }
  timeFrames(state, [&] {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Vertex* v = vertices.data();
    size_t index = 0;
    scene.step([&](const bench::MovingSprite& s, whisk::Vec2 bl, whisk::Vec2 br, whisk::Vec2 tl, whisk::Vec2 tr) {
      SDL_Color color{s.tint.r, s.tint.g, s.tint.b, s.tint.a};
      bench::UvRect r = frameUv(index++);
      // SDL's y axis points down.
      *v++ = {{bl.x, bench::kHeight - bl.y}, color, {r.u0, r.v1}};
      *v++ = {{br.x, bench::kHeight - br.y}, color, {r.u1, r.v1}};
      *v++ = {{tl.x, bench::kHeight - tl.y}, color, {r.u0, r.v0}};
      *v++ = {{tr.x, bench::kHeight - tr.y}, color, {r.u1, r.v0}};
    });
    SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
    SDL_RenderFlush(renderer);
    glFinish();
  });
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}

#ifdef WHISK_BENCH_HAS_SFML
// SFML's own target and texture, made once for the whole program: SFML keeps an X connection per context
// it makes, and the many runs of a benchmark function would exhaust the display's connections.
struct SfmlTarget {
  sf::RenderTexture target;
  sf::Texture texture;
  sf::RenderStates states;

  bool start() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;  // SFML's GLX contexts need one (xvfb-run)
    if (!target.create(bench::kWidth, bench::kHeight)) return false;
    std::vector<uint8_t> pixels = bench::checkPicture(kAtlasSize);
    sf::Image image;
    image.create(kAtlasSize, kAtlasSize, pixels.data());
    if (!texture.loadFromImage(image)) return false;
    texture.setSmooth(true);
    states.texture = &texture;
    // The picture is premultiplied, as whisk's are.
    states.blendMode = sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha);
    return target.setActive(true);
  }
};

// Null without an X display or when SFML does not start. Each SFML benchmark leaves its context
// inactive at the end (SfmlActive): a thread with a GLX context current cannot make SDL's EGL one current.
SfmlTarget* sfmlTarget() {
  static SfmlTarget* started = [] {
    auto* target = new SfmlTarget;
    if (!target->start()) return static_cast<SfmlTarget*>(nullptr);
    target->target.setActive(false);
    return target;
  }();
  if (started) started->target.setActive(true);
  return started;
}

struct SfmlActive {
  SfmlTarget& sfml;
  ~SfmlActive() { sfml.target.setActive(false); }
};

void BM_SFMLVertexArray(benchmark::State& state) {
  SfmlTarget* target = sfmlTarget();
  if (!target) return state.SkipWithError("SFML does not start (no X display? run under xvfb-run)");
  SfmlTarget& sfml = *target;
  SfmlActive active{sfml};
  bench::MovingScene scene(int(state.range(0)), float(state.range(1)));
  sf::VertexArray vertices(sf::Triangles, scene.size() * 6);
  timeFrames(state, [&] {
    sfml.target.clear(sf::Color::Black);
    size_t index = 0;
    scene.step([&](const bench::MovingSprite& s, whisk::Vec2 bl, whisk::Vec2 br, whisk::Vec2 tl, whisk::Vec2 tr) {
      sf::Color color(s.tint.r, s.tint.g, s.tint.b, s.tint.a);
      bench::UvRect r = frameUv(index);
      // SFML's texture coordinates are in pixels and its y axis points down.
      auto vertex = [&](whisk::Vec2 p, float u, float v) {
        return sf::Vertex({p.x, bench::kHeight - p.y}, color, {u * kAtlasSize, v * kAtlasSize});
      };
      sf::Vertex corners[4] = {vertex(bl, r.u0, r.v1), vertex(br, r.u1, r.v1), vertex(tl, r.u0, r.v0),
                               vertex(tr, r.u1, r.v0)};
      const int quad[6] = {0, 1, 2, 2, 1, 3};
      for (int k = 0; k < 6; ++k) vertices[index * 6 + k] = corners[quad[k]];
      ++index;
    });
    sfml.target.draw(vertices, sfml.states);
    glFinish();
  });
}

void BM_SFMLSprites(benchmark::State& state) {
  SfmlTarget* target = sfmlTarget();
  if (!target) return state.SkipWithError("SFML does not start (no X display? run under xvfb-run)");
  SfmlTarget& sfml = *target;
  SfmlActive active{sfml};
  bench::MovingScene scene(int(state.range(0)), float(state.range(1)));
  std::vector<sf::Sprite> sprites(scene.size());
  scene.move([&](size_t i, const bench::MovingSprite& s) {
    bench::UvRect r = frameUv(i);
    sprites[i].setTexture(sfml.texture);
    sprites[i].setTextureRect(sf::IntRect(int(r.u0 * kAtlasSize), int(r.v0 * kAtlasSize), kFrameSize, kFrameSize));
    sprites[i].setOrigin(kFrameSize / 2.0f, kFrameSize / 2.0f);
    sprites[i].setScale(scene.quadSize() / kFrameSize, scene.quadSize() / kFrameSize);
    sprites[i].setColor(sf::Color(s.tint.r, s.tint.g, s.tint.b, s.tint.a));
  });
  timeFrames(state, [&] {
    sfml.target.clear(sf::Color::Black);
    scene.move([&](size_t i, const bench::MovingSprite& s) {
      sprites[i].setPosition(s.position.x, bench::kHeight - s.position.y);
      sprites[i].setRotation(-whisk::radiansToDegrees(s.angle));  // clockwise on a y-down screen
      sfml.target.draw(sprites[i], sfml.states);
    });
    glFinish();
  });
}
#endif

// Sprite counts × sides in pixels. 200,000 is for the no-op driver (engine CPU); on llvmpipe leave it out
// with --benchmark_filter='/(1000|20000)/'.
void spriteArgs(benchmark::internal::Benchmark* b) {
  for (int count : {1000, 20000, 200000})
    for (int side : {24, 64}) b->Args({count, side});
  b->ArgNames({"sprites", "px"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Whisk)->Apply(spriteArgs);
BENCHMARK(BM_SDLOneCall)->Apply(spriteArgs);
#ifdef WHISK_BENCH_HAS_SFML
BENCHMARK(BM_SFMLVertexArray)->Apply(spriteArgs);
BENCHMARK(BM_SFMLSprites)->Apply(spriteArgs);
#endif

}  // namespace
