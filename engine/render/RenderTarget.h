// RenderTarget: an off-screen framebuffer with an RGBA8888 colour texture and a 24-bit depth / 8-bit
// stencil buffer (one packed buffer when GL_OES_packed_depth_stencil is offered, and in WebGL, else two),
// or, made with Buffers::colorOnly, the colour texture alone (for drawing that never clips: a clipping
// node drawn into it logs and draws unclipped, see Renderer::beginStencilLayer).
// Drawn into between Renderer::pushRenderTarget and popRenderTarget; read back with Renderer::readPixels.
//
// Its texture is upside down compared with uploaded pictures: texel row 0 is the bottom of what was drawn.
// A sprite showing it must swap v (v = 1 at its bottom edge, v = 0 at its top), which Texture2D::isUpsideDown
// tells it to do.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "engine/render/Texture2D.h"

namespace whisk {

class RenderTarget : public Ref {
 public:
  // `size` in world units; the buffers have ceil(size × pixelsPerUnit) pixels. Null (logged) without a
  // GL context, for an empty size, or when the framebuffer is incomplete.
  enum class Buffers { colorDepthStencil, colorOnly };
  static RenderTarget* create(Size size, float pixelsPerUnit = 1.0f, Buffers buffers = Buffers::colorDepthStencil);
  ~RenderTarget() override;

  Texture2D* texture() const { return texture_.get(); }
  // The world-unit area the target shows: (0, 0) to size, mapped onto all of its pixels.
  Size size() const { return size_; }
  int pixelsWide() const { return texture_->pixelsWide(); }
  int pixelsHigh() const { return texture_->pixelsHigh(); }
  uint32_t framebuffer() const { return framebuffer_; }
  bool hasStencil() const { return depthStencil_ != 0; }
  int stencilBits() const { return hasStencil() ? 8 : 0; }
  // The stencil bits that may be set somewhere in the buffer: the renderer's clipping picks a clean bit
  // for a new layer instead of clearing one. All of them until the first clear (the contents are undefined).
  uint8_t dirtyStencilBits() const { return dirtyStencilBits_; }
  void setDirtyStencilBits(uint8_t bits) { dirtyStencilBits_ = bits; }

 private:
  RenderTarget() = default;

  RefPtr<Texture2D> texture_;
  Size size_;
  uint32_t framebuffer_ = 0;
  uint32_t depthStencil_ = 0;  // the packed buffer, or the depth buffer when separate
  uint32_t stencil_ = 0;       // only when separate
  uint8_t dirtyStencilBits_ = 0xff;
};

}  // namespace whisk
