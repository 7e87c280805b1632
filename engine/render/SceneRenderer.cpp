/*
 * Draws a whole frame of a scene: the director supplies the frame, surface and visible area, and
 * the renderer then sets its views, clears, runs the backdrop, visits the scene and flushes. After
 * attachToDirector() the director's draw hook runs this with the running scene. The process-wide
 * current pointer does not own its instance, so the destructor resets it.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace whisk {

namespace {
SceneRenderer* currentInstance = nullptr;
}  // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::create() {
  std::unique_ptr<Renderer> renderer = Renderer::create();
  if (!renderer) return nullptr;  // Renderer has logged why
  std::unique_ptr<SceneRenderer> sceneRenderer(new SceneRenderer());
  sceneRenderer->renderer_ = std::move(renderer);
  return sceneRenderer;
}

SceneRenderer::~SceneRenderer() {
  if (attached_) Director::getInstance()->setDrawHook(nullptr);
  // Another instance may have become current since; it stays so.
  if (currentInstance == this) currentInstance = nullptr;
  // Atlas pages are GL textures: they go while this context is still current.
  fonts_.clear();
}

SceneRenderer* SceneRenderer::current() { return currentInstance; }

void SceneRenderer::setCurrent(SceneRenderer* sceneRenderer) { currentInstance = sceneRenderer; }

void SceneRenderer::attachToDirector() {
  // The hook captures a bare this, so attached_ records that the destructor has to take it out.
  Director::getInstance()->setDrawHook([this](Scene* running) { drawScene(running); });
  attached_ = true;
  setCurrent(this);
}

void SceneRenderer::drawScene(Scene* scene) {
  Director* director = Director::getInstance();
  Rect frame = director->getFrameRect();
  Size surface = director->getSurfaceSize();
  Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
  renderer_->beginFrame();
  // The surround is cleared first, through a view of the whole surface, because the second view
  // confines clearing to the frame. A 1080 by 1600 frame on a 1080 by 1920 surface is smaller in
  // height alone, which is enough.
  if (frame.size.width < surface.width || frame.size.height < surface.height) {
    renderer_->setScreenView(int(surface.width), int(surface.height), visible);
    renderer_->clear({surround_.r, surround_.g, surround_.b, 1.0f});
  }
  renderer_->setScreenView(int(frame.origin.x), int(frame.origin.y), int(frame.size.width), int(frame.size.height),
                           visible);
  const Color4F& c = director->getClearColor();
  // The director's clear colour is straight; the renderer clears with premultiplied colour.
  renderer_->clear({c.r * c.a, c.g * c.a, c.b * c.a, c.a});
  if (backdrop_) backdrop_(*renderer_);
  if (scene) scene->visit(renderer_.get(), AffineTransform::identity());
  renderer_->endFrame();
  ++framesDrawn_;
}

PixelImage SceneRenderer::screenshot() { return renderer_->readPixels(); }

}  // namespace whisk
