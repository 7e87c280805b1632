// SceneReader: builds node trees and timelines from scene files (".csb": our JSON format, described in
// docs/scene-files.md).
//
// createNode(file) parses the file once (the parsed form is cached by name), then builds a fresh tree
// of nodes and widgets each call: sprites, image views, buttons, check boxes, text, panels, scroll
// views, particle systems, armatures and nested scene files, each with its layout rule and "Audio"
// component. createTimeline(file) gives a fresh ActionTimeline for the file's animations (run it on
// the tree's root). A missing file gives null and one log line; a malformed one gives null and one line
// naming the file, the line and column (or node) and the problem. Inside a good file, a node that cannot
// be built (its particle file missing or bad, its armature cut off, its nested scene missing or nesting
// itself) is left out with one line naming the file and the node, and the rest of the tree is built; only
// a root that cannot be built gives null. A missing picture leaves that node blank with one log line, a
// button keeping the size its file gives it (the build-time validator catches those before shipping).
// Depends on: FileUtils, SceneParser, NodeKinds (each kind's build function), ui widgets.
// Does not: lay the tree out (call ui::Helper::doLayout after sizing the root), or run the timeline.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/studio/SceneData.h"

namespace whisk {
class Node;
}

namespace whisk::studio {

class ActionTimeline;

class SceneReader {
 public:
  static SceneReader& getInstance();

  // A new tree, autoreleased; null on failure.
  Node* createNode(const std::string& file);
  // A new timeline, autoreleased; null (with a log line) when the file cannot be read or has none.
  ActionTimeline* createTimeline(const std::string& file);
  // The parsed file, cached; null (with one log line) on failure.
  std::shared_ptr<const SceneData> loadScene(const std::string& file);
  void purgeCache() { cache_.clear(); }

 private:
  Node* buildTree(const SceneData& scene);
  Node* buildNode(const NodeData& data, const SceneData& scene);

  std::unordered_map<std::string, std::shared_ptr<const SceneData>> cache_;
  std::vector<std::string> building_;  // files being built, to refuse a file that nests itself
};

}  // namespace whisk::studio
