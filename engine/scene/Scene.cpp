/*
 * Builds full-screen nodes positioned by their bottom-left corner although their anchor is the
 * centre. The visible size is read once, in init, so nothing here follows a later change of it.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace whisk {
namespace {
void fillVisibleArea(Node* node) {
  node->setIgnoreAnchorPointForPosition(true);
  node->setAnchorPoint({0.5f, 0.5f});
  node->setContentSize(Director::getInstance()->getVisibleSize());
}
}  // namespace

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
  if (!Node::init()) return false;
  fillVisibleArea(this);
  return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
  if (!Node::init()) return false;
  fillVisibleArea(this);
  return true;
}

}  // namespace whisk
