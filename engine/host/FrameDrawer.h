// FrameDrawer: draws the running scene into the host's GL framebuffer and reads frames back for
// screenshots. Depends on: the renderer (a GL context must be current). Does not: swap buffers.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace whisk {

class Scene;

class FrameDrawer {
 public:
  // Null (logged) without a current GL context.
  static std::unique_ptr<FrameDrawer> create();

  // Draws `scene` (null: only the clear colour) over a framebuffer of `pixels`.
  void draw(Scene* scene, const Size& pixels);
  // Draws and reads the frame back; writes it as a PNG (absolute path). False with one log line on failure.
  bool screenshot(Scene* scene, const Size& pixels, const std::string& path);

 private:
  explicit FrameDrawer(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {}
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace whisk
