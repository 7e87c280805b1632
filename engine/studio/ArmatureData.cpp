/*
 * Turns the JSON text of an armature file into read-only data objects and keeps them in a registry
 * by armature name. parseArmatureFile checks the file's header, then reads an armature's bones
 * before its movements, because key frames are checked against the bones they pose. Problems are
 * gathered in one JsonReader; the parse functions test it and give up the whole file, so no
 * half-read armature is handed out. ArmatureDataManager loads the listed sprite sheets and
 * registers the result only after a successful parse. Its two maps are kept in step, so that a
 * file's armatures can be taken out again.
 */
#include "engine/studio/ArmatureData.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/studio/JsonReader.h"

namespace whisk::studio {
namespace {

constexpr int kFormatVersion = 1;

// Keeps the trailing slash so that a picture name can be appended directly: "ui/hero.ExportJson"
// gives "ui/", and a bare "hero.ExportJson" gives an empty string.
std::string folderOf(const std::string& file) {
  size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Serves both bind poses and key-frame offsets. Both start from a default BonePose (zeros, scale
// 1), so a key frame that names no pose keys leaves the bone in its bind pose.
void readPose(JsonReader& json, const JsonValue& v, BonePose& pose, const std::string& where) {
  json.readVec2(v, "position", pose.position, where);
  // A single number scales both axes, so 0.5 becomes {0.5, 0.5}; anything else is read as an [x,
  // y] pair.
  if (v.HasMember("scale") && v["scale"].IsNumber()) {
    float s = 1;
    json.readFloat(v, "scale", s, where);
    pose.scale = {s, s};
  } else {
    json.readVec2(v, "scale", pose.scale, where);
  }
  json.readFloat(v, "rotation", pose.rotation, where);
  json.readVec2(v, "skew", pose.skew, where);
}

bool parseBone(JsonReader& json, const JsonValue& v, ArmatureData& armature, const std::string& folder,
               const std::string& at) {
  BoneData bone;
  if (!v.IsObject()) {
    json.fail(at, "a bone must be an object");
    return false;
  }
  json.readString(v, "name", bone.name, at);
  std::string where = at + " bone \"" + bone.name + "\"";
  json.rejectUnknownKeys(v, {"name", "parent", "position", "scale", "rotation", "skew", "z", "display", "displays"},
                         where);
  if (bone.name.empty()) json.fail(where, "every bone needs a \"name\"");
  // Only the bones listed so far are in the armature here, and this one is added at the end. The
  // same lookup therefore finds duplicates and, below, enforces parents before children: a bone
  // that names itself or a later bone as its parent is refused, which also rules out cycles.
  if (armature.findBone(bone.name)) json.fail(where, "is named twice");
  json.readString(v, "parent", bone.parent, where);
  if (!bone.parent.empty() && !armature.findBone(bone.parent)) {
    json.fail(where, "its parent \"" + bone.parent + "\" is not listed before it");
  }
  readPose(json, v, bone.bind, where);
  json.readInt(v, "z", bone.z, where);
  json.readInt(v, "display", bone.display, where);
  if (const JsonValue* displays = json.array(v, "displays", where)) {
    for (const JsonValue& d : displays->GetArray()) {
      DisplayData display;
      if (d.IsString()) {
        display.name = d.GetString();
      } else if (d.IsObject()) {
        json.rejectUnknownKeys(d, {"name", "offset"}, where + " display");
        json.readString(d, "name", display.name, where);
        json.readVec2(d, "offset", display.offset, where);
      }
      // Also catches entries that are neither string nor object, since their name is still empty.
      // The break only leaves the loop; the return value at the end reports the failure.
      if (display.name.empty()) {
        json.fail(where, "a display must be a picture name or {\"name\": ..., \"offset\": [x, y]}");
        break;
      }
      display.file = folder + display.name;
      bone.displays.push_back(display);
    }
  }
  // The cast to int matters: compared with an unsigned size, -1 would turn into a huge number and
  // be refused. With three displays, -1 to 2 are accepted.
  if (!bone.displays.empty() && (bone.display < -1 || bone.display >= int(bone.displays.size()))) {
    json.fail(where, "\"display\" is not an index of its displays");
  }
  // A bone without displays would otherwise keep the default index 0, which points at nothing.
  if (bone.displays.empty()) bone.display = -1;
  // The bone is added even after a failure; the false returned next makes the caller drop the
  // whole armature.
  armature.bones.push_back(std::move(bone));
  return !json.failed();
}

bool parseMovement(JsonReader& json, const JsonValue& v, ArmatureData& armature, const std::string& at) {
  MovementData movement;
  if (!v.IsObject()) {
    json.fail(at, "a movement must be an object");
    return false;
  }
  json.readString(v, "name", movement.name, at);
  std::string where = at + " movement \"" + movement.name + "\"";
  json.rejectUnknownKeys(v, {"name", "duration", "loop", "blend", "bones"}, where);
  if (movement.name.empty()) json.fail(where, "every movement needs a \"name\"");
  if (armature.findMovement(movement.name)) json.fail(where, "is named twice");
  json.readInt(v, "duration", movement.duration, where);
  json.readBool(v, "loop", movement.loop, where);
  json.readInt(v, "blend", movement.blendFrames, where);
  // Duration starts at 0, so a movement that leaves it out is refused here too.
  if (movement.duration <= 0) json.fail(where, "\"duration\" must be a positive number of frames");
  if (movement.blendFrames < 0) json.fail(where, "\"blend\" must not be negative");
  if (const JsonValue* bones = json.object(v, "bones", where)) {
    for (auto it = bones->MemberBegin(); it != bones->MemberEnd() && !json.failed(); ++it) {
      std::string boneName = it->name.GetString();
      std::string at2 = where + " bone \"" + boneName + "\"";
      if (!armature.findBone(boneName)) {
        json.fail(at2, "no such bone");
        break;
      }
      // An empty list is refused, so a bone present in the movement's map has at least one key
      // frame.
      if (!it->value.IsArray() || it->value.Empty()) {
        json.fail(at2, "needs an array of key frames");
        break;
      }
      std::vector<BoneFrame> frames;
      // The pointer into the bones vector stays valid because all bones are read before the first
      // movement and none are added here.
      const BoneData* bone = armature.findBone(boneName);
      for (const JsonValue& f : it->value.GetArray()) {
        BoneFrame frame;
        // A key frame without "display" or "z" falls back on the bone's own values, not on those
        // of the key frame before it.
        frame.display = bone->display;
        frame.z = bone->z;
        if (!f.IsObject()) {
          json.fail(at2, "a key frame must be an object");
          break;
        }
        json.rejectUnknownKeys(f, {"frame", "position", "scale", "rotation", "skew", "display", "z", "color",
                                   "opacity", "ease"}, at2);
        // Both ends count: with a duration of 10, frames 0 to 10 are allowed.
        if (!json.readInt(f, "frame", frame.frame, at2) || frame.frame < 0 || frame.frame > movement.duration) {
          json.fail(at2, "a key frame needs a \"frame\" within the movement's duration");
          break;
        }
        readPose(json, f, frame.offset, at2);
        json.readInt(f, "display", frame.display, at2);
        json.readInt(f, "z", frame.z, at2);
        json.readColor(f, "color", frame.color, at2);
        json.readByte(f, "opacity", frame.opacity, at2);
        std::string ease;
        if (json.readString(f, "ease", ease, at2)) {
          if (auto e = easeFromName(ease)) frame.ease = *e;
          else json.fail(at2, "unknown ease \"" + ease + "\"");
        }
        // For a bone without displays the size is 0, so only -1 passes.
        if (frame.display < -1 || frame.display >= int(bone->displays.size())) {
          json.fail(at2, formatString("frame %d shows display %d, which the bone does not have", frame.frame,
                                      frame.display));
        }
        // Frames must strictly ascend: 0, 5, 5 is refused just as 0, 5, 3 is.
        if (!frames.empty() && frame.frame <= frames.back().frame) {
          json.fail(at2, formatString("key frame %d is not after frame %d", frame.frame, frames.back().frame));
        }
        if (json.failed()) break;
        frames.push_back(frame);
      }
      movement.bones[boneName] = std::move(frames);
    }
  }
  armature.movements.push_back(std::move(movement));
  return !json.failed();
}

}  // namespace

// Linear search, null when nothing matches. The pointer leads into the vector, so adding a bone
// may invalidate it.
const BoneData* ArmatureData::findBone(const std::string& boneName) const {
  for (const BoneData& bone : bones) {
    if (bone.name == boneName) return &bone;
  }
  return nullptr;
}

const MovementData* ArmatureData::findMovement(const std::string& movementName) const {
  for (const MovementData& movement : movements) {
    if (movement.name == movementName) return &movement;
  }
  return nullptr;
}

// All or nothing: one bad armature discards those already read. Success gives at least one
// armature, so callers can take an empty result as failure. `sheets` may already hold entries when
// parsing fails.
std::vector<std::shared_ptr<const ArmatureData>> parseArmatureFile(const std::string& file, const std::string& text,
                                                                   std::vector<std::string>& sheets,
                                                                   std::string& error) {
  std::vector<std::shared_ptr<const ArmatureData>> result;
  JsonReader json(file);
  rapidjson::Document document;
  auto failed = [&]() {
    error = json.error();
    return std::vector<std::shared_ptr<const ArmatureData>>();
  };
  if (!json.parse(text, document)) return failed();
  if (!document.IsObject()) {
    json.fail("", "the file must hold one JSON object");
    return failed();
  }
  json.rejectUnknownKeys(document, {"format", "version", "frameRate", "sheets", "armatures"}, "");
  std::string format;
  // Starts at 0, which is not the supported version, so a file without "version" is refused.
  int version = 0;
  float frameRate = 24;
  json.readString(document, "format", format, "");
  json.readInt(document, "version", version, "");
  json.readFloat(document, "frameRate", frameRate, "");
  if (!json.failed() && format != "whisk-armature") json.fail("", "\"format\" must be \"whisk-armature\"");
  if (!json.failed() && version != kFormatVersion) {
    json.fail("", formatString("version %d is not supported (this build reads version %d)", version, kFormatVersion));
  }
  if (!json.failed() && frameRate <= 0) json.fail("", "\"frameRate\" must be positive");
  if (const JsonValue* list = json.array(document, "sheets", "")) {
    for (const JsonValue& s : list->GetArray()) {
      if (s.IsString()) sheets.emplace_back(s.GetString());
      else json.fail("", "\"sheets\" must list sprite-sheet files");
    }
  }
  const JsonValue* armatures = json.array(document, "armatures", "");
  if (!json.failed() && (!armatures || armatures->Empty())) json.fail("", "the file has no \"armatures\"");
  // Must come before the loop: past this point `armatures` is known to be non-null and not empty.
  if (json.failed()) return failed();
  const std::string folder = folderOf(file);
  for (const JsonValue& a : armatures->GetArray()) {
    auto armature = std::make_shared<ArmatureData>();
    armature->file = file;
    armature->frameRate = frameRate;
    if (!a.IsObject()) {
      json.fail("", "an armature must be an object");
      return failed();
    }
    json.readString(a, "name", armature->name, "");
    std::string at = "armature \"" + armature->name + "\"";
    json.rejectUnknownKeys(a, {"name", "bones", "movements"}, at);
    if (armature->name.empty()) json.fail(at, "every armature needs a \"name\"");
    const JsonValue* bones = json.array(a, "bones", at);
    if (!json.failed() && (!bones || bones->Empty())) json.fail(at, "needs at least one bone");
    if (json.failed()) return failed();
    for (const JsonValue& b : bones->GetArray()) {
      if (!parseBone(json, b, *armature, folder, at)) return failed();
    }
    if (const JsonValue* movements = json.array(a, "movements", at)) {
      for (const JsonValue& m : movements->GetArray()) {
        if (!parseMovement(json, m, *armature, at)) return failed();
      }
    }
    result.push_back(std::move(armature));
  }
  return result;
}

ArmatureDataManager& ArmatureDataManager::getInstance() {
  static ArmatureDataManager manager;
  return manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
  // Only successful loads are recorded in files_, so a file that failed is tried again on the next
  // call.
  if (files_.count(file)) return true;
  FileUtils& files = FileUtils::getInstance();
  if (file.empty() || !files.isFileExist(file)) {
    logOnce("armature file \"%s\" not found", file.c_str());
    return false;
  }
  std::vector<std::string> sheets;
  std::string error;
  auto armatures = parseArmatureFile(file, files.getStringFromFile(file), sheets, error);
  if (armatures.empty()) {
    logOnce("armature file %s", error.c_str());
    return false;
  }
  for (const std::string& sheet : sheets) SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
  std::vector<std::string>& names = files_[file];
  for (auto& armature : armatures) {
    names.push_back(armature->name);
    // An armature of the same name from another file is replaced in the registry; holders of the
    // old shared pointer keep the old data.
    armatures_[armature->name] = std::move(armature);
  }
  return true;
}

// The raw pointer does not keep the data alive: removing or replacing the armature may leave it
// dangling.
const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
  auto it = armatures_.find(name);
  return it == armatures_.end() ? nullptr : it->second.get();
}

// For holders that outlive the registry entry, such as an Armature, whose bones point into this
// data.
std::shared_ptr<const ArmatureData> ArmatureDataManager::getSharedArmatureData(const std::string& name) const {
  auto it = armatures_.find(name);
  return it == armatures_.end() ? nullptr : it->second;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
  auto it = files_.find(file);
  if (it == files_.end()) return;
  for (const std::string& name : it->second) {
    auto a = armatures_.find(name);
    // The name may by now belong to a later file. If a.ExportJson and then b.ExportJson both
    // define "hero", removing a.ExportJson leaves b's "hero" registered. Sprite sheets loaded with
    // the file stay loaded.
    if (a != armatures_.end() && a->second->file == file) armatures_.erase(a);
  }
  // Comes last because the loop above walks the name list stored in this entry.
  files_.erase(it);
}

void ArmatureDataManager::clear() {
  files_.clear();
  armatures_.clear();
}

}  // namespace whisk::studio
