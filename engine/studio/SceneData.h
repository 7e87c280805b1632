// SceneData: what a scene file (".csb", our JSON format, see docs/scene-files.md) holds once parsed:
// a tree of node descriptions and an optional timeline. Plain values, shared read-only between every
// tree built from the same file. Parsing lives in SceneParser; building nodes in SceneReader.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextLayout.h"  // TextAlignment
#include "engine/studio/Easing.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Picture.h"

namespace whisk::studio {

using ui::LayoutRule;
using ui::PictureRef;

struct AudioData {
  std::string file;
  bool loop = false;
  float volume = 1.0f;
};

struct TextStyle {
  std::string text;
  std::string font;  // a font file; empty: the engine's default font
  float fontSize = 24;
  Color3B color = Color3B::WHITE;
  TextAlignment align = TextAlignment::center;
};

enum class NodeKind : uint8_t {
  node, sprite, image, button, checkBox, text, panel, scrollView, particle, armature, scene,
};
const char* nodeKindName(NodeKind kind);

enum class ScrollDirection : uint8_t { vertical, horizontal, both };

struct NodeData {
  NodeKind kind = NodeKind::node;
  std::string name;
  int tag = -1;
  // geometry
  Vec2 position;
  Vec2 anchor;  // the kind's default unless the file gives one (set by the parser)
  std::optional<Size> size;
  Vec2 scale{1, 1};
  float rotation = 0;
  Vec2 skew;
  int z = 0;
  // looks
  bool visible = true;
  uint8_t opacity = 255;
  Color3B color = Color3B::WHITE;
  bool flipX = false, flipY = false;
  std::optional<BlendFunc> blend;
  // behaviour
  std::optional<bool> touchEnabled;  // widgets only; buttons and check boxes default to on
  std::optional<LayoutRule> layout;
  std::optional<AudioData> audio;

  // sprite, image view, panel background
  PictureRef picture;
  // button: pictures and title; check box: normal/pressed/disabled are its box, `cross` its tick
  PictureRef normal, pressed, disabled;
  PictureRef cross, crossDisabled;
  std::optional<TextStyle> title;  // button title, or the text of a text node
  bool selected = false;           // check box
  // panel and scroll view
  std::optional<Color3B> backgroundColor;
  uint8_t backgroundOpacity = 255;
  bool clipping = false;
  // scroll view
  ScrollDirection direction = ScrollDirection::vertical;
  std::optional<Size> innerSize;
  bool bounce = true;
  bool inertia = true;
  std::optional<uint8_t> scrollBarOpacity;
  // particle system, armature, nested scene file
  std::string file;
  std::string armature;
  std::string movement;

  std::vector<NodeData> children;
};

// --- timeline ------------------------------------------------------------------------------------

enum class TrackProperty : uint8_t { position, scale, rotation, skew, opacity, visible, color, picture };
const char* trackPropertyName(TrackProperty property);

// One key frame of one property; only the member of the track's property is meaningful.
struct KeyFrame {
  int frame = 0;
  Ease ease = Ease::linear;  // the curve from this key frame to the next
  Vec2 xy;                   // position, scale, skew
  float value = 0;           // rotation, opacity
  bool visible = true;
  Color3B color = Color3B::WHITE;
  PictureRef picture;
};

struct Track {
  std::string node;  // the name of the node it moves (first match, depth first, from the root)
  TrackProperty property = TrackProperty::position;
  std::vector<KeyFrame> frames;  // ascending frame numbers
};

struct AnimationInfo {
  std::string name;
  int startFrame = 0;
  int endFrame = 0;
};

struct TimelineData {
  float frameRate = 60;
  int duration = 0;  // the last frame of the whole timeline
  std::vector<AnimationInfo> animations;
  std::vector<Track> tracks;
  const AnimationInfo* findAnimation(const std::string& name) const;
};

struct SceneData {
  std::string file;
  Size designSize{640, 960};
  NodeData root;
  std::shared_ptr<const TimelineData> timeline;  // null when the file has none
};

}  // namespace whisk::studio
