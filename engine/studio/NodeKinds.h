// NodeKinds: the kinds of node a scene file may hold, one row each: the name files use, the keys of its
// own (beyond the keys every node takes), the keys it cannot do without and the line that says so, its
// default anchor and touch, what its "file" key names, and how the reader builds it. The parser checks
// each node's keys against its row, the reader builds through it, and the build-time validator
// (tools/scenes) checks the files it names, so a new kind is one row in NodeKinds.cpp.
// Depends on: SceneData; the build functions on the widgets, sprites, particles and armatures.
// Does not: read values (the parser does) or set what every node shares (the reader does).
#pragma once

#include <span>
#include <string_view>

#include "engine/studio/SceneData.h"

namespace whisk {
class Node;
}

namespace whisk::studio {

class SceneReader;

struct NodeKindRow {
  NodeKind kind;
  const char* name;
  std::span<const char* const> ownKeys;
  std::span<const char* const> requiredKeys;
  const char* missing;   // the problem reported when a required key is absent
  bool centred;          // anchor (0.5, 0.5) unless the file gives one; else (0, 0)
  bool touchByDefault;   // for widgets: whether touch starts on
  const char* namedFile; // what its "file" key names ("particle file"), for the validator; null: none
  Node* (*build)(const NodeData& data, SceneReader& reader);  // autoreleased; null on failure
};

// The keys every node may carry, whatever its kind.
std::span<const char* const> commonNodeKeys();
std::span<const NodeKindRow> nodeKinds();
// The row of a kind by its name in files; null for an unknown name.
const NodeKindRow* findNodeKind(std::string_view name);
const NodeKindRow& nodeKindRow(NodeKind kind);

}  // namespace whisk::studio
