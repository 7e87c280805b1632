/*
 * Loads sprite sheets into a table of named frames and tracks which sheet supplied which name. A
 * load checks all plist entries, then their bounds in the picture, and only then changes the
 * tables. frames_, sheets_ and incompleteSheets_ have to change together: forgetSheetName() takes
 * a name off its old sheet's list when a frame is replaced or removed singly, and a sheet that
 * lost some frames by removal is marked so that the next load reads it again.
 */
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Plist.h"

namespace whisk {

namespace {

// The numbers of a plist geometry string such as "{{2,4},{30,18}}" or "{30,18}"; false unless the text
// is exactly `count` numbers in braces.
bool parseNumbers(const std::string& text, size_t count, float* out) {
  // Braces, commas and spaces are skipped alike, so "{{2,4},{30,18}}" yields 2, 4, 30, 18 for a
  // count of 4. A fifth number fails before it is written, which keeps the writes within count
  // entries; text that strtof cannot read leaves end at p and fails too.
  size_t found = 0;
  const char* p = text.c_str();
  while (*p) {
    if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
      ++p;
      continue;
    }
    char* end = nullptr;
    float value = std::strtof(p, &end);
    if (end == p || found == count) return false;
    out[found++] = value;
    p = end;
  }
  return found == count && text.find('{') != std::string::npos;
}

std::string baseName(const std::string& name) {
  size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The slash is kept so a file name can be appended directly: "art/cups.plist" gives "art/", and a
// path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

struct ParsedFrame {
  std::string name;
  Rect rect;
  bool rotated;
  Vec2 offset;
  Size originalSize;
};

// One frame entry; on failure says what is wrong in *problem.
bool parseFrame(const std::string& name, const Value& entry, ParsedFrame* frame, std::string* problem) {
  const ValueMap& map = entry.asValueMap();
  auto text = [&](const char* key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
  };
  // o and s stay unset when their text is empty, so the code below tests the text again before
  // reading them.
  float r[4], o[2], s[2];
  if (!parseNumbers(text("frame"), 4, r)) {
    *problem = "frame '" + name + "' has no valid \"frame\" rectangle";
    return false;
  }
  if (r[2] <= 0 || r[3] <= 0) {
    *problem = "frame '" + name + "' is empty";
    return false;
  }
  std::string offset = text("offset"), sourceSize = text("sourceSize");
  if (!offset.empty() && !parseNumbers(offset, 2, o)) {
    *problem = "frame '" + name + "' has a malformed \"offset\"";
    return false;
  }
  if (!sourceSize.empty() && !parseNumbers(sourceSize, 2, s)) {
    *problem = "frame '" + name + "' has a malformed \"sourceSize\"";
    return false;
  }
  auto rotated = map.find("rotated");
  frame->name = name;
  frame->rect = Rect(r[0], r[1], r[2], r[3]);
  frame->rotated = rotated != map.end() && rotated->second.asBool();
  frame->offset = offset.empty() ? Vec2() : Vec2(o[0], o[1]);
  frame->originalSize = sourceSize.empty() ? frame->rect.size : Size(s[0], s[1]);
  return true;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
  static SpriteFrameCache cache;
  return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  std::string key = FileUtils::getInstance().fullPathForFilename(plist);
  if (key.empty()) {
    logOnce("SpriteFrameCache: sheet '%s' not found in the search paths", plist.c_str());
    return false;
  }
  bool reloading = sheets_.count(key) > 0;
  // A complete sheet is answered without reading the plist; only one that lost frames goes on.
  if (reloading && !incompleteSheets_.count(key)) return true;

  Value root = PlistReader::read(key);
  if (root.isNull()) return false;  // the reader has logged the file, line and problem
  const ValueMap& top = root.asValueMap();
  auto framesIt = top.find("frames");
  if (framesIt == top.end() || framesIt->second.getType() != Value::Type::map) {
    logOnce("SpriteFrameCache: sheet '%s' has no \"frames\" dictionary", plist.c_str());
    return false;
  }
  std::string textureFile;
  auto metadataIt = top.find("metadata");
  if (metadataIt != top.end()) {
    const ValueMap& metadata = metadataIt->second.asValueMap();
    auto format = metadata.find("format");
    if (format != metadata.end() && format->second.asInt() != 2) {
      logOnce("SpriteFrameCache: sheet '%s' has format %d; only format 2 is read", plist.c_str(),
          format->second.asInt());
      return false;
    }
    for (const char* field : {"textureFileName", "realTextureFileName"}) {
      auto it = metadata.find(field);
      if (textureFile.empty() && it != metadata.end()) textureFile = it->second.asString();
    }
  }
  if (textureFile.empty()) {
    size_t dot = key.find_last_of('.');
    // With the key "art/cups.plist" this gives "cups.png"; the folder is put in front when the
    // picture is loaded.
    textureFile = baseName(key.substr(0, dot)) + ".png";
  }

  // Every entry is checked before anything is added, so a bad sheet adds nothing.
  std::vector<ParsedFrame> parsed;
  for (const auto& [name, entry] : framesIt->second.asValueMap()) {
    ParsedFrame frame;
    std::string problem;
    if (entry.getType() != Value::Type::map || !parseFrame(name, entry, &frame, &problem)) {
      if (problem.empty()) problem = "frame '" + name + "' is not a dictionary";
      logOnce("SpriteFrameCache: sheet '%s': %s", plist.c_str(), problem.c_str());
      return false;
    }
    parsed.push_back(std::move(frame));
  }
  Texture2D* texture = TextureCache::getInstance().addImage(folderOf(key) + textureFile);
  if (!texture) return false;  // the texture cache has logged the missing or broken picture
  Size picture = texture->contentSize();
  for (const ParsedFrame& frame : parsed) {
    // rect keeps the unrotated size, while a rotated frame occupies the picture with its sides
    // swapped: {{2,4},{30,18}} rotated covers 18 by 30 pixels and ends at x 20, y 34.
    float areaW = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
    float areaH = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
    if (frame.rect.getMinX() < 0 || frame.rect.getMinY() < 0 || frame.rect.getMinX() + areaW > picture.width ||
        frame.rect.getMinY() + areaH > picture.height) {
      logOnce("SpriteFrameCache: sheet '%s': frame '%s' lies outside its %gx%g picture", plist.c_str(),
          frame.name.c_str(), picture.width, picture.height);
      return false;
    }
  }

  // This reference stays valid through the loop: forgetSheetName() may erase other sheets, which
  // leaves it alone in an unordered_map, but not this one, since names already on its list are
  // skipped when reloading and a new list starts empty.
  std::vector<std::string>& names = sheets_[key];
  for (const ParsedFrame& frame : parsed) {
    // Reloading a sheet after a purge: frames still listed for it are in use and stay as they are.
    if (reloading && std::find(names.begin(), names.end(), frame.name) != names.end()) continue;
    RefPtr<SpriteFrame> made = SpriteFrame::create(texture, frame.rect, frame.rotated, frame.offset, frame.originalSize);
    // This has to come before the push_back below, or the search could find and remove the name
    // just listed. False means replaced, not removed, so an old sheet with other names left is not
    // marked incomplete.
    forgetSheetName(frame.name, false);
    frames_[frame.name] = made;
    names.push_back(frame.name);
  }
  incompleteSheets_.erase(key);
  return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
  return sheets_.count(FileUtils::getInstance().fullPathForFilename(plist)) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) {
    logOnce("SpriteFrameCache::addSpriteFrame: the frame for '%s' is null", name.c_str());
    return;
  }
  forgetSheetName(name, false);
  frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  if (it == frames_.end() && name.find('/') != std::string::npos) it = frames_.find(baseName(name));
  return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  auto sheet = sheets_.find(FileUtils::getInstance().fullPathForFilename(plist));
  if (sheet == sheets_.end()) return;
  // The list holds only names this sheet still supplies, so a frame that was since replaced from
  // elsewhere survives.
  for (const std::string& name : sheet->second) frames_.erase(name);
  incompleteSheets_.erase(sheet->first);
  sheets_.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  if (frames_.erase(name) > 0) forgetSheetName(name, true);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  for (auto it = frames_.begin(); it != frames_.end();) {
    // A count of 1 is the cache's own reference in frames_. The name is dropped from its sheet
    // before the erase, because it->first lives in the entry being erased.
    if (it->second->getReferenceCount() == 1) {
      forgetSheetName(it->first, true);
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
}

void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  sheets_.clear();
  incompleteSheets_.clear();
}

void SpriteFrameCache::forgetSheetName(const std::string& name, bool removed) {
  // A name stands on one sheet's list at most, since adding a frame first takes it off the old
  // one, so the search stops at the first match. Erasing from sheets_ inside the loop works
  // because the function returns before the iterator is used again.
  for (auto sheet = sheets_.begin(); sheet != sheets_.end(); ++sheet) {
    auto& names = sheet->second;
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) continue;
    names.erase(found);
    if (names.empty()) {
      // A sheet with no frames left is loaded again as new.
      incompleteSheets_.erase(sheet->first);
      sheets_.erase(sheet);
    } else if (removed) {
      incompleteSheets_.insert(sheet->first);
    }
    return;
  }
}

}  // namespace whisk
