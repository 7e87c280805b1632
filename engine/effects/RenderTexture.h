// RenderTexture: a node that owns an off-screen picture (RGBA8888 with a 24-bit depth / 8-bit stencil
// buffer) which the game draws nodes into, reads back, saves as PNG and shows through a sprite.
//
// Drawing happens at once: begin() (or beginWithClear) makes the texture the renderer's target,
// drawNode() (or any node's visit with getRenderer()) submits into it, and end() sends everything to GL
// and returns to the previous target. So begin / draw / end may run outside the frame's drawing (in a
// touch handler or a timer) and newImage() or saveToFile() right after see the result. The renderer is
// the current SceneRenderer's (the host sets it). Nodes drawn with drawNode stand as if directly on the
// screen at the origin: their own transform applies, their parents' do not.
// Shown in the scene, the node draws its sprite: the picture upright and centred on the node's position.
// Sizes are in world units, one pixel per unit.
// Depends on: render (Renderer, RenderTarget, SceneRenderer), scene2d (Sprite), resources (Image, FileUtils).
// Does not: keep a copy of the pixels (a save reads and encodes them a strip at a time), or save other
// formats than PNG.
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/RenderTarget.h"
#include "engine/resources/Image.h"
#include "engine/scene/Node.h"

namespace whisk {

class Sprite;

class RenderTexture : public Node {
 public:
  // Null (logged) without a GL context or for an empty size.
  static RenderTexture* create(int width, int height);

  // --- drawing into it ------------------------------------------------------------------------------
  void begin();
  // begin(), then fill with the colour (premultiplied, as the engine's colours are) and clear depth and stencil.
  void beginWithClear(float r, float g, float b, float a);
  // Draws `node` into the texture (between begin and end).
  void drawNode(Node* node);
  // The same as if the texture's origin stood where `view` puts it: drawNode(node, translation(-x, -y))
  // draws the part of the picture that starts at (x, y).
  void drawNode(Node* node, const AffineTransform& view);
  void end();
  // A begin / clear / end of its own.
  void clear(float r, float g, float b, float a);
  // The renderer drawing between begin() and end(); null outside them or when begin() failed.
  Renderer* getRenderer() const { return drawing_; }

  // --- results --------------------------------------------------------------------------------------
  // The picture, upright (top row first), premultiplied; empty (logged) without a renderer.
  Image newImage();
  // newImage() into `image`, reusing its storage (a check repeated every few seconds allocates nothing).
  // False (logged) without a renderer; `image` is then empty.
  bool readImage(Image& image);
  using SaveCallback = std::function<void(RenderTexture* texture, const std::string& fullPath)>;
  // Writes a PNG (the name must end in ".png"; relative names go to the writable directory) through
  // FileUtils, so the write observer hears of it. The call-back runs once the file is written, before
  // this returns. False (logged) when the picture cannot be read or written.
  bool saveToFile(const std::string& name, bool withAlpha = true, const SaveCallback& callback = {});
  // Shows the texture upright at its size; what this node draws.
  Sprite* getSprite() const { return sprite_.get(); }
  Texture2D* getTexture() const { return target_->texture(); }
  RenderTarget* getRenderTarget() const { return target_.get(); }

  void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

 private:
  template <typename T, typename... Args>
  friend T* createAutoreleased(Args&&... args);
  template <typename T, typename Ready>
  friend T* createAutoreleasedBy(Ready&& ready);
  RenderTexture() = default;
  using Node::init;  // the base's init() stays visible beside this one
  bool init(int width, int height);
  // Runs `read` with this texture as the renderer's target; false (logged, naming `what`) without a renderer.
  bool reading(const char* what, const std::function<bool(Renderer&)>& read);

  RefPtr<RenderTarget> target_;
  RefPtr<Sprite> sprite_;
  Renderer* drawing_ = nullptr;
};

}  // namespace whisk
