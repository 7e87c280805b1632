// SpriteFrameCache: named sprite frames, most of them loaded from the sprite sheets our packer writes
// (an XML plist of frames plus the sheet picture beside it; docs/art-pipeline.md lists the keys).
//
// Frame names: a frame is stored under the name the sheet gives it, which is the packed file's base name
// ("cup3.png"). A lookup first tries the name exactly; when that fails and the name has folders in it
// ("PNG/7decoration/cup/cup3.png"), it tries the base name ("cup3.png"). So code that names a picture by
// its file path finds the packed frame of that file, while an exact name always wins.
// A frame added under a name already taken replaces the old one (the last sheet loaded wins).
// A malformed sheet (unreadable plist, wrong format, a bad frame entry, a missing picture) adds no frame
// at all and logs one line.
//
// Depends on: resources (PlistReader, FileUtils), TextureCache, SpriteFrame; a GL context to load sheets.
// Does not: read other packers' formats (only format 2, untrimmed or trimmed), or load sheets lazily.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace whisk {

class SpriteFrameCache {
 public:
  static SpriteFrameCache& getInstance();

  // Loads every frame of a sheet; the picture is the metadata's textureFileName in the plist's folder
  // (or the plist's name with .png when the metadata names none). Loading a sheet again does nothing,
  // unless some of its frames were removed since: then those come back (the ones still there are kept).
  // False (logged) when nothing could be added.
  bool addSpriteFramesWithFile(const std::string& plist);
  bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  // Null when neither the name nor its base name is known (no log line: callers probe).
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;

  // Removes the frames a sheet added (those still stored under its names).
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeSpriteFrameByName(const std::string& name);
  // Drops frames nothing else holds (no sprite shows them); loading their sheets again restores them.
  void removeUnusedSpriteFrames();
  void removeSpriteFrames();
  size_t getSpriteFrameCount() const { return frames_.size(); }

 private:
  SpriteFrameCache() = default;
  // Forgets `name` in the list of the sheet that added it; `removed`: the frame left the cache, so the
  // sheet is marked incomplete (loading it again restores the frame).
  void forgetSheetName(const std::string& name, bool removed);

  std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
  // Sheet key (plist full path) → names of the frames it added.
  std::unordered_map<std::string, std::vector<std::string>> sheets_;
  std::unordered_set<std::string> incompleteSheets_;  // sheet keys some of whose frames were removed
};

}  // namespace whisk
