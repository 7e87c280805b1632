/*
 * Turns the text of a scene file into an immutable SceneData, or into null and an error message.
 * parseScene checks the outer object, its format and its version, then has a Parser fill the node
 * tree recursively and, if present, the timeline. All of them share one JsonReader, which keeps
 * the first problem. Most reads therefore ignore their result and carry on, and a check of
 * failed() at certain points decides whether to stop. Nothing half-read reaches the caller, since
 * any recorded problem discards the whole scene.
 */
#include "engine/studio/SceneParser.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/studio/JsonReader.h"
#include "engine/studio/NodeKinds.h"

namespace whisk::studio {
namespace {

// Compared for equality, so older and newer files are refused alike.
constexpr int kFormatVersion = 1;

// Indexed by TrackProperty, so the order must match that enum exactly. parseTimeline turns a
// position in this array into the enum value, and trackPropertyName goes the other way.
constexpr const char* kPropertyNames[] = {"position", "scale", "rotation", "skew",
                                          "opacity",  "visible", "color",  "picture"};

// Maps the names used in files, which differ from the enumerators, to blend factors. The match is
// case-sensitive, and an unknown name returns false with `out` unchanged.
bool blendFactorFromName(const std::string& name, BlendFactor& out) {
  static constexpr std::pair<const char*, BlendFactor> kFactors[] = {
      {"zero", BlendFactor::zero},
      {"one", BlendFactor::one},
      {"srcColor", BlendFactor::sourceColor},
      {"oneMinusSrcColor", BlendFactor::oneMinusSourceColor},
      {"srcAlpha", BlendFactor::sourceAlpha},
      {"oneMinusSrcAlpha", BlendFactor::oneMinusSourceAlpha},
      {"dstColor", BlendFactor::destinationColor},
      {"oneMinusDstColor", BlendFactor::oneMinusDestinationColor},
      {"dstAlpha", BlendFactor::destinationAlpha},
      {"oneMinusDstAlpha", BlendFactor::oneMinusDestinationAlpha},
  };
  for (const auto& [n, f] : kFactors) {
    if (name == n) {
      out = f;
      return true;
    }
  }
  return false;
}

// Holds the error state only by reference, through the JsonReader, which must outlive it. Most of
// the parse methods return whether the reader is still free of problems, so a false can stem from
// something recorded earlier, outside the value just parsed.
class Parser {
 public:
  explicit Parser(JsonReader& json) : json_(json) {}

  bool parseNode(const JsonValue& v, NodeData& node, const std::string& parentPath, bool isRoot);
  bool parseTimeline(const JsonValue& v, TimelineData& timeline);

 private:
  bool parsePicture(const JsonValue& object, const char* key, PictureRef& out, const std::string& where);
  bool parseLayout(const JsonValue& v, LayoutRule& rule, const std::string& where);
  bool parseText(const JsonValue& v, TextStyle& style, const std::string& where);
  bool parseKeyFrame(const JsonValue& v, TrackProperty property, KeyFrame& frame, const std::string& where);
  void rejectKeysOutsideItsRow(const JsonValue& v, const NodeKindRow& row, const std::string& where);

