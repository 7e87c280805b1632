// ArmatureData: the parsed form of an armature file (".ExportJson", our JSON format, described in
// docs/armatures.md) and the registry that loads each file once and hands out its armatures by name.
//
// An armature is a hierarchy of bones, each with a bind pose and a list of displays (pictures by name:
// a sprite frame of that name, else a file beside the armature file, else a file path), and named
// movements: per-bone key frames of offsets from the bind pose (position added, scale multiplied,
// rotation and skew added; display index, z-order, colour and opacity), with easing, a loop flag and
// the number of frames over which playing it blends from the current pose.
// Depends on: JsonReader, FileUtils, SpriteFrameCache (for the sheets a file lists).
// Does not: build nodes (Armature does).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/studio/Easing.h"

namespace whisk::studio {

struct DisplayData {
  std::string name;  // the picture's name, e.g. "head1.png"
  std::string file;  // the file it resolves to when no sprite frame has that name
  Vec2 offset;       // from the bone's origin, in the bone's space
};

struct BonePose {
  Vec2 position;
  Vec2 scale{1, 1};
  float rotation = 0;  // degrees, clockwise
  Vec2 skew;           // rotation skew of the x and y axes, degrees
};

struct BoneData {
  std::string name;
  std::string parent;  // empty for a root bone
  BonePose bind;
  int z = 0;
  int display = 0;  // shown at start; -1 shows none
  std::vector<DisplayData> displays;
};

struct BoneFrame {
  int frame = 0;
  Ease ease = Ease::linear;
  BonePose offset;  // position added to, scale multiplied with, rotation and skew added to the bind pose
  int display = 0;
  int z = 0;
  Color3B color = Color3B::WHITE;
  uint8_t opacity = 255;
};

struct MovementData {
  std::string name;
  int duration = 0;     // frames
  bool loop = false;
  int blendFrames = 0;  // frames to blend from the pose the armature had when the movement starts
  std::unordered_map<std::string, std::vector<BoneFrame>> bones;  // by bone name; ascending frames
};

struct ArmatureData {
  std::string name;
  std::string file;
  float frameRate = 24;
  std::vector<BoneData> bones;  // parents before children
  std::vector<MovementData> movements;
  const BoneData* findBone(const std::string& boneName) const;
  const MovementData* findMovement(const std::string& movementName) const;
};

// Parses the text of an armature file; null with `error` set ("FILE:LINE:COLUMN: problem" or
// "FILE: armature A bone B: problem") when malformed. `sheets` receives the sprite sheets it lists.
std::vector<std::shared_ptr<const ArmatureData>> parseArmatureFile(const std::string& file, const std::string& text,
                                                                   std::vector<std::string>& sheets,
                                                                   std::string& error);

class ArmatureDataManager {
 public:
  static ArmatureDataManager& getInstance();

  // Loads the file once (later calls do nothing) and its sprite sheets; false with one log line when
  // it is missing or malformed.
  bool addArmatureFileInfo(const std::string& file);
  const ArmatureData* getArmatureData(const std::string& name) const;
  std::shared_ptr<const ArmatureData> getSharedArmatureData(const std::string& name) const;
  void removeArmatureFileInfo(const std::string& file);
  void clear();

 private:
  std::unordered_map<std::string, std::vector<std::string>> files_;  // file → the armature names it added
  std::unordered_map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
};

}  // namespace whisk::studio
