#include "engine/render/TextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"

namespace whisk {

TextureCache& TextureCache::getInstance() {
  static TextureCache cache;
  return cache;
}

std::string TextureCache::keyFor(const std::string& name) const {
  std::string full = FileUtils::getInstance().fullPathForFilename(name);
  return full.empty() ? name : full;
}

Texture2D* TextureCache::addImage(const std::string& name) {
  if (name.empty()) {
    log("TextureCache::addImage: the file name is empty");
    return nullptr;
  }
  std::string key = keyFor(name);
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second.get();

  Image image;
  if (!image.loadFromFile(key)) return nullptr;  // Image has logged why
  ++decodes_;
  image.premultiplyAlpha();  // in place: the texture then takes the pixels without a premultiplied copy
  return addImage(image, key);
}

Texture2D* TextureCache::addImage(const Image& source, const std::string& key) {
  const Image* image = &source;
  Image smaller;
  int maxSide = Renderer::maxTextureSize();
  if (maxSide > 0 && std::max(source.getWidth(), source.getHeight()) > maxSide) {
    // Too big for this GPU: scale down rather than show nothing.
    smaller = source.scaledDown(maxSide);
    log("TextureCache: %s is %dx%d, larger than this GPU's %d; scaled to %dx%d", key.c_str(), source.getWidth(),
        source.getHeight(), maxSide, smaller.getWidth(), smaller.getHeight());
    image = &smaller;
  }
  PixelAlpha alpha = image->hasPremultipliedAlpha() ? PixelAlpha::premultiplied : PixelAlpha::premultiply;
  RefPtr<Texture2D> texture(Texture2D::create(image->getData(), image->getWidth(), image->getHeight(), alpha));
  if (!texture) return nullptr;
  // A scaled-down picture keeps the size the layouts expect.
  texture->setContentSize({static_cast<float>(source.getWidth()), static_cast<float>(source.getHeight())});
  texture->setPath(key);
  textures_[key] = texture;
  return texture.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
  auto it = textures_.find(keyFor(name));
  if (it == textures_.end()) it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
  if (textures_.erase(keyFor(name)) == 0) textures_.erase(name);
}

void TextureCache::removeTexture(Texture2D* texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second.get() == texture) {
      textures_.erase(it);
      return;
    }
  }
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    it = it->second->getReferenceCount() == 1 ? textures_.erase(it) : std::next(it);
  }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace whisk