  JsonReader& json_;
};

// Returns true only when a picture was stored. An absent key gives false without an error, while a
// malformed one gives false with an error, so callers may ignore the result and test failed()
// later.
bool Parser::parsePicture(const JsonValue& object, const char* key, PictureRef& out, const std::string& where) {
  const JsonValue* v = json_.object(object, key, where);
  if (!v) return false;
  std::string file, frame;
  bool hasFile = json_.readString(*v, "file", file, where);
  bool hasFrame = json_.readString(*v, "frame", frame, where);
  json_.rejectUnknownKeys(*v, {"file", "frame"}, where + " " + key);
  // Equal flags mean neither or both keys were given, and both cases are refused. With exactly one
  // given, its name must not be empty: {"file": ""} fails here as well.
  if (hasFile == hasFrame || (hasFile ? file : frame).empty()) {
    json_.fail(where, formatString("\"%s\" must name exactly one non-empty \"file\" or \"frame\"", key));
    return false;
  }
  out.source = hasFile ? PictureRef::Source::file : PictureRef::Source::frame;
  out.name = hasFile ? file : frame;
  return true;
}

bool Parser::parseLayout(const JsonValue& v, LayoutRule& rule, const std::string& where) {
  json_.rejectUnknownKeys(v, {"left", "right", "top", "bottom", "percentX", "percentY", "percentWidth",
                              "percentHeight"}, where + " layout");
  // An absent key leaves the optional unset, which keeps "not given" distinct from a distance of
  // 0.
  auto read = [&](const char* key, std::optional<float>& out) {
    float value = 0;
    if (json_.readFloat(v, key, value, where)) out = value;
  };
  read("left", rule.left);
  read("right", rule.right);
  read("top", rule.top);
  read("bottom", rule.bottom);
  read("percentX", rule.percentX);
  read("percentY", rule.percentY);
  read("percentWidth", rule.percentWidth);
  read("percentHeight", rule.percentHeight);
  // Each axis is checked separately: "left" with "percentX" is refused, but "left" with "percentY"
  // is fine, and so are "left" and "right" together.
  if ((rule.percentX && (rule.left || rule.right)) || (rule.percentY && (rule.top || rule.bottom))) {
    json_.fail(where, "layout mixes an edge distance and a percent position on one axis");
  }
  return !json_.failed();
}

// Serves both a button's title and a text node's text. Keys that are absent keep the defaults of
// TextStyle, so an empty object is valid and gives an empty string at size 24.
bool Parser::parseText(const JsonValue& v, TextStyle& style, const std::string& where) {
  json_.rejectUnknownKeys(v, {"text", "font", "fontSize", "color", "align"}, where);
  json_.readString(v, "text", style.text, where);
  json_.readString(v, "font", style.font, where);
  json_.readFloat(v, "fontSize", style.fontSize, where);
  json_.readColor(v, "color", style.color, where);
  std::string align;
  if (json_.readString(v, "align", align, where)) {
    if (align == "left") style.align = TextAlignment::left;
    else if (align == "center") style.align = TextAlignment::center;
    else if (align == "right") style.align = TextAlignment::right;
    else json_.fail(where, "\"align\" must be \"left\", \"center\" or \"right\"");
  }
  if (style.fontSize <= 0) json_.fail(where, "\"fontSize\" must be positive");
  return !json_.failed();
}

// Every node takes the common keys; each kind takes its own besides (a sprite has no "selected").
void Parser::rejectKeysOutsideItsRow(const JsonValue& v, const NodeKindRow& row, const std::string& where) {
  // The lists hold C strings, so they must be compared by content; comparing the pointers would
  // miss equal keys.
  auto listed = [](std::span<const char* const> keys, const char* key) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return std::strcmp(k, key) == 0; });
  };
  for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
    const char* key = it->name.GetString();
    if (listed(commonNodeKeys(), key) || listed(row.ownKeys, key)) continue;
    // This second search only chooses the wording. "selected" on a sprite belongs to another kind
    // and is reported as unknown for a sprite, while a misspelt "selcted" is in no row and is
    // reported as plainly unknown.
    bool anotherKinds = std::any_of(nodeKinds().begin(), nodeKinds().end(),
                                    [&](const NodeKindRow& other) { return listed(other.ownKeys, key); });
    json_.fail(where, anotherKinds ? formatString("unknown key \"%s\" for a %s", key, row.name)
                                   : formatString("unknown key \"%s\"", key));
    return;
  }
}

