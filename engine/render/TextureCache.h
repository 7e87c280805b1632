// TextureCache: one texture per picture file, keyed by the file's full path.
//
// addImage resolves a name through the search paths, decodes the PNG once, scales it down when it is
// larger than the GPU allows, uploads it premultiplied and keeps it. Asking again returns the same
// texture. A missing or corrupt file gives null and one log line. Textures nobody else holds are
// dropped by removeUnusedTextures (screens call it when their entry transition ends). A file rewritten
// during play (a saved photo) is loaded anew after removeTextureForKey.
// Depends on: FileUtils and Image (resources), Texture2D; needs a current GL context to load.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace whisk {

class Image;

class TextureCache {
 public:
  static TextureCache& getInstance();

  Texture2D* addImage(const std::string& name);
  // Uploads an already decoded picture under `key` (replacing any texture of that key).
  Texture2D* addImage(const Image& image, const std::string& key);
  // The cached texture of a name or full path, without loading.
  Texture2D* getTextureForKey(const std::string& name) const;

  void removeTextureForKey(const std::string& name);
  void removeTexture(Texture2D* texture);
  void removeUnusedTextures();
  void removeAllTextures();
  size_t getTextureCount() const { return textures_.size(); }
  // How many pictures were decoded since start (each file once unless it was removed).
  size_t getDecodeCount() const { return decodes_; }

 private:
  std::string keyFor(const std::string& name) const;

  std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
  size_t decodes_ = 0;
};

}  // namespace whisk
