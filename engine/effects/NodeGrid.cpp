#include "engine/effects/NodeGrid.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/effects/ClippingNode.h"
#include "engine/render/Renderer.h"
#include "engine/scene2d/Sprite.h"

namespace whisk {

NodeGrid* NodeGrid::create() { return createAutoreleased<NodeGrid>(); }

bool NodeGrid::init() {
  if (!Node::init()) return false;
  Director* director = Director::getInstance();
  // A starting area, so that an action can ask for vertices before the first visit.
  gridRect_ = Rect(director->getVisibleOrigin(), director->getVisibleSize());
  setGridSize(1, 1);
  return true;
}

void NodeGrid::setGridSize(int columns, int rows) {
  // 16-bit indices: at most 65536 vertices.
  WHISK_ASSERT(columns > 0 && rows > 0 && (columns + 1) * (rows + 1) <= 65536, "grid size out of range");
  // 255 tiles a side make 256 * 256 = 65536 vertices, whose highest index, 65535, just fits 16
  // bits.
  columns_ = std::clamp(columns, 1, 255);
  rows_ = std::clamp(rows, 1, 255);
  // The place of a vertex in the array depends on the column count, so old offsets would land on
  // the wrong vertices.
  offsets_.assign(size_t(columns_ + 1) * size_t(rows_ + 1), Vec2());
}

void NodeGrid::setGridActive(bool active) {
  active_ = active;
  // The target is dropped at the next visit, so an action restarting in the same frame keeps it.
  if (!active) flatten();
}

Vec2 NodeGrid::getOriginalVertex(int i, int j) const {
  WHISK_ASSERT(i >= 0 && i <= columns_ && j >= 0 && j <= rows_, "grid vertex out of range");
  // With a width of 480 and 4 columns, i = 1 lies at x = 120.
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

// Where the children of `node` draw, in the space `toWorld` maps them to, when that is known: sprites
// draw within their rectangles and plain nodes draw nothing of their own; anything else (a particle
// system, text, a clip, a sprite of a kind of its own) may draw outside its rectangle, and then the answer
// is false. Hidden nodes draw nothing.
bool drawnBounds(const Node* node, const AffineTransform& toWorld, std::optional<Rect>& bounds) {
  for (const Node* child : node->getChildren()) {
    if (!child->isVisible()) continue;
    const std::type_info& kind = typeid(*child);
    if (kind != typeid(Sprite) && kind != typeid(Node)) return false;
    AffineTransform childToWorld = child->getNodeToParentTransform().concat(toWorld);
    if (kind == typeid(Sprite)) {
      const Size& size = child->getContentSize();
      Rect box = childToWorld.applyToRect(Rect(0, 0, size.width, size.height));
      bounds = bounds ? bounds->unionWithRect(box) : box;
    }
    if (!drawnBounds(child, childToWorld, bounds)) return false;
  }
  return true;
}

}  // namespace

bool NodeGrid::prepareTarget(Renderer* renderer, const AffineTransform& parentTransform) {
  gridRect_ = fixedRect_.size.width > 0 && fixedRect_.size.height > 0 ? fixedRect_ : renderer->visibleRect();
  // Capture at the density of what the grid is drawn into, so the deformed picture stays sharp.
  float pixelsPerUnit = std::max(Director::getInstance()->getFrameScale().x, Director::getInstance()->getFrameScale().y);
  if (RenderTarget* outer = renderer->currentRenderTarget())
    pixelsPerUnit = float(outer->pixelsWide()) / std::max(1.0f, outer->size().width);
  const int wide = int(std::ceil(gridRect_.size.width * pixelsPerUnit));
  const int high = int(std::ceil(gridRect_.size.height * pixelsPerUnit));
  // The picture of the whole grid area is wide x high pixels; only the part the children draw on is
  // captured, with a clear pixel around it so the mesh's filtering reads clear beyond it, as it would in
  // the whole picture. The mesh still covers the whole area, so the waves are the same.
  const Capture previous = capture_;
  capture_ = {0, 0, wide, high};
  std::optional<Rect> bounds;
  if (wide > 0 && high > 0 && drawnBounds(this, getNodeToParentTransform().concat(parentTransform), bounds) && bounds) {
    const float perUnitX = float(wide) / gridRect_.size.width, perUnitY = float(high) / gridRect_.size.height;
    const int left = std::clamp(int(std::floor((bounds->getMinX() - gridRect_.origin.x) * perUnitX)) - 1, 0, wide - 1);
    const int bottom = std::clamp(int(std::floor((bounds->getMinY() - gridRect_.origin.y) * perUnitY)) - 1, 0, high - 1);
    const int right = std::clamp(int(std::ceil((bounds->getMaxX() - gridRect_.origin.x) * perUnitX)) + 1, left + 1, wide);
    const int top = std::clamp(int(std::ceil((bounds->getMaxY() - gridRect_.origin.y) * perUnitY)) + 1, bottom + 1, high);
    capture_ = {left, bottom, right - left, top - bottom};
  }
  // Depth and stencil take as much memory again as the colour; only a clipping node inside uses them.
  bool stencil = clipsInside(this);
  // A part that fits in the one captured last keeps that one: children that shrink or sway inside it do
  // not make a new target every frame.
  const bool fitsInPrevious = capture_.left >= previous.left && capture_.bottom >= previous.bottom &&
                              capture_.left + capture_.wide <= previous.left + previous.wide &&
                              capture_.bottom + capture_.high <= previous.bottom + previous.high;
  if (target_ && target_->hasStencil() == stencil && wholeWide_ == wide && wholeHigh_ == high && fitsInPrevious) {
    capture_ = previous;
  }
  // The captured part keeps the whole picture's pixels per unit on each axis.
  const Size captureSize = capture_.wide == wide && capture_.high == high
                               ? gridRect_.size
                               : Size(float(capture_.wide) * gridRect_.size.width / float(wide),
                                      float(capture_.high) * gridRect_.size.height / float(high));
  if (!target_ || target_->size().width != captureSize.width || target_->size().height != captureSize.height ||
      target_->pixelsWide() != capture_.wide || target_->pixelsHigh() != capture_.high || target_->hasStencil() != stencil) {
    using Buffers = RenderTarget::Buffers;
    target_ = RenderTarget::create(captureSize, pixelsPerUnit, stencil ? Buffers::colorDepthStencil : Buffers::colorOnly);
    if (target_ && (target_->pixelsWide() != capture_.wide || target_->pixelsHigh() != capture_.high)) {
      // Rounding made the part a pixel larger: the whole area, as a grid always captured before.
      capture_ = {0, 0, wide, high};
      target_ = RenderTarget::create(gridRect_.size, pixelsPerUnit, stencil ? Buffers::colorDepthStencil : Buffers::colorOnly);
    }
  }
  wholeWide_ = wide;
  wholeHigh_ = high;
  return target_ != nullptr;
}

void NodeGrid::visit(Renderer* renderer, const AffineTransform& parentTransform) {
  if (!isVisible()) return;
  if (!active_ || !prepareTarget(renderer, parentTransform)) {
    target_ = nullptr;
    Node::visit(renderer, parentTransform);
    return;
  }
  renderer->pushRenderTarget(target_.get());
  renderer->clear({0, 0, 0, 0});
  // The target shows (0, 0)–size, so the children are shifted by the captured part's corner.
  const Vec2 corner = gridRect_.origin + Vec2(float(capture_.left) * gridRect_.size.width / float(wholeWide_),
                                              float(capture_.bottom) * gridRect_.size.height / float(wholeHigh_));
  Node::visit(renderer, parentTransform.concat(AffineTransform::translation(-corner.x, -corner.y)));
  renderer->popRenderTarget();
  drawMesh(renderer);
}

// Where flat vertex (i, j) is in the captured part: the whole picture's coordinates i / columns and
// j / rows, moved and stretched to the part (beyond it the clamped border reads clear).
TexCoord NodeGrid::textureCoordinates(size_t i, size_t j) const {
  const float u = float(i) / float(columns_), v = float(j) / float(rows_);
  if (capture_.wide == wholeWide_ && capture_.high == wholeHigh_) return {u, v};
  return {(u * float(wholeWide_) - float(capture_.left)) / float(capture_.wide),
          (v * float(wholeHigh_) - float(capture_.bottom)) / float(capture_.high)};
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
      vertices_[index(int(i), int(j))] = {gridRect_.origin + getVertex(int(i), int(j)), color, textureCoordinates(i, j)};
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
