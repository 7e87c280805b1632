#include "engine/studio/SceneReader.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene2d/Sprite.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/studio/Armature.h"
#include "engine/studio/AudioComponent.h"
#include "engine/studio/SceneParser.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace whisk::studio {
namespace {

const std::string& pictureName(const PictureRef& picture) { return picture.name; }
bool fromFrame(const PictureRef& picture) { return picture.source == PictureRef::Source::frame; }

ui::Text::Alignment textAlignment(TextStyle::Align align) {
  switch (align) {
    case TextStyle::Align::left: return ui::Text::Alignment::LEFT;
    case TextStyle::Align::right: return ui::Text::Alignment::RIGHT;
    case TextStyle::Align::center: break;
  }
  return ui::Text::Alignment::CENTER;
}

void applyPanel(ui::Layout* panel, const NodeData& data) {
  if (data.backgroundColor) {
    panel->setBackGroundColor(*data.backgroundColor);
    panel->setBackGroundColorOpacity(data.backgroundOpacity);
  }
  if (!data.picture.empty()) panel->setBackGroundImage(data.picture.name, fromFrame(data.picture));
  panel->setClippingEnabled(data.clipping);
}

}  // namespace

SceneReader& SceneReader::getInstance() {
  static SceneReader reader;
  return reader;
}

std::shared_ptr<const SceneData> SceneReader::loadScene(const std::string& file) {
  if (auto it = cache_.find(file); it != cache_.end()) return it->second;
  FileUtils& files = FileUtils::getInstance();
  if (file.empty() || !files.isFileExist(file)) {
    log("scene file \"%s\" not found", file.c_str());
    return nullptr;
  }
  std::string error;
  auto scene = parseScene(file, files.getStringFromFile(file), error);
  if (!scene) {
    log("scene file %s", error.c_str());
    return nullptr;
  }
  cache_[file] = scene;
  return scene;
}

Node* SceneReader::createNode(const std::string& file) {
  auto scene = loadScene(file);
  return scene ? buildTree(*scene) : nullptr;
}

ActionTimeline* SceneReader::createTimeline(const std::string& file) {
  auto scene = loadScene(file);
  if (!scene) return nullptr;
  if (!scene->timeline) {
    log("scene file %s has no timeline", file.c_str());
    return nullptr;
  }
  return ActionTimeline::create(scene->timeline);
}

Node* SceneReader::buildTree(const SceneData& scene) {
  if (std::find(building_.begin(), building_.end(), scene.file) != building_.end()) {
    log("scene file %s: it contains itself through nested scene files", scene.file.c_str());
    return nullptr;
  }
  building_.push_back(scene.file);
  Node* root = buildNode(scene.root, scene);
  building_.pop_back();
  return root;
}

