// ClippingNode: shows its children only where its stencil node draws (or, inverted, only where it
// does not). The stencil is any node tree; with an alpha threshold below 1 only the stencil's sprite
// pixels whose alpha is above the threshold count, so a picture's transparent parts do not clip.
//
// The stencil is not a child: it is retained, drawn with the clipping node's transform (before the
// children, into the renderer's stencil buffer, never visibly), and enters and exits the stage with the
// clipping node. Clipping nodes nest (each uses one of the renderer's 8 stencil layers); past the
// last layer the children are drawn unclipped and the node logs once. Without a stencil (or with a
// hidden one) nothing shows, or everything when inverted.
// Depends on: scene (Node), scene2d (Sprite: stencil sprites get the alpha-test program while they
// mark), render (Renderer stencil layers, the alpha-test program).
// Does not: scissor, or alpha-test stencil nodes that are not sprites (they mark with their geometry).
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/ProgramState.h"
#include "engine/scene/Node.h"

namespace whisk {

class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);

  // --- clipping -----------------------------------------------------------------------------------
  void setStencil(Node* stencil);
  Node* getStencil() const { return stencil_.get(); }
  // Stencil pixels with alpha at or below this do not count; 1 or more (the default) counts every
  // fragment the stencil draws.
  void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
  float getAlphaThreshold() const { return alphaThreshold_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  bool isInverted() const { return inverted_; }

  // --- lifecycle (the stencil follows) ------------------------------------------------------------
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  void cleanup() override;

  // --- drawing ------------------------------------------------------------------------------------
  void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

 private:
  template <typename T, typename... Args>
  friend T* createAutoreleased(Args&&... args);
  template <typename T, typename Ready>
  friend T* createAutoreleasedBy(Ready&& ready);
  ClippingNode() = default;
  using Node::init;  // the base's init() stays visible beside this one
  bool init(Node* stencil);
  // Marks the stencil layer with the stencil tree, alpha-tested when a threshold is set.
  void drawStencil(Renderer* renderer, const AffineTransform& worldTransform);
  ProgramState* alphaTestState(Renderer* renderer);

  RefPtr<Node> stencil_;
  float alphaThreshold_ = 1.0f;
  bool inverted_ = false;
  bool transitionFinished_ = false;
  bool warnedNoLayer_ = false;
  RefPtr<ProgramState> alphaTest_;  // made on first use, for the program of the renderer drawing
};

}  // namespace whisk
