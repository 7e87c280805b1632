/*
 * Renders a scene through one owned Renderer and builds screenshots on the same path: a screenshot
 * draws a new frame, reads it back and saves it, so it needs no earlier draw call.
 */
#include "engine/host/FrameDrawer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/Image.h"
#include "engine/scene/Scene.h"

namespace whisk {

std::unique_ptr<FrameDrawer> FrameDrawer::create() {
  std::unique_ptr<Renderer> renderer = Renderer::create();
  if (!renderer) return nullptr;
  return std::unique_ptr<FrameDrawer>(new FrameDrawer(std::move(renderer)));
}

void FrameDrawer::draw(Scene* scene, const Size& pixels) {
  Director* director = Director::getInstance();
  renderer_->beginFrame();
  // The visible area is read from the director again for each frame, so a change to it takes
  // effect on the next draw.
  renderer_->setScreenView(int(pixels.width), int(pixels.height),
                           Rect(director->getVisibleOrigin(), director->getVisibleSize()));
  renderer_->clear(director->getClearColor());
  if (scene) scene->visit(renderer_.get(), AffineTransform::identity());
  renderer_->endFrame();
}

bool FrameDrawer::screenshot(Scene* scene, const Size& pixels, const std::string& path) {
  draw(scene, pixels);
  PixelImage frame = renderer_->readPixels();
  // A zero width marks a failed read-back and is caught before an Image is built.
  if (frame.width == 0) {
    log("FrameDrawer: the frame could not be read back for %s", path.c_str());
    return false;
  }
  Image image(frame.width, frame.height, std::move(frame.pixels), Image::Alpha::Premultiplied);
  return image.saveToPNG(path, false);
}

}  // namespace whisk