// Fills one node and then its children, depth first. The recursion is bounded because
// JsonReader::parse has already refused files nested too deeply. On false, `node` may be partly
// filled and must be discarded.
bool Parser::parseNode(const JsonValue& v, NodeData& node, const std::string& parentPath, bool isRoot) {
  if (!v.IsObject()) {
    json_.fail(parentPath, "a node must be an object");
    return false;
  }
  std::string name;
  json_.readString(v, "name", name, parentPath);
  // The path leads from the root to this node, so with parent path "main" and name "hero" messages
  // begin "node main/hero". The name has to be read first, which is why a problem with the name's
  // type is reported at the parent.
  std::string where = "node " + (parentPath.empty() ? name : parentPath + "/" + name);
  // Only the root may go unnamed; its children's paths then start with their own names.
  if (name.empty() && !isRoot) {
    json_.fail(where, "every node needs a \"name\"");
    return false;
  }
  node.name = name;

  // A node without a "kind" is a plain node.
  std::string kind = "node";
  json_.readString(v, "kind", kind, where);
  const NodeKindRow* row = findNodeKind(kind);
  if (!row) {
    json_.fail(where, formatString("unknown kind \"%s\"", kind.c_str()));
    return false;
  }
  node.kind = row->kind;
  // Has to run for every node, because the code below reads the keys of all kinds without looking
  // at the kind. This check alone stops a sprite from carrying, say, a "title".
  rejectKeysOutsideItsRow(v, *row, where);
  // The kind's default must be set before "anchor" is read, since readVec2 leaves the value alone
  // when the key is absent.
  node.anchor = row->centred ? Vec2(0.5f, 0.5f) : Vec2(0, 0);

  json_.readInt(v, "tag", node.tag, where);
  json_.readVec2(v, "position", node.position, where);
  json_.readVec2(v, "anchor", node.anchor, where);
  Size size;
  // Stored only when given, so that no size at all can be told from a size of 0 by 0.
  if (json_.readSize(v, "size", size, where)) node.size = size;
  float uniform = 1;
  // Accepts one number for both axes or a pair: 2 becomes (2, 2), and [2, 1] is taken as it is.
  // The type is tested first because readFloat would record a problem for an array. An absent key
  // falls to readVec2, which keeps (1, 1), and any other type is reported there.
  if (v.HasMember("scale") && v["scale"].IsNumber() && json_.readFloat(v, "scale", uniform, where)) {
    node.scale = {uniform, uniform};
  } else {
    json_.readVec2(v, "scale", node.scale, where);
  }
  json_.readFloat(v, "rotation", node.rotation, where);
  json_.readVec2(v, "skew", node.skew, where);
  json_.readInt(v, "z", node.z, where);
  json_.readBool(v, "visible", node.visible, where);
  json_.readByte(v, "opacity", node.opacity, where);
  json_.readColor(v, "color", node.color, where);
  json_.readBool(v, "flipX", node.flipX, where);
  json_.readBool(v, "flipY", node.flipY, where);
  if (const JsonValue* blend = json_.array(v, "blend", where)) {
    BlendFunc func;
    // The order of the tests matters: the size is checked before the elements are indexed, and
    // their type before they are read as strings.
    bool ok = blend->Size() == 2 && (*blend)[0].IsString() && (*blend)[1].IsString() &&
              blendFactorFromName((*blend)[0].GetString(), func.source) &&
              blendFactorFromName((*blend)[1].GetString(), func.destination);
    if (!ok) json_.fail(where, "\"blend\" must be two factor names such as [\"one\", \"oneMinusSrcAlpha\"]");
    node.blend = func;
  }
  bool touch = false;
  // Left unset when the file is silent, so that the default of the node's kind can still apply.
  if (json_.readBool(v, "touchEnabled", touch, where)) node.touchEnabled = touch;
  if (const JsonValue* layout = json_.object(v, "layout", where)) {
    LayoutRule rule;
    if (parseLayout(*layout, rule, where)) node.layout = rule;
  }
  // The file is the one part of "audio" that has no default. Volume bounds are inclusive, so 0 and
  // 1 both pass.
  if (const JsonValue* audio = json_.object(v, "audio", where)) {
    AudioData data;
    json_.rejectUnknownKeys(*audio, {"file", "loop", "volume"}, where + " audio");
    json_.readString(*audio, "file", data.file, where);
    json_.readBool(*audio, "loop", data.loop, where);
    json_.readFloat(*audio, "volume", data.volume, where);
    if (data.file.empty()) json_.fail(where, "\"audio\" needs a \"file\"");
    if (data.volume < 0 || data.volume > 1) json_.fail(where, "audio \"volume\" must lie in 0..1");
    node.audio = data;
  }

  // These results are ignored on purpose: an absent picture is no error here, and a bad one is
  // recorded and caught by the failed() check below.
  parsePicture(v, "picture", node.picture, where);
  parsePicture(v, "normal", node.normal, where);
  parsePicture(v, "pressed", node.pressed, where);
  parsePicture(v, "disabled", node.disabled, where);
  parsePicture(v, "cross", node.cross, where);
  parsePicture(v, "crossDisabled", node.crossDisabled, where);
  // A button's "title" and a text node's "text" (each kind takes only its own).
  for (const char* textKey : {"title", "text"}) {
    if (const JsonValue* text = json_.object(v, textKey, where)) {
      TextStyle style;
      // Both keys land in `title`. No kind lists both among its own keys, so one cannot overwrite
      // the other in an accepted file.
      if (parseText(*text, style, where + " " + textKey)) node.title = style;
    }
  }
  json_.readBool(v, "selected", node.selected, where);
  Color3B background;
  if (json_.readColor(v, "backgroundColor", background, where)) node.backgroundColor = background;
  json_.readByte(v, "backgroundOpacity", node.backgroundOpacity, where);
  json_.readBool(v, "clipping", node.clipping, where);
  std::string direction;
  if (json_.readString(v, "direction", direction, where)) {
    if (direction == "vertical") node.direction = ScrollDirection::vertical;
    else if (direction == "horizontal") node.direction = ScrollDirection::horizontal;
    else if (direction == "both") node.direction = ScrollDirection::both;
    else json_.fail(where, "\"direction\" must be \"vertical\", \"horizontal\" or \"both\"");
  }
  Size inner;
  if (json_.readSize(v, "innerSize", inner, where)) node.innerSize = inner;
  json_.readBool(v, "bounce", node.bounce, where);
  json_.readBool(v, "inertia", node.inertia, where);
  uint8_t barOpacity = 0;
  if (json_.readByte(v, "scrollBarOpacity", barOpacity, where)) node.scrollBarOpacity = barOpacity;
  json_.readString(v, "file", node.file, where);
  json_.readString(v, "armature", node.armature, where);
  json_.readString(v, "movement", node.movement, where);
  // The reads above carry on after a problem; this is where they stop. Past this point every key
  // that is present has the right type.
  if (json_.failed()) return false;

  // What each kind cannot do without.
  for (const char* key : row->requiredKeys) {
    // Presence is enough here, because values of the wrong shape have been reported already.
    if (!v.HasMember(key)) {
      json_.fail(where, row->missing);
      break;
    }
  }

  if (const JsonValue* children = json_.array(v, "children", where)) {
    // The bare path without the "node " prefix, which each child adds for itself when it builds
    // its own `where`.
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Sized once before the loop, so the references handed to the recursive calls stay valid while
    // each child is filled.
    node.children.resize(children->Size());
    for (unsigned i = 0; i < children->Size() && !json_.failed(); ++i) {
      parseNode((*children)[i], node.children[i], path, false);
    }
  }
  return !json_.failed();
}

