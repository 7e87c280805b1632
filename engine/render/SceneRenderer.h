// SceneRenderer: draws the director's scene into the GL context it was made on.
//
// It owns the context's Renderer and FontAtlasCache (text nodes share atlases through it). drawScene sets
// the screen view from the director's frame (placed in its surface, the rest filled with the surround
// colour) and visible area, clears with the director's clear colour,
// visits the scene from the identity transform and ends the frame. The host makes one per GL context,
// calls attachToDirector() to install it as the director's draw hook and as the process-wide current
// instance (SceneRenderer::current(), how nodes such as Label find the font cache while they draw).
//
// Depends on: Renderer (GL ES 2), FontAtlas, director (sizes, clear colour, the draw hook), scene (Node).
// Does not: create contexts or swap buffers (the host does), or draw anything but the scene it is given.
#pragma once

#include <functional>
#include <memory>

#include "engine/render/FontAtlas.h"
#include "engine/render/Renderer.h"

namespace whisk {

class Scene;

class SceneRenderer {
 public:
  // Null (logged) when the renderer cannot start (no current GL context, a program failed).
  static std::unique_ptr<SceneRenderer> create();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // The instance nodes draw with; null when none is set. The host sets it (attachToDirector does).
  static SceneRenderer* current();
  static void setCurrent(SceneRenderer* sceneRenderer);
  // Becomes the director's draw hook and the current instance; the destructor undoes both.
  void attachToDirector();

  // A whole frame of `scene` (a null scene gives a cleared frame).
  void drawScene(Scene* scene);
  // Drawn after the clear and before the scene, in the frame's pixel view (a host's camera preview,
  // seen wherever the scene leaves the clear colour transparent). Empty: nothing.
  using Backdrop = std::function<void(Renderer& renderer)>;
  void setBackdrop(Backdrop backdrop) { backdrop_ = std::move(backdrop); }
  // The colour around a frame placed in a larger surface (Director::setFramePlacement): straight RGBA.
  void setSurroundColor(const Color4F& color) { surround_ = color; }
  // The screen as last drawn, upright RGBA8888; call before the host swaps buffers.
  PixelImage screenshot();

  Renderer& renderer() { return *renderer_; }
  FontAtlasCache& fontAtlasCache() { return fonts_; }
  uint64_t framesDrawn() const { return framesDrawn_; }

 private:
  SceneRenderer() = default;

  std::unique_ptr<Renderer> renderer_;
  FontAtlasCache fonts_;
  bool attached_ = false;
  uint64_t framesDrawn_ = 0;
  Backdrop backdrop_;
  Color4F surround_{0.43f, 0.36f, 0.52f, 1.0f};  // a calm dusk lilac
};

}  // namespace whisk
