/*
 * Resolves a picture reference to a sprite frame and puts it on whatever kind of node can show it.
 * ImageView and Button call findPictureFrame for their own loading, and setNodePicture calls back
 * into their loaders, so both routes find pictures the same way.
 */
#include "engine/ui/Picture.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace whisk::ui {

SpriteFrame* findPictureFrame(const PictureRef& picture) {
  switch (picture.source) {
    case PictureRef::Source::none:
      // An empty reference is not treated as an error, so nothing is logged.
      return nullptr;
    case PictureRef::Source::frame: {
      SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(picture.name);
      if (!frame) log("picture: no sprite frame named \"%s\"", picture.name.c_str());
      return frame;
    }
    case PictureRef::Source::file: {
      // The texture cache logs a missing or broken file itself.
      Texture2D* texture = TextureCache::getInstance().addImage(picture.name);
      // The texture comes from the cache, but each call wraps it in a new frame.
      return texture ? SpriteFrame::createWithTexture(texture) : nullptr;
    }
  }
  return nullptr;
}

Node* createPictureNode(const PictureRef& picture) {
  SpriteFrame* frame = findPictureFrame(picture);
  return frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
}

bool setNodePicture(Node* node, const PictureRef& picture) {
  if (!node || picture.empty()) return false;
  bool fromFrame = picture.source == PictureRef::Source::frame;
  // Image views and buttons use their own loaders so that their size and stretching follow the new
  // picture; setting the inner sprite's frame directly would skip that.
  if (auto* image = dynamic_cast<ImageView*>(node)) return image->loadTexture(picture.name, fromFrame);
  if (auto* button = dynamic_cast<Button*>(node)) return button->loadTextureNormal(picture.name, fromFrame);
  if (auto* sprite = dynamic_cast<Sprite*>(node)) {
    SpriteFrame* frame = findPictureFrame(picture);
    // A plain sprite keeps its current picture when the new one is not found.
    if (frame) sprite->setSpriteFrame(frame);
    return frame != nullptr;
  }
  log("picture: node \"%s\" shows no picture, so \"%s\" cannot be put on it", node->getName().c_str(),
      picture.name.c_str());
  return false;
}

}  // namespace whisk::ui