// Reads one key frame. The shape expected of "value", and the member of KeyFrame that receives it,
// depend on the track's property.
bool Parser::parseKeyFrame(const JsonValue& v, TrackProperty property, KeyFrame& frame, const std::string& where) {
  if (!v.IsObject()) {
    json_.fail(where, "a key frame must be an object");
    return false;
  }
  json_.rejectUnknownKeys(v, {"frame", "value", "ease"}, where);
  // Catches an absent, mistyped or negative number. For a mistyped one the message from readInt
  // came first and is the one kept.
  if (!json_.readInt(v, "frame", frame.frame, where) || frame.frame < 0) {
    json_.fail(where, "a key frame needs a \"frame\" number of 0 or more");
    return false;
  }
  std::string ease;
  if (json_.readString(v, "ease", ease, where)) {
    auto parsed = easeFromName(ease);
    if (!parsed) {
      json_.fail(where, formatString("unknown ease \"%s\"", ease.c_str()));
      return false;
    }
    frame.ease = *parsed;
  }
  // The readers accept an absent key silently, which would leave a default in place of a real
  // value. The scale case below also indexes "value" directly and needs it to exist.
  if (!v.HasMember("value")) {
    json_.fail(where, formatString("key frame %d has no \"value\"", frame.frame));
    return false;
  }
  switch (property) {
    case TrackProperty::position:
    case TrackProperty::skew:
      json_.readVec2(v, "value", frame.xy, where);
      break;
    case TrackProperty::scale:
      // Takes the same two forms as a node's "scale": 1.5 gives (1.5, 1.5), and a pair is used as
      // written.
      if (v["value"].IsNumber()) {
        json_.readFloat(v, "value", frame.xy.x, where);
        frame.xy.y = frame.xy.x;
      } else {
        json_.readVec2(v, "value", frame.xy, where);
      }
      break;
    case TrackProperty::rotation:
      json_.readFloat(v, "value", frame.value, where);
      break;
    case TrackProperty::opacity: {
      // Read as a byte to enforce 0..255, then stored as a float: 128 becomes 128.0 on the same
      // scale, not a fraction.
      uint8_t opacity = 255;
      json_.readByte(v, "value", opacity, where);
      frame.value = opacity;
      break;
    }
    case TrackProperty::visible:
      json_.readBool(v, "value", frame.visible, where);
      // True and false have nothing in between, so the curve is forced to constant. An "ease" in
      // the file is still checked by name above but has no effect; picture keys are treated the
      // same way.
      frame.ease = Ease::constant;
      break;
    case TrackProperty::color:
      json_.readColor(v, "value", frame.color, where);
      break;
    case TrackProperty::picture:
      parsePicture(v, "value", frame.picture, where);
      frame.ease = Ease::constant;
      break;
  }
  return !json_.failed();
}