Node* SceneReader::buildKind(const NodeData& data, const SceneData& /*scene*/) {
  switch (data.kind) {
    case NodeKind::node:
      return Node::create();
    case NodeKind::sprite: {
      Sprite* sprite = Sprite::create();
      if (SpriteFrame* frame = ui::findPictureFrame(data.picture)) sprite->setSpriteFrame(frame);
      sprite->setFlippedX(data.flipX);
      sprite->setFlippedY(data.flipY);
      if (data.blend) sprite->setBlendFunc(*data.blend);
      return sprite;
    }
    case NodeKind::image: {
      ui::ImageView* image = ui::ImageView::create();
      image->loadTexture(pictureName(data.picture), fromFrame(data.picture));
      if (data.size) image->setCustomSize(*data.size);
      image->setFlippedX(data.flipX);
      image->setFlippedY(data.flipY);
      if (data.blend) image->setBlendFunc(*data.blend);
      return image;
    }
    case NodeKind::button: {
      ui::Button* button = ui::Button::create();
      button->loadTextureNormal(data.normal.name, fromFrame(data.normal));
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
    case NodeKind::checkBox: {
      ui::CheckBox* box = ui::CheckBox::create();
      box->loadTextures(data.normal.name, data.pressed.name, data.cross.name, data.disabled.name,
                        data.crossDisabled.name, fromFrame(data.normal));
      box->setSelected(data.selected);
      return box;
    }
    case NodeKind::text: {
      ui::Text* text = ui::Text::create(data.title->text, data.title->font, data.title->fontSize);
      text->setTextColor(data.title->color);
      text->setTextHorizontalAlignment(textAlignment(data.title->align));
      if (data.size) text->setTextAreaSize(*data.size);
      return text;
    }
    case NodeKind::panel: {
      ui::Layout* panel = ui::Layout::create();
      applyPanel(panel, data);
      return panel;
    }
    case NodeKind::scrollView: {
      ui::ScrollView* view = ui::ScrollView::create();
      applyPanel(view, data);
      view->setClippingEnabled(data.clipping);
      view->setDirection(data.direction == ScrollDirection::horizontal ? ui::ScrollView::Direction::HORIZONTAL
                         : data.direction == ScrollDirection::both     ? ui::ScrollView::Direction::BOTH
                                                                       : ui::ScrollView::Direction::VERTICAL);
      view->setBounceEnabled(data.bounce);
      view->setInertiaScrollEnabled(data.inertia);
      if (data.scrollBarOpacity) view->setScrollBarOpacity(*data.scrollBarOpacity);
      return view;
    }
    case NodeKind::particle: {
      ParticleSystem* particles = ParticleSystem::create(data.file);
      if (particles && data.blend) particles->setBlendFunc(*data.blend);
      return particles;
    }
    case NodeKind::armature: {
      ArmatureDataManager::getInstance().addArmatureFileInfo(data.file);
      Armature* armature = Armature::create(data.armature);
      if (!armature) return nullptr;
      if (!data.movement.empty()) armature->getAnimation()->play(data.movement);
      return armature;
    }
    case NodeKind::scene: {
      auto nested = loadScene(data.file);
      return nested ? buildTree(*nested) : nullptr;
    }
  }
  return nullptr;
}

Node* SceneReader::buildNode(const NodeData& data, const SceneData& scene) {
  Node* node = buildKind(data, scene);
  if (!node) {
    log("scene file %s: node \"%s\" (%s) could not be built", scene.file.c_str(), data.name.c_str(),
        nodeKindName(data.kind));
    return nullptr;
  }
  node->setName(data.name);
  node->setTag(data.tag);
  node->setAnchorPoint(data.anchor);
  // Pictures give widgets and sprites their size; a size in the file overrides it.
  if (data.size && data.kind != NodeKind::sprite) node->setContentSize(*data.size);
  if (data.kind == NodeKind::scrollView) {
    auto* view = static_cast<ui::ScrollView*>(node);
    view->setInnerContainerSize(data.innerSize.value_or(view->getContentSize()));
  }
  node->setPosition(data.position);
  node->setScale(data.scale.x, data.scale.y);
  if (data.rotation != 0) node->setRotation(data.rotation);
  if (data.skew.x != 0) node->setSkewX(data.skew.x);
  if (data.skew.y != 0) node->setSkewY(data.skew.y);
  node->setLocalZOrder(data.z);
  node->setVisible(data.visible);
  node->setOpacity(data.opacity);
  node->setColor(data.color);
  if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
    bool defaultTouch = data.kind == NodeKind::button || data.kind == NodeKind::checkBox ||
                        data.kind == NodeKind::scrollView;
    widget->setTouchEnabled(data.touchEnabled.value_or(defaultTouch));
  }
  if (data.layout) node->addComponent(ui::LayoutComponent::create(*data.layout));
  if (data.audio) node->addComponent(AudioComponent::create(data.audio->file, data.audio->loop, data.audio->volume));

  for (const NodeData& childData : data.children) {
    Node* child = buildNode(childData, scene);
    if (!child) return nullptr;  // the node is autoreleased, so its half-built tree goes with it
    node->addChild(child, childData.z);
  }
  return node;
}

}  // namespace whisk::studio
