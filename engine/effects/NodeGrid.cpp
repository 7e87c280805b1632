#include "engine/effects/NodeGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/effects/ClippingNode.h"
#include "engine/render/Renderer.h"

namespace whisk {

NodeGrid* NodeGrid::create() { return createAutoreleased<NodeGrid>(); }

bool NodeGrid::init() {
  if (!Node::init()) return false;
  Director* director = Director::getInstance();
  gridRect_ = Rect(director->getVisibleOrigin(), director->getVisibleSize());
  setGridSize(1, 1);
  return true;
}

void NodeGrid::setGridSize(int columns, int rows) {
  // 16-bit indices: at most 65536 vertices.
  WHISK_ASSERT(columns > 0 && rows > 0 && (columns + 1) * (rows + 1) <= 65536, "grid size out of range");
  columns_ = std::clamp(columns, 1, 255);
  rows_ = std::clamp(rows, 1, 255);
  offsets_.assign(size_t(columns_ + 1) * size_t(rows_ + 1), Vec2());
}

void NodeGrid::setGridActive(bool active) {
  active_ = active;
  // The target is dropped at the next visit, so an action restarting in the same frame keeps it.
  if (!active) flatten();
}

Vec2 NodeGrid::getOriginalVertex(int i, int j) const {
  WHISK_ASSERT(i >= 0 && i <= columns_ && j >= 0 && j <= rows_, "grid vertex out of range");
  return {gridRect_.size.width * float(i) / float(columns_), gridRect_.size.height * float(j) / float(rows_)};
}

bool NodeGrid::isFlat() const {
  return std::all_of(offsets_.begin(), offsets_.end(), [](Vec2 v) { return v == Vec2(); });
}

void NodeGrid::flatten() { std::fill(offsets_.begin(), offsets_.end(), Vec2()); }

namespace {

// Whether anything below `node` clips, and so needs a stencil buffer in the target it is drawn into.
bool clipsInside(const Node* node) {
  for (const Node* child : node->getChildren()) {
    if (dynamic_cast<const ClippingNode*>(child) || clipsInside(child)) return true;
  }
  return false;
}

}  // namespace

bool NodeGrid::prepareTarget(Renderer* renderer) {
  gridRect_ = fixedRect_.size.width > 0 && fixedRect_.size.height > 0 ? fixedRect_ : renderer->visibleRect();
  // Capture at the density of what the grid is drawn into, so the deformed picture stays sharp.
  float pixelsPerUnit = std::max(Director::getInstance()->getFrameScale().x, Director::getInstance()->getFrameScale().y);
  if (RenderTarget* outer = renderer->currentRenderTarget())
    pixelsPerUnit = float(outer->pixelsWide()) / std::max(1.0f, outer->size().width);
  int wide = int(std::ceil(gridRect_.size.width * pixelsPerUnit));
  int high = int(std::ceil(gridRect_.size.height * pixelsPerUnit));
  // Depth and stencil take as much memory again as the colour; only a clipping node inside uses them.
  bool stencil = clipsInside(this);
  if (!target_ || target_->size().width != gridRect_.size.width || target_->size().height != gridRect_.size.height ||
      target_->pixelsWide() != wide || target_->pixelsHigh() != high || target_->hasStencil() != stencil) {
    using Buffers = RenderTarget::Buffers;
    target_ = RenderTarget::create(gridRect_.size, pixelsPerUnit,
                                   stencil ? Buffers::colorDepthStencil : Buffers::colorOnly);
  }
  return target_ != nullptr;
}

void NodeGrid::visit(Renderer* renderer, const AffineTransform& parentTransform) {
  if (!isVisible()) return;
  if (!active_ || !prepareTarget(renderer)) {
    target_ = nullptr;
    Node::visit(renderer, parentTransform);
    return;
  }
  renderer->pushRenderTarget(target_.get());
  renderer->clear({0, 0, 0, 0});
  // The target shows (0, 0)–size, so the children are shifted by the grid area's corner.
  Node::visit(renderer, parentTransform.concat(AffineTransform::translation(-gridRect_.origin.x, -gridRect_.origin.y)));
  renderer->popRenderTarget();
  drawMesh(renderer);
}

void NodeGrid::drawMesh(Renderer* renderer) {
  size_t columns = size_t(columns_), rows = size_t(rows_);
  vertices_.resize((columns + 1) * (rows + 1));
  float alpha = getDisplayedOpacity() / 255.0f;
  auto level = uint8_t(std::lround(alpha * 255));
  Color4B color{level, level, level, level};  // premultiplied white
  for (size_t j = 0; j <= rows; ++j) {
    for (size_t i = 0; i <= columns; ++i) {
      // The target's first texel row is the bottom of what was drawn, so v grows upwards here.
      vertices_[index(int(i), int(j))] = {gridRect_.origin + getVertex(int(i), int(j)), color,
                                          {float(i) / float(columns), float(j) / float(rows)}};
    }
  }
  indices_.clear();
  for (size_t j = 0; j < rows; ++j) {
    for (size_t i = 0; i < columns; ++i) {
      auto bottomLeft = uint16_t(j * (columns + 1) + i);
      auto bottomRight = uint16_t(bottomLeft + 1);
      auto topLeft = uint16_t(bottomLeft + columns + 1);
      auto topRight = uint16_t(topLeft + 1);
      indices_.insert(indices_.end(), {bottomLeft, bottomRight, topLeft, topLeft, bottomRight, topRight});
    }
  }
  DrawState state;
  state.texture = target_->texture();
  renderer->drawTriangles(vertices_.data(), vertices_.size(), indices_.data(), indices_.size(), state);
}

}  // namespace whisk
