/*
 * Holds the table that ties each node kind to its file name, accepted keys, defaults and build
 * function, along with the lookups into it. A kind's name from a file is resolved to a row by
 * findNodeKind, the row's key lists gate what the file may say, and its build function later turns
 * the parsed NodeData into a node. The build functions apply only what is particular to their kind
 * and rely on the required keys having been checked, so some fields are used without a test. A
 * null result means the node could not be built.
 */
#include "engine/studio/NodeKinds.h"

#include "engine/base/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene2d/Sprite.h"
#include "engine/studio/Armature.h"
#include "engine/studio/SceneReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace whisk::studio {
namespace {

// Tells the two picture sources apart for the widget setters, which take a name and a flag: true
// for a sprite frame name, false for a file.
bool fromFrame(const PictureRef& picture) { return picture.source == PictureRef::Source::frame; }

// Shared by plain panels and scroll views, which take the same background keys. A background
// opacity given without a colour has no effect here, because it is applied only along with one.
void applyPanel(ui::Layout* panel, const NodeData& data) {
  if (data.backgroundColor) {
    panel->setBackGroundColor(*data.backgroundColor);
    panel->setBackGroundColorOpacity(data.backgroundOpacity);
  }
  if (!data.picture.empty()) panel->setBackGroundImage(data.picture.name, fromFrame(data.picture));
  panel->setClippingEnabled(data.clipping);
}

// ---- how each kind is built ----------------------------------------------------------------------

Node* buildNode(const NodeData&, SceneReader&) { return Node::create(); }

Node* buildSprite(const NodeData& data, SceneReader&) {
  Sprite* sprite = Sprite::create();
  // When no frame is found the sprite is still returned, only without a picture, so this does not
  // count as a build failure.
  if (SpriteFrame* frame = ui::findPictureFrame(data.picture)) sprite->setSpriteFrame(frame);
  sprite->setFlippedX(data.flipX);
  sprite->setFlippedY(data.flipY);
  if (data.blend) sprite->setBlendFunc(*data.blend);
  return sprite;
}

Node* buildImage(const NodeData& data, SceneReader&) {
  ui::ImageView* image = ui::ImageView::create();
  // No test for an empty picture: the row requires "picture", and the parser refuses one without a
  // non-empty name.
  image->loadTexture(data.picture.name, fromFrame(data.picture));
  if (data.size) image->setCustomSize(*data.size);
  image->setFlippedX(data.flipX);
  image->setFlippedY(data.flipY);
  if (data.blend) image->setBlendFunc(*data.blend);
  return image;
}

Node* buildButton(const NodeData& data, SceneReader&) {
  ui::Button* button = ui::Button::create();
  button->loadTextureNormal(data.normal.name, fromFrame(data.normal));
  // Only "normal" is required, so the other two states are loaded just when the file names them.
  if (!data.pressed.empty()) button->loadTexturePressed(data.pressed.name, fromFrame(data.pressed));
  if (!data.disabled.empty()) button->loadTextureDisabled(data.disabled.name, fromFrame(data.disabled));
  if (data.size) button->setCustomSize(*data.size);
  if (data.title) {
    button->setTitleText(data.title->text);
    button->setTitleFontName(data.title->font);
    button->setTitleFontSize(data.title->fontSize);
    button->setTitleColor(data.title->color);
  }
  button->setFlippedX(data.flipX);
  button->setFlippedY(data.flipY);
  return button;
}

Node* buildCheckBox(const NodeData& data, SceneReader&) {
  ui::CheckBox* box = ui::CheckBox::create();
  // The pressed, disabled and crossDisabled names are optional in the file and are passed on even
  // when empty.
  box->loadTextures(data.normal.name, data.pressed.name, data.cross.name, data.disabled.name,
                    data.crossDisabled.name, fromFrame(data.normal));
  box->setSelected(data.selected);
  return box;
}

Node* buildText(const NodeData& data, SceneReader&) {
  // Dereferences `title` unchecked. That holds for parsed data because a text node must have a
  // "text" key, and the parser stores that object in `title` or rejects the file. NodeData filled
  // in by other means must set it too.
  ui::Text* text = ui::Text::create(data.title->text, data.title->font, data.title->fontSize);
  text->setTextColor(data.title->color);
  text->setTextHorizontalAlignment(data.title->align);
  if (data.size) text->setTextAreaSize(*data.size);
  return text;
}

Node* buildPanel(const NodeData& data, SceneReader&) {
  ui::Layout* panel = ui::Layout::create();
  applyPanel(panel, data);
  return panel;
}

Node* buildScrollView(const NodeData& data, SceneReader&) {
  ui::ScrollView* view = ui::ScrollView::create();
  applyPanel(view, data);
  view->setClippingEnabled(data.clipping);
  // Vertical is the fallback of the chain, so a direction added to ScrollDirection would scroll
  // vertically until it gets its own branch here.
  view->setDirection(data.direction == ScrollDirection::horizontal ? ui::ScrollView::Direction::horizontal
                     : data.direction == ScrollDirection::both     ? ui::ScrollView::Direction::both
                                                                   : ui::ScrollView::Direction::vertical);
  view->setBounceEnabled(data.bounce);
  view->setInertiaScrollEnabled(data.inertia);
  if (data.scrollBarOpacity) view->setScrollBarOpacity(*data.scrollBarOpacity);
  return view;
}

Node* buildParticle(const NodeData& data, SceneReader&) {
  ParticleSystem* particles = ParticleSystem::create(data.file);
  // Creation can yield null, which is passed on as the failure. The scene's blend is set after
  // creation, so it replaces whatever the system started with.
  if (particles && data.blend) particles->setBlendFunc(*data.blend);
  return particles;
}

Node* buildArmature(const NodeData& data, SceneReader&) {
  // A missing or cut-off file has said so itself; asking for its armature would only add a second line.
  if (!ArmatureDataManager::getInstance().addArmatureFileInfo(data.file)) return nullptr;
  // The file has to be registered first, because the armature is created by name alone.
  Armature* armature = Armature::create(data.armature);
  if (!armature) return nullptr;
  // Without a "movement" no animation is started here.
  if (!data.movement.empty()) armature->getAnimation()->play(data.movement);
  return armature;
}

// A nested scene file, built in place (the reader refuses a file that contains itself).
Node* buildScene(const NodeData& data, SceneReader& reader) { return reader.createNode(data.file); }

// ---- the table -----------------------------------------------------------------------------------

constexpr const char* kCommonKeys[] = {"name",     "kind",    "tag",   "position", "anchor", "size",
                                       "scale",    "rotation", "skew", "z",        "visible", "opacity",
                                       "color",    "layout",  "audio", "children"};

// These lists decide which keys a kind accepts, but the values are read by the parser. A key added
// only here would be accepted and then ignored, so parseNode must learn to read it as well.
constexpr const char* kSpriteKeys[] = {"picture", "flipX", "flipY", "blend"};
constexpr const char* kImageKeys[] = {"picture", "flipX", "flipY", "blend", "touchEnabled"};
constexpr const char* kButtonKeys[] = {"normal", "pressed", "disabled", "title", "flipX", "flipY", "touchEnabled"};
constexpr const char* kCheckBoxKeys[] = {"normal", "pressed", "disabled", "cross", "crossDisabled", "selected",
                                         "touchEnabled"};
constexpr const char* kTextKeys[] = {"text", "touchEnabled"};
constexpr const char* kPanelKeys[] = {"backgroundColor", "backgroundOpacity", "picture", "clipping", "touchEnabled"};
constexpr const char* kScrollViewKeys[] = {"backgroundColor", "backgroundOpacity", "picture", "clipping",
                                           "touchEnabled", "direction", "innerSize", "bounce", "inertia",
                                           "scrollBarOpacity"};
constexpr const char* kParticleKeys[] = {"file", "blend"};
constexpr const char* kArmatureKeys[] = {"file", "armature", "movement"};
constexpr const char* kSceneKeys[] = {"file"};

// Every required key also appears in its kind's own list; otherwise a file could not supply it
// without being refused for an unknown key. The table holds spans over these arrays, which do not
// own them, so the arrays must have static storage.
constexpr const char* kNeedPicture[] = {"picture"};
constexpr const char* kNeedNormal[] = {"normal"};
constexpr const char* kNeedBoxAndCross[] = {"normal", "cross"};
constexpr const char* kNeedText[] = {"text"};
constexpr const char* kNeedFile[] = {"file"};
constexpr const char* kNeedFileAndArmature[] = {"file", "armature"};

// kind, name, own keys, required keys, missing, centred, touch, named file, build
const NodeKindRow kRows[] = {
    {NodeKind::node, "node", {}, {}, "", false, false, nullptr, buildNode},
    {NodeKind::sprite, "sprite", kSpriteKeys, kNeedPicture, "a sprite needs a \"picture\"", true, false, nullptr,
     buildSprite},
    {NodeKind::image, "image", kImageKeys, kNeedPicture, "an image needs a \"picture\"", true, false, nullptr,
     buildImage},
    {NodeKind::button, "button", kButtonKeys, kNeedNormal, "a button needs a \"normal\" picture", true, true,
     nullptr, buildButton},
    {NodeKind::checkBox, "checkBox", kCheckBoxKeys, kNeedBoxAndCross,
     "a check box needs \"normal\" and \"cross\" pictures", true, true, nullptr, buildCheckBox},
    {NodeKind::text, "text", kTextKeys, kNeedText, "a text node needs \"text\"", true, false, nullptr, buildText},
    {NodeKind::panel, "panel", kPanelKeys, {}, "", false, false, nullptr, buildPanel},
    {NodeKind::scrollView, "scrollView", kScrollViewKeys, {}, "", false, true, nullptr, buildScrollView},
    {NodeKind::particle, "particle", kParticleKeys, kNeedFile, "a particle needs a \"file\"", false, false,
     "particle file", buildParticle},
    {NodeKind::armature, "armature", kArmatureKeys, kNeedFileAndArmature,
     "an armature needs \"file\" and \"armature\"", true, false, "armature file", buildArmature},
    {NodeKind::scene, "scene", kSceneKeys, kNeedFile, "a scene needs a \"file\"", false, false, "scene file",
     buildScene},
};

}  // namespace

std::span<const char* const> commonNodeKeys() { return kCommonKeys; }

// The span covers a static table, so it and pointers to its rows stay valid for the whole run.
std::span<const NodeKindRow> nodeKinds() { return kRows; }

// The match is exact and case-sensitive: "checkBox" finds its row, "checkbox" gives null.
const NodeKindRow* findNodeKind(std::string_view name) {
  for (const NodeKindRow& row : kRows) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

// Searches by value, so the order of rows need not follow the enum. A kind without a row trips the
// assert; if execution goes on, the first row, the plain node, stands in so that the reference is
// still valid.
const NodeKindRow& nodeKindRow(NodeKind kind) {
  for (const NodeKindRow& row : kRows) {
    if (row.kind == kind) return row;
  }
  WHISK_ASSERT(false, "a node kind without a row");
  return kRows[0];
}

const char* nodeKindName(NodeKind kind) { return nodeKindRow(kind).name; }

}  // namespace whisk::studio