// Collects animations and tracks while `duration` grows to the highest frame seen in either. A
// declared "duration" is compared with that at the end, so it must be read last.
bool Parser::parseTimeline(const JsonValue& v, TimelineData& timeline) {
  const std::string where = "timeline";
  json_.rejectUnknownKeys(v, {"frameRate", "duration", "animations", "tracks"}, where);
  json_.readFloat(v, "frameRate", timeline.frameRate, where);
  if (timeline.frameRate <= 0) json_.fail(where, "\"frameRate\" must be positive");
  if (const JsonValue* animations = json_.array(v, "animations", where)) {
    for (const JsonValue& a : animations->GetArray()) {
      AnimationInfo info;
      if (!a.IsObject()) {
        json_.fail(where, "an animation must be an object");
        break;
      }
      json_.rejectUnknownKeys(a, {"name", "start", "end"}, where + " animation");
      json_.readString(a, "name", info.name, where);
      bool hasStart = json_.readInt(a, "start", info.startFrame, where);
      bool hasEnd = json_.readInt(a, "end", info.endFrame, where);
      std::string at = where + " animation \"" + info.name + "\"";
      if (info.name.empty() || !hasStart || !hasEnd) json_.fail(at, "needs \"name\", \"start\" and \"end\"");
      else if (info.startFrame < 0 || info.endFrame < info.startFrame) json_.fail(at, "needs 0 <= start <= end");
      else if (timeline.findAnimation(info.name)) json_.fail(at, "is named twice");
      // Added only after the duplicate lookup above, or each animation would find itself and count
      // as named twice. A rejected entry is added too, which does no harm because the whole
      // timeline is then refused.
      timeline.animations.push_back(info);
      timeline.duration = std::max(timeline.duration, info.endFrame);
    }
  }
  if (const JsonValue* tracks = json_.array(v, "tracks", where)) {
    for (const JsonValue& t : tracks->GetArray()) {
      if (json_.failed()) break;
      Track track;
      if (!t.IsObject()) {
        json_.fail(where, "a track must be an object");
        break;
      }
      json_.rejectUnknownKeys(t, {"node", "property", "frames"}, where + " track");
      std::string property;
      json_.readString(t, "node", track.node, where);
      json_.readString(t, "property", property, where);
      // Built before the checks below so that their messages can name the track, even when its
      // property is unknown.
      std::string at = "timeline track \"" + track.node + "\" " + property;
      const char* const* found = std::find_if(std::begin(kPropertyNames), std::end(kPropertyNames),
                                              [&](const char* n) { return property == n; });
      if (track.node.empty()) { json_.fail(at, "needs a \"node\" name"); break; }
      if (found == std::end(kPropertyNames)) { json_.fail(at, "has an unknown \"property\""); break; }
      // The position in the name table is the enum value: "skew" is fourth, at index 3, which is
      // TrackProperty::skew. The end test above must come first.
      track.property = static_cast<TrackProperty>(found - std::begin(kPropertyNames));
      const JsonValue* frames = json_.array(t, "frames", at);
      // Covers a missing key, a wrong type and an empty array, so an accepted track has at least
      // one key frame.
      if (!frames || frames->Empty()) { json_.fail(at, "needs at least one key frame"); break; }
      for (const JsonValue& f : frames->GetArray()) {
        KeyFrame frame;
        if (!parseKeyFrame(f, track.property, frame, at)) break;
        // Frames must strictly increase: 0, 10, 20 passes, while 0, 10, 10 is refused at the
        // second 10. The first key has nothing to be compared with.
        if (!track.frames.empty() && frame.frame <= track.frames.back().frame) {
          json_.fail(at, formatString("key frame %d is not after frame %d", frame.frame, track.frames.back().frame));
          break;
        }
        track.frames.push_back(frame);
        timeline.duration = std::max(timeline.duration, frame.frame);
      }
      // Reached even after a bad key frame ended the inner loop; the failed() test at the top of
      // the next pass, or the final return, then rejects the timeline.
      timeline.tracks.push_back(std::move(track));
    }
  }
  int declared = -1;
  if (json_.readInt(v, "duration", declared, where)) {
    // May lengthen the timeline but not cut it. With a last key at 90 and an animation ending at
    // 120 the computed value is 120: declaring 150 gives 150, declaring 100 is refused, and
    // leaving it out keeps 120.
    if (declared < timeline.duration) json_.fail(where, "\"duration\" is shorter than its key frames or animations");
    timeline.duration = declared;
  }
  return !json_.failed();
}

}  // namespace

