/*
 * Keeps a strip's picture paths and makes an item on request. Items are not stored here, so asking
 * twice for one index makes two.
 */
#include "game/framework/kds/MyBaseAdapter.h"

#include "engine/base/Log.h"
#include "game/framework/kds/EventSprite.h"

namespace KDS {

MyBaseAdapter* MyBaseAdapter::create(const std::vector<std::string>& paths) {
  return whisk::createAutoreleased<MyBaseAdapter>(paths);
}

bool MyBaseAdapter::init(const std::vector<std::string>& paths) {
  filePaths_ = paths;
  return true;
}

const std::string* MyBaseAdapter::pathAt(unsigned int index) const {
  if (index >= filePaths_.size()) {
    whisk::log("MyBaseAdapter: item %u asked of a list of %zu", index, filePaths_.size());
    return nullptr;
  }
  // Points into filePaths_ itself, so it is valid only while that list is unchanged.
  return &filePaths_[index];
}

EventSprite* MyBaseAdapter::getItem(unsigned int index) {
  const std::string* path = pathAt(index);
  return path ? EventSprite::create(*path) : nullptr;
}

}  // namespace KDS
