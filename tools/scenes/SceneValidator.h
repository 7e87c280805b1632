// SceneValidator: the build-time check of a built asset tree's scene files (".csb") and armature files
// (".ExportJson"). Every file must parse, and everything it names must exist in the tree: pictures
// (files, or frames of some sprite sheet's property list), sounds of "Audio" components, particle
// files, nested scene files, armature files and their armatures and movements, and the nodes the
// timeline moves; every button carries a "size", its picture's (read from the PNG header), so it keeps its
// place when its picture is missing. Each problem is one line naming the file and the node (or bone).
// Depends on: the engine's parsers (SceneParser, ArmatureData, PlistReader). Does not: decode pictures.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace whisk::studio {
struct NodeData;
struct SceneData;
}  // namespace whisk::studio

namespace whisk::tools {

class SceneValidator {
 public:
  explicit SceneValidator(std::string assetRoot);

  // Checks every scene and armature file under the root; returns the problems found (none: all good).
  std::vector<std::string> validateTree();
  // Checks one file given relative to the root.
  void validateSceneFile(const std::string& relative);
  void validateArmatureFile(const std::string& relative);
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void collectFrames();
  bool exists(const std::string& relative) const;
  void checkNode(const std::string& file, const studio::NodeData& node, const std::string& path);
  void checkPicture(const std::string& file, const std::string& where, int source, const std::string& name);
  void checkButtonSize(const std::string& file, const std::string& where, const studio::NodeData& node);
  void problem(const std::string& file, const std::string& where, const std::string& what);

  std::string root_;
  std::vector<std::string> sceneFiles_, armatureFiles_;
  std::set<std::string> frames_;  // every frame name of every sheet in the tree
  std::vector<std::string> problems_;
};

}  // namespace whisk::tools
