/*
 * Builds node trees and timelines from scene files, parsing a file once and reusing the parsed
 * data for later calls. Both createNode and createTimeline go through loadScene, which hands back
 * the cached data or reads, parses and stores it. buildTree then guards against a file nesting
 * itself and passes the root to buildNode, which recurses through the children. The cache and the
 * stack of files under construction belong to the single shared reader, so nested builds see the
 * same state.
 */
#include "engine/studio/SceneReader.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/studio/AudioComponent.h"
#include "engine/studio/NodeKinds.h"
#include "engine/studio/SceneParser.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/ScrollView.h"

namespace whisk::studio {
SceneReader& SceneReader::getInstance() {
  static SceneReader reader;
  return reader;
}

std::shared_ptr<const SceneData> SceneReader::loadScene(const std::string& file) {
  // Successful parses alone are cached, so a missing or malformed file is tried again on the next
  // call.
  if (auto it = cache_.find(file); it != cache_.end()) return it->second;
  FileUtils& files = FileUtils::getInstance();
  if (file.empty() || !files.isFileExist(file)) {
    logOnce("scene file \"%s\" not found", file.c_str());
    return nullptr;
  }
  std::string error;
  auto scene = parseScene(file, files.getStringFromFile(file), error);
  if (!scene) {
    logOnce("scene file %s", error.c_str());
    return nullptr;
  }
  cache_[file] = scene;
  return scene;
}

Node* SceneReader::createNode(const std::string& file) {
  // The local shared pointer keeps the parsed data alive through the build, even if purgeCache
  // runs meanwhile.
  auto scene = loadScene(file);
  return scene ? buildTree(*scene) : nullptr;
}

ActionTimeline* SceneReader::createTimeline(const std::string& file) {
  auto scene = loadScene(file);
  if (!scene) return nullptr;
  if (!scene->timeline) {
    logOnce("scene file %s has no timeline", file.c_str());
    return nullptr;
  }
  return ActionTimeline::create(scene->timeline);
}

Node* SceneReader::buildTree(const SceneData& scene) {
  // The stack holds just the chain from the outermost file inwards: with A nesting B and B nesting
  // A, the second A is refused, while two siblings may both nest B.
  if (std::find(building_.begin(), building_.end(), scene.file) != building_.end()) {
    log("scene file %s: it contains itself through nested scene files", scene.file.c_str());
    return nullptr;
  }
  building_.push_back(scene.file);
  Node* root = buildNode(scene.root, scene);
  building_.pop_back();
  return root;
}

Node* SceneReader::buildNode(const NodeData& data, const SceneData& scene) {
  Node* node = nodeKindRow(data.kind).build(data, *this);
  if (!node) {
    // The cause (a missing particle file, a cut-off armature) has its own line; this one says where.
    logOnce("scene file %s: node \"%s\" (%s) could not be built and is left out", scene.file.c_str(),
        data.name.c_str(), nodeKindName(data.kind));
    return nullptr;
  }
  node->setName(data.name);
  node->setTag(data.tag);
  node->setAnchorPoint(data.anchor);
  // Pictures give widgets and sprites their size; a size in the file overrides it.
  if (data.size && data.kind != NodeKind::sprite) node->setContentSize(*data.size);
  // Comes after the size is set, because without an inner size the scrolled area falls back to the
  // view's own size.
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
    widget->setTouchEnabled(data.touchEnabled.value_or(nodeKindRow(data.kind).touchByDefault));
  }
  // The rule is attached but not applied here: the node joins its parent after this method
  // returns, and refreshLayout does nothing without one.
  if (data.layout) node->addComponent(ui::LayoutComponent::create(*data.layout));
  if (data.audio) node->addComponent(AudioComponent::create(data.audio->file, data.audio->loop, data.audio->volume));

  for (const NodeData& childData : data.children) {
    // A child that cannot be built is left out (with its line): the rest of the screen still plays.
    if (Node* child = buildNode(childData, scene)) node->addChild(child, childData.z);
  }
  return node;
}

}  // namespace whisk::studio
