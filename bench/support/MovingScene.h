// Shared by the drawing benchmarks: the moving scene they all draw (N rotated, tinted sprites bouncing
// around a 640 × 960 frame), SDL's offscreen video with a GL ES 2 window, and the same scene drawn through
// SDL2's own renderer (SDL_RenderGeometry) as the comparison. Header-only: each benchmark is one program.
#pragma once

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace bench {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr float kQuadSize = 24;  // the side of a sprite on screen unless a benchmark chooses another

struct MovingSprite {
  whisk::Vec2 position, velocity;
  float angle, spin;  // radians, counter-clockwise
  whisk::Color4B tint;
};

class MovingScene {
 public:
  explicit MovingScene(int count, float quadSize = kQuadSize) : quadSize_(quadSize) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < count; ++i) {
      sprites_.push_back({{unit(random) * kWidth, unit(random) * kHeight},
                          {unit(random) * 4 - 2, unit(random) * 4 - 2},
                          unit(random) * 6.28f,
                          unit(random) * 0.1f - 0.05f,
                          {uint8_t(unit(random) * 255), uint8_t(unit(random) * 255), uint8_t(unit(random) * 255), 255}});
    }
  }

  // Moves every sprite one step and calls apply(index, sprite).
  template <typename Apply>
  void move(Apply&& apply) {
    for (size_t i = 0; i < sprites_.size(); ++i) {
      MovingSprite& s = sprites_[i];
      s.position += s.velocity;
      if (s.position.x < 0 || s.position.x > kWidth) s.velocity.x = -s.velocity.x;
      if (s.position.y < 0 || s.position.y > kHeight) s.velocity.y = -s.velocity.y;
      s.angle += s.spin;
      apply(i, s);
    }
  }

  // Moves every sprite and hands its four corners (bottom-left, bottom-right, top-left, top-right) to
  // `emit`, computed as a node's transform would.
  template <typename Emit>
  void step(Emit&& emit) {
    move([&](size_t, const MovingSprite& s) {
      float c = std::cos(s.angle), sn = std::sin(s.angle);
      whisk::AffineTransform t{c, sn, -sn, c, s.position.x, s.position.y};
      float h = quadSize_ / 2;
      emit(s, t.apply({-h, -h}), t.apply({h, -h}), t.apply({-h, h}), t.apply({h, h}));
    });
  }

  size_t size() const { return sprites_.size(); }
  float quadSize() const { return quadSize_; }

 private:
  float quadSize_;
  std::vector<MovingSprite> sprites_;
};

// A side × side picture of soft-edged checks, premultiplied.
inline std::vector<uint8_t> checkPicture(int side) {
  std::vector<uint8_t> pixels(size_t(side) * side * 4);
  for (int i = 0; i < side * side; ++i) {
    uint8_t a = uint8_t(((i % side) ^ (i / side)) * (256 / side));
    pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = pixels[i * 4 + 3] = a;
  }
  return pixels;
}

inline bool startVideo() {
  static bool started = [] {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    return SDL_Init(SDL_INIT_VIDEO) == 0;
  }();
  return started;
}

inline SDL_Window* openGLWindow(const char* title) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  return SDL_CreateWindow(title, 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

// The texture rectangle a sprite shows, in texture coordinates (v = 0 at the top).
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Draws the moving scene each iteration through SDL's renderer from `pixels` (side × side), showing the
// `uv(index)` part of it on sprite `index`; `finish` waits for the GPU when there is one (outside the timing).
template <typename UvOf>
void drawWithSDL(benchmark::State& state, SDL_Renderer* renderer, const std::vector<uint8_t>& pixels, int side,
                 bool finish, UvOf&& uv) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, side, side);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), side * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  MovingScene scene(int(state.range(0)));
  const int indices[6] = {0, 1, 2, 2, 1, 3};
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    size_t index = 0;
    scene.step([&](const MovingSprite& s, whisk::Vec2 bl, whisk::Vec2 br, whisk::Vec2 tl, whisk::Vec2 tr) {
      SDL_Color color{s.tint.r, s.tint.g, s.tint.b, s.tint.a};
      UvRect r = uv(index++);
      // SDL's y axis points down.
      SDL_Vertex vertices[4] = {{{bl.x, kHeight - bl.y}, color, {r.u0, r.v1}},
                                {{br.x, kHeight - br.y}, color, {r.u1, r.v1}},
                                {{tl.x, kHeight - tl.y}, color, {r.u0, r.v0}},
                                {{tr.x, kHeight - tr.y}, color, {r.u1, r.v0}}};
      SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
    });
    SDL_RenderFlush(renderer);
    if (finish) {
      glFlush();
      state.PauseTiming();
      glFinish();
      state.ResumeTiming();
    }
  }
  SDL_DestroyTexture(texture);
}

// SDL's GL ES 2 renderer on its own offscreen window.
template <typename UvOf>
void drawWithSDLGLES2(benchmark::State& state, const std::vector<uint8_t>& pixels, int side, UvOf&& uv) {
  if (!startVideo()) return state.SkipWithError("SDL video does not start");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  SDL_Window* window = openGLWindow("sdl_bench");
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) return state.SkipWithError("no SDL GL ES 2 renderer");
  drawWithSDL(state, renderer, pixels, side, true, uv);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}

}  // namespace bench
