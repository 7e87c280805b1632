/*
 * Walks a built asset tree and gathers one line of text for each broken reference in its scene and
 * armature files. A first pass lists those files and gathers the sprite frame names of the
 * property lists; later passes parse each listed file and look up what it names on disk or among
 * those frames. Scene files are checked by recursing over the node tree, then by matching timeline
 * tracks to node names. Findings collect in one shared list, and checking goes on after a problem,
 * so a single run reports as many as it can.
 */
#include "tools/scenes/SceneValidator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/resources/Plist.h"
#include "engine/studio/ArmatureData.h"
#include "engine/studio/NodeKinds.h"
#include "engine/studio/SceneParser.h"

namespace whisk::tools {
namespace fs = std::filesystem;
using studio::NodeData;
using studio::NodeKind;
using studio::PictureRef;

namespace {

// Binary mode keeps bytes such as the "\r\n" in a PNG signature unchanged on every platform. A
// file that cannot be opened gives an empty string, not an error.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool endsWith(const std::string& s, const std::string& suffix) {
  // The size test comes first because the subtraction is unsigned and would wrap for a name
  // shorter than the suffix.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Parents come before their children and repeated names are kept, since validateSceneFile counts
// them to find ambiguous tracks.
void collectNames(const NodeData& node, std::vector<std::string>& names) {
  names.push_back(node.name);
  for (const NodeData& child : node.children) collectNames(child, names);
}

}  // namespace

SceneValidator::SceneValidator(std::string assetRoot) : root_(std::move(assetRoot)) {
  // An empty root stays empty: with a slash added it would mean the top of the file system.
  if (!root_.empty() && root_.back() != '/') root_ += '/';
}

bool SceneValidator::exists(const std::string& relative) const {
  std::error_code ec;
  // The error_code overload turns a failed lookup into false instead of an exception. A directory
  // is not a regular file, so an empty name, which resolves to the root itself, counts as missing.
  return fs::is_regular_file(fs::path(root_) / relative, ec);
}

void SceneValidator::problem(const std::string& file, const std::string& where, const std::string& what) {
  // With a place the line reads "a.csb: node root/ok: text"; with an empty one, "a.csb: text".
  problems_.push_back(where.empty() ? file + ": " + what : file + ": " + where + ": " + what);
}

void SceneValidator::collectFrames() {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root_, ec); it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file()) continue;
    // Generic form uses "/" on every platform, so reported paths look the same everywhere.
    std::string relative = fs::relative(it->path(), root_).generic_string();
    if (endsWith(relative, ".csb")) sceneFiles_.push_back(relative);
    else if (endsWith(relative, ".ExportJson")) armatureFiles_.push_back(relative);
    else if (endsWith(relative, ".plist")) {
      std::string why;
      Value sheet = PlistReader::parse(readText(it->path()), &why);
      if (sheet.getType() != Value::Type::map) continue;
      auto frames = sheet.asValueMap().find("frames");
      // Property lists without frames are particle files, not sheets.
      if (frames == sheet.asValueMap().end() || frames->second.getType() != Value::Type::map) continue;
      // The set merges a name found in several sheets; which sheet holds it is not kept.
      for (const auto& [name, frame] : frames->second.asValueMap()) frames_.insert(name);
    }
  }
  // Directory iteration has no fixed order, so sorting keeps the report in the same order from run
  // to run.
  std::sort(sceneFiles_.begin(), sceneFiles_.end());
  std::sort(armatureFiles_.begin(), armatureFiles_.end());
}

std::vector<std::string> SceneValidator::validateTree() {
  // Must run first: checkPicture and validateArmatureFile look names up in frames_, and with the
  // set still empty every sprite frame would be reported as missing.
  collectFrames();
  for (const std::string& file : sceneFiles_) validateSceneFile(file);
  for (const std::string& file : armatureFiles_) validateArmatureFile(file);
  return problems_;
}

void SceneValidator::checkPicture(const std::string& file, const std::string& where, int source,
                                  const std::string& name) {
  if (source == int(PictureRef::Source::file) && !exists(name)) problem(file, where, "picture file \"" + name + "\" is missing");
  if (source == int(PictureRef::Source::frame) && !frames_.count(name)) {
    problem(file, where, "sprite frame \"" + name + "\" is in no sprite sheet");
  }
}

void SceneValidator::checkButtonSize(const std::string& file, const std::string& where, const NodeData& node) {
  if (!node.size) {
    problem(file, where, "a button needs a \"size\" (its picture's), to keep its place if the picture is missing");
    return;
  }
  // A missing picture file has already been reported by checkNode through checkPicture, and a
  // sprite frame has no file of its own to measure.
  if (node.normal.source != PictureRef::Source::file || !exists(node.normal.name)) return;
  // A PNG's width and height are the two big-endian words after its signature and chunk header.
  std::string bytes = readText(fs::path(root_) / node.normal.name).substr(0, 24);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return;
  auto word = [&](size_t at) {
    uint32_t value = 0;
    // The uint8_t cast matters where char is signed: a byte of 0x80 or more would otherwise extend
    // its sign over the higher bits. Bytes 00 00 01 40 build up as 0, 0, 1, then 1 * 256 + 64 =
    // 320.
    for (size_t i = at; i < at + 4; ++i) value = value << 8 | uint8_t(bytes[i]);
    return value;
  };
  if (Size(float(word(16)), float(word(20))) != *node.size) {
    problem(file, where, "the button's \"size\" is not its picture's (" + std::to_string(word(16)) + " x " +
                             std::to_string(word(20)) + ")");
  }
}

