/*
 * Shows a subtree only where a separate mask tree draws. A visit ends in one of three ways: with
 * no visible stencil it shows all or nothing, with no free stencil layer it draws unclipped, and
 * otherwise it opens a layer, marks it, draws the children against the marks and closes it. The
 * stencil is outside the child list, so each lifecycle call is passed on by hand, and
 * transitionFinished_ records how far the node has come so that a stencil set late can catch up.
 */
#include "engine/effects/ClippingNode.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene2d/Sprite.h"

namespace whisk {
namespace {

// The renderer's documented nesting limit: one stencil bit per layer.
constexpr int kMaxStencilLayers = 8;

// Every textured sprite of a tree, the root included (an untextured one has no alpha to test).
void collectSprites(Node* node, std::vector<Sprite*>* sprites) {
  auto* sprite = dynamic_cast<Sprite*>(node);
  if (sprite && sprite->getTexture()) sprites->push_back(sprite);
  // Parents come before their children; the list holds raw pointers, so it must not outlive the
  // tree.
  for (Node* child : node->getChildren()) collectSprites(child, sprites);
}

}  // namespace

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) { return createAutoreleased<ClippingNode>(stencil); }

bool ClippingNode::init(Node* stencil) {
  if (!Node::init()) return false;
  setStencil(stencil);
  return true;
}

void ClippingNode::setStencil(Node* stencil) {
  // Setting the same stencil again must do nothing, or a running one would exit and enter for no
  // reason.
  if (stencil == stencil_.get()) return;
  // This reference keeps the old stencil alive through its exit calls below.
  RefPtr<Node> previous = std::move(stencil_);
  stencil_ = stencil;
  if (previous && previous->isRunning()) {
    previous->onExitTransitionDidStart();
    previous->onExit();
  }
  if (stencil_ && isRunning()) {
    stencil_->onEnter();
    // If the transition is still going, onEnterTransitionDidFinish passes the call on later, so
    // the new stencil gets it once.
    if (transitionFinished_) stencil_->onEnterTransitionDidFinish();
  }
}

// --- lifecycle ------------------------------------------------------------------------------------

void ClippingNode::onEnter() {
  Node::onEnter();
  transitionFinished_ = false;
  if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  transitionFinished_ = true;
  if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
  if (stencil_) stencil_->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  // Cleared so that a stencil set during the next entrance is not told too early that the
  // transition has ended.
  transitionFinished_ = false;
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (stencil_) stencil_->cleanup();
  Node::cleanup();
}

// --- drawing --------------------------------------------------------------------------------------

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform) {
  if (!isVisible()) return;
  if (!stencil_ || !stencil_->isVisible()) {
    // No mark anywhere: a normal clip hides everything, an inverted one hides nothing.
    if (inverted_) Node::visit(renderer, parentTransform);
    return;
  }
  // At depth 7 the last layer is still free; at 8 this node would be the ninth.
  if (renderer->stencilDepth() >= kMaxStencilLayers) {
    // The flag is never reset, so a node that stays too deep does not log on every frame.
    if (!warnedNoLayer_) {
      log("ClippingNode: %d clipping nodes are nested already; drawing '%s' unclipped", kMaxStencilLayers,
          getName().c_str());
      warnedNoLayer_ = true;
    }
    Node::visit(renderer, parentTransform);
    return;
  }
  if (!renderer->beginStencilLayer()) {  // the renderer has logged why
    Node::visit(renderer, parentTransform);
    return;
  }
  // The stencil gets this node's transform joined to the parent's, as a child would, so mask and
  // children move together.
  drawStencil(renderer, getNodeToParentTransform().concat(parentTransform));
  renderer->beginStencilContent(inverted_);
  Node::visit(renderer, parentTransform);
  // Every successful beginStencilLayer must reach this call, so nothing may return in between.
  renderer->endStencilLayer();
}

void ClippingNode::drawStencil(Renderer* renderer, const AffineTransform& worldTransform) {
  // No alpha can be above 1, so a threshold of 1 or more skips the test and lets all the geometry
  // mark.
  ProgramState* alphaTest = alphaThreshold_ < 1.0f ? alphaTestState(renderer) : nullptr;
  if (!alphaTest) {
    stencil_->visit(renderer, worldTransform);
    return;
  }
  // The sprites mark with the alpha-test program for this visit only, then get their own back.
  std::vector<Sprite*> sprites;
  collectSprites(stencil_.get(), &sprites);
  // Owning references, because setProgramState may drop the last other reference to a sprite's
  // state; entry i belongs to sprites[i].
  std::vector<RefPtr<ProgramState>> own;
  own.reserve(sprites.size());
  for (Sprite* sprite : sprites) {
    own.emplace_back(sprite->getProgramState());
    sprite->setProgramState(alphaTest);
  }
  stencil_->visit(renderer, worldTransform);
  for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setProgramState(own[i].get());
}

ProgramState* ClippingNode::alphaTestState(Renderer* renderer) {
  Program* program = renderer->programCache().get(ProgramCache::kPositionTextureColorAlphaTest);
  if (!program) {
    log("ClippingNode: the alpha-test program is missing; the stencil marks with its whole geometry");
    return nullptr;
  }
  // The state is kept between draws and remade only when the renderer supplies a different
  // program.
  if (!alphaTest_ || alphaTest_->program() != program) alphaTest_ = ProgramState::create(program);
  if (!alphaTest_) return nullptr;
  // Set on every call, so a changed threshold counts from the next draw.
  alphaTest_->setUniform("u_alphaValue", alphaThreshold_);
  return alphaTest_.get();
}

}  // namespace whisk
