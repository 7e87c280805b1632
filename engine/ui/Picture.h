// Picture: a picture named by a file path or a sprite-frame name, and the one place that puts such a
// picture on a node — sprites, image views, buttons (their normal picture). The timeline's picture key
// frames, the armature skins and the screens' picture swaps all go through here.
#pragma once

#include <cstdint>
#include <string>

namespace whisk {
class Node;
class SpriteFrame;
}

namespace whisk::ui {

struct PictureRef {
  enum class Source : uint8_t { none, file, frame };
  Source source = Source::none;
  std::string name;
  bool empty() const { return source == Source::none; }
  bool operator==(const PictureRef&) const = default;
};

// The sprite frame of a picture: the frame cache for frames, the texture cache for files; null (and one
// log line) when it cannot be found.
SpriteFrame* findPictureFrame(const PictureRef& picture);
// A sprite showing the picture, autoreleased; null (and one log line) when it cannot be found.
Node* createPictureNode(const PictureRef& picture);
// False (and one log line) when the node shows no picture or the picture cannot be found.
bool setNodePicture(Node* node, const PictureRef& picture);

}  // namespace whisk::ui