void SceneValidator::checkNode(const std::string& file, const NodeData& node, const std::string& parentPath) {
  // A node "ok" under "panel" under "root" becomes "root/panel/ok", which tells apart nodes that
  // share a name.
  const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
  const std::string where = "node " + path;
  for (const PictureRef* picture : {&node.picture, &node.normal, &node.pressed, &node.disabled, &node.cross,
                                    &node.crossDisabled}) {
    if (!picture->empty()) checkPicture(file, where, int(picture->source), picture->name);
  }
  // A button's size is written in its file, so a missing picture leaves it where it can still be tapped.
  if (node.kind == NodeKind::button) checkButtonSize(file, where, node);
  if (node.audio && !exists(node.audio->file)) problem(file, where, "sound \"" + node.audio->file + "\" is missing");
  // The file a kind names (a particle list, an armature, a nested scene), as its row says.
  const studio::NodeKindRow& row = studio::nodeKindRow(node.kind);
  // A kind whose row names no file counts as satisfied, so node.file is looked at only for kinds
  // that need one.
  bool fileThere = !row.namedFile || exists(node.file);
  if (!fileThere) problem(file, where, std::string(row.namedFile) + " \"" + node.file + "\" is missing");
  if (node.kind == NodeKind::armature && fileThere) {
    std::vector<std::string> sheets;
    std::string error;
    auto armatures = studio::parseArmatureFile(node.file, readText(fs::path(root_) / node.file), sheets, error);
    auto found = std::find_if(armatures.begin(), armatures.end(), [&](auto& a) { return a->name == node.armature; });
    if (found == armatures.end()) {
      // When the parser gave an error, the armature's absence is only a consequence of it, so no
      // second problem is added here.
      if (error.empty()) problem(file, where, "armature \"" + node.armature + "\" is not in \"" + node.file + "\"");
    } else if (!node.movement.empty() && !(*found)->findMovement(node.movement)) {
      problem(file, where, "armature \"" + node.armature + "\" has no movement \"" + node.movement + "\"");
    }
  }
  for (const NodeData& child : node.children) checkNode(file, child, path);
}

void SceneValidator::validateSceneFile(const std::string& relative) {
  std::string error;
  auto scene = studio::parseScene(relative, readText(fs::path(root_) / relative), error);
  if (!scene) {
    // The parser's message goes in as it is, without the prefix problem() would add; the parser
    // was given the relative name.
    problems_.push_back(error);
    return;
  }
  checkNode(relative, scene->root, "");
  if (!scene->timeline) return;
  std::vector<std::string> names;
  collectNames(scene->root, names);
  for (const studio::Track& track : scene->timeline->tracks) {
    std::string where = "timeline track \"" + track.node + "\" " + studio::trackPropertyName(track.property);
    // Tracks refer to nodes by bare name, not by path, so the count covers the whole scene: two
    // nodes called "star" in different branches give 2 and make a "star" track ambiguous.
    auto count = std::count(names.begin(), names.end(), track.node);
    if (count == 0) problem(relative, where, "no node has that name");
    if (count > 1) problem(relative, where, "several nodes have that name, so the track is ambiguous");
    for (const studio::KeyFrame& frame : track.frames) {
      if (track.property == studio::TrackProperty::picture) {
        checkPicture(relative, where, int(frame.picture.source), frame.picture.name);
      }
    }
  }
}

void SceneValidator::validateArmatureFile(const std::string& relative) {
  std::vector<std::string> sheets;
  std::string error;
  auto armatures = studio::parseArmatureFile(relative, readText(fs::path(root_) / relative), sheets, error);
  if (armatures.empty()) {
    problems_.push_back(error);
    return;
  }
  for (const std::string& sheet : sheets) {
    if (!exists(sheet)) problem(relative, "", "sprite sheet \"" + sheet + "\" is missing");
  }
  for (const auto& armature : armatures) {
    for (const studio::BoneData& bone : armature->bones) {
      for (const studio::DisplayData& display : bone.displays) {
        // One match is enough: a known sprite frame, or a file at either the display's file path
        // or its name, both taken relative to the root.
        if (!frames_.count(display.name) && !exists(display.file) && !exists(display.name)) {
          problem(relative, "armature \"" + armature->name + "\" bone \"" + bone.name + "\"",
                  "display \"" + display.name + "\" is neither a sprite frame nor a picture file");
        }
      }
    }
  }
}

}  // namespace whisk::tools