const char* trackPropertyName(TrackProperty property) { return kPropertyNames[static_cast<int>(property)]; }

// Returns the first exact match or null. The pointer leads into `animations`, so it does not
// survive a change to that vector.
const AnimationInfo* TimelineData::findAnimation(const std::string& name) const {
  for (const AnimationInfo& a : animations) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

// On failure returns null and sets `error`; on success `error` is left as the caller passed it, so
// the pointer is what to test.
std::shared_ptr<const SceneData> parseScene(const std::string& file, const std::string& text, std::string& error) {
  JsonReader json(file);
  rapidjson::Document document;
  // The common exit for failures: it copies out the reader's first problem, which must have been
  // recorded before this is called.
  auto done = [&]() -> std::shared_ptr<const SceneData> {
    error = json.error();
    return nullptr;
  };
  if (!json.parse(text, document)) return done();
  // Valid JSON may be a bare array or number at the top, and the key lookups below work only on an
  // object.
  if (!document.IsObject()) {
    json.fail("", "the file must hold one JSON object");
    return done();
  }
  json.rejectUnknownKeys(document, {"format", "version", "designSize", "root", "timeline"}, "");
  std::string format;
  int version = 0;
  json.readString(document, "format", format, "");
  json.readInt(document, "version", version, "");
  if (json.failed()) return done();
  // An absent "format" leaves the string empty and is refused here; an absent "version" likewise
  // stays 0 and fails the next test.
  if (format != "whisk-scene") {
    json.fail("", "\"format\" must be \"whisk-scene\"");
    return done();
  }
  if (version != kFormatVersion) {
    json.fail("", formatString("version %d is not supported (this build reads version %d)", version, kFormatVersion));
    return done();
  }
  auto scene = std::make_shared<SceneData>();
  scene->file = file;
  json.readSize(document, "designSize", scene->designSize, "");
  const JsonValue* root = json.object(document, "root", "");
  // Null when "root" is absent or is not an object. In the second case the reader has already
  // recorded the type problem, and that message is kept over this one.
  if (!root) {
    json.fail("", "the file has no \"root\" node");
    return done();
  }
  Parser parser(json);
  if (!parser.parseNode(*root, scene->root, "", true)) return done();
  if (const JsonValue* timeline = json.object(document, "timeline", "")) {
    auto data = std::make_shared<TimelineData>();
    if (!parser.parseTimeline(*timeline, *data)) return done();
    scene->timeline = std::move(data);
  }
  // Catches a "timeline" that is present but not an object: the lookup returns null as if it were
  // absent, and only the recorded problem shows the difference.
  if (json.failed()) return done();
  return scene;
}

}  // namespace whisk::studio
