/*
 * Builds an off-screen framebuffer around a new texture and frees its GL objects on destruction.
 * Creation makes the texture first, then attaches it and whichever depth and stencil storage the
 * platform accepts, and hands the target out only once GL reports the framebuffer complete. The
 * framebuffer bound on entry is bound again before returning.
 */
#include "engine/render/RenderTarget.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/GL.h"

namespace whisk {

RenderTarget* RenderTarget::create(Size size, float pixelsPerUnit, Buffers buffers) {
  if (!gl::hasCurrentContext()) {
    log("RenderTarget: cannot create a target before a GL context exists");
    return nullptr;
  }
  // Rounding up keeps a partly covered last pixel: 100.5 units at 1.5 pixels per unit is 150.75,
  // so 151 pixels. The content size below stays 100.5 units.
  int width = int(std::ceil(size.width * pixelsPerUnit));
  int height = int(std::ceil(size.height * pixelsPerUnit));
  Texture2D* texture = Texture2D::create(nullptr, width, height, PixelAlpha::premultiplied);
  if (!texture) return nullptr;
  texture->setContentSize(size);
  texture->setUpsideDown(true);

  auto* target = new RenderTarget();
  // Done before any GL object is made, so an early return needs no cleanup; a caller that keeps
  // the target must hold its own reference.
  target->autorelease();
  target->texture_ = texture;
  target->size_ = size;

  // Renderer binds a framebuffer in applyTargetState, not at each flush, so leaving this one bound
  // would send later batches into it.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &target->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->glName(), 0);
  if (buffers == Buffers::colorOnly) {
    // The colour texture alone: no depth or stencil memory.
  } else if (gl::isWebGL()) {
    // WebGL 1 refuses a framebuffer with separate depth and stencil buffers; its own packed
    // DEPTH_STENCIL renderbuffer (core, no extension) is attached at DEPTH_STENCIL_ATTACHMENT.
    constexpr GLenum kDepthStencil = 0x84F9, kDepthStencilAttachment = 0x821A;
    glGenRenderbuffers(1, &target->depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, target->depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, kDepthStencil, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, kDepthStencilAttachment, GL_RENDERBUFFER, target->depthStencil_);
  } else if (gl::hasExtension("GL_OES_packed_depth_stencil")) {
    glGenRenderbuffers(1, &target->depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, target->depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    // One renderbuffer serves both attachment points; stencil_ stays 0, so the destructor deletes
    // it once.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depthStencil_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target->depthStencil_);
  } else {
    // Plain GL ES 2 guarantees only 16-bit depth; take 24 bits when the extension allows.
    GLenum depthFormat = gl::hasExtension("GL_OES_depth24") ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16;
    // Holds depth alone here, yet hasStencil() tests this field, so the stencil buffer must be
    // made along with it.
    glGenRenderbuffers(1, &target->depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, target->depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depthStencil_);
    glGenRenderbuffers(1, &target->stencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, target->stencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target->stencil_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // Checks the framebuffer currently bound, so it has to come before the old binding returns.
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log("RenderTarget: %dx%d framebuffer is incomplete (status 0x%04x)", width, height, status);
    return nullptr;  // the pool deletes the half-made target and its buffers
  }
  return target;
}

RenderTarget::~RenderTarget() {
  // A zero name was never generated: a colorOnly target has no renderbuffers to delete.
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
  if (stencil_) glDeleteRenderbuffers(1, &stencil_);
}

}  // namespace whisk
