/*
 * Manages the life of one GL texture. create checks the context and size, converts alpha if asked,
 * uploads, and builds the object only once GL has accepted the pixels, so a failure leaves no
 * half-made texture. updateRegion later overwrites part of the same storage, and the destructor
 * gives the name back to GL.
 */
#include "engine/render/Texture2D.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"

namespace whisk {

namespace {

// Works on a copy because the caller's pixels are const. The size_t cast comes first so the
// product is not computed in int.
std::vector<uint8_t> premultiplied(const uint8_t* pixels, int width, int height) {
  std::vector<uint8_t> out(pixels, pixels + size_t(width) * height * 4);
  premultiplyRGBA(out.data(), size_t(width) * height);
  return out;
}

}  // namespace

Texture2D* Texture2D::create(const uint8_t* pixels, int width, int height, PixelAlpha alpha) {
  if (!gl::hasCurrentContext()) {
    log("Texture2D: cannot create a %dx%d texture before a GL context exists", width, height);
    return nullptr;
  }
  int maxSize = Renderer::maxTextureSize();
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    log("Texture2D: size %dx%d is outside 1..%d", width, height, maxSize);
    return nullptr;
  }
  // Declared out here because pixels may point into it until the upload.
  std::vector<uint8_t> converted;
  if (pixels && alpha == PixelAlpha::premultiply) {
    converted = premultiplied(pixels, width, height);
    pixels = converted.data();
  }

  while (glGetError() != GL_NO_ERROR) {}  // a stale error must not be blamed on this upload
  GLuint name = 0;
  glGenTextures(1, &name);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, name);
  // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
  // be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows are read tightly packed whatever alignment was set before; at 8, a 3-pixel row of 12
  // bytes would be read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    glDeleteTextures(1, &name);
    log("Texture2D: GL refused a %dx%d texture (error 0x%04x)", width, height, error);
    return nullptr;
  }
  auto* texture = new Texture2D();
  // The caller gets no reference of its own and must take one to keep the texture.
  texture->autorelease();
  texture->name_ = name;
  texture->width_ = width;
  texture->height_ = height;
  texture->contentSize_ = Size(float(width), float(height));
  texture->premultiplied_ = alpha != PixelAlpha::straight;
  return texture;
}

Texture2D::~Texture2D() {
  if (name_) glDeleteTextures(1, &name_);
}

// Leaves this texture bound on unit 0. The source rows must be exactly width * 4 bytes apart, so a
// piece of a wider picture has to be packed first.
void Texture2D::updateRegion(int x, int y, int width, int height, const uint8_t* pixels) {
  WHISK_ASSERT(x >= 0 && y >= 0 && x + width <= width_ && y + height <= height_, "region outside the texture");
  if (width <= 0 || height <= 0) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

}  // namespace whisk
