// NodeGrid: a node whose children can be deformed as one picture, for liquid and wave effects.
//
// While its grid is active (a grid action such as Liquid runs on it), a visit draws the children into
// an off-screen target covering the grid area, then draws that picture through a mesh of
// columns × rows tiles whose vertices the action moves. Inactive, it draws its children directly and
// holds no target. The grid area is the world area of whatever it is drawn into (the screen's visible
// area, or a render texture's), unless set with setGridRect. The mesh always covers the whole grid area;
// the target holds only the part of its picture where the children draw, when every one of them is a
// sprite or a plain node (the batter), and the whole area otherwise. The target has a stencil buffer only
// while a clipping node is among the children (checked at every visit). Vertices are in points from the grid
// area's bottom-left corner; an action sets each vertex's offset from its place in the flat grid.
// Depends on: scene (Node), render (Renderer, RenderTarget), director (the frame's pixel scale).
// Does not: deform the NodeGrid's own drawing (it has none), or run effects by itself.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace whisk {

class NodeGrid : public Node {
 public:
  static NodeGrid* create();

  // --- the grid (for grid actions) ------------------------------------------------------------------
  // Columns × rows tiles; changing it flattens the grid.
  void setGridSize(int columns, int rows);
  int getGridColumns() const { return columns_; }
  int getGridRows() const { return rows_; }
  // Only an active grid draws through the off-screen target; deactivating flattens it, and the next visit
  // draws the children directly and drops the target.
  void setGridActive(bool active);
  bool isGridActive() const { return active_; }
  // Vertex (i, j), 0 <= i <= columns, 0 <= j <= rows, where the flat grid has it.
  Vec2 getOriginalVertex(int i, int j) const;
  // Where the vertex is drawn now.
  Vec2 getVertex(int i, int j) const { return getOriginalVertex(i, j) + offsets_[index(i, j)]; }
  void setVertex(int i, int j, const Vec2& position) { offsets_[index(i, j)] = position - getOriginalVertex(i, j); }
  bool isFlat() const;
  void flatten();

  // --- the area -------------------------------------------------------------------------------------
  // The world area captured and deformed; an empty rectangle (the default) follows the drawing target.
  void setGridRect(const Rect& rect) { fixedRect_ = rect; }
  // The area used by the last visit (before the first, the director's visible area).
  const Rect& getGridRect() const { return gridRect_; }
  // The pixels of the area's picture the last active visit captured, from its bottom-left: where the
  // children draw when they are sprites and plain nodes (with a clear pixel around), otherwise all of it.
  Rect getCapturedPixels() const {
    return Rect(float(capture_.left), float(capture_.bottom), float(capture_.wide), float(capture_.high));
  }

  // --- drawing --------------------------------------------------------------------------------------
  void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

 private:
  template <typename T, typename... Args>
  friend T* createAutoreleased(Args&&... args);
  template <typename T, typename Ready>
  friend T* createAutoreleasedBy(Ready&& ready);
  NodeGrid() = default;
  bool init() override;
  size_t index(int i, int j) const { return size_t(j) * size_t(columns_ + 1) + size_t(i); }
  bool prepareTarget(Renderer* renderer, const AffineTransform& parentTransform);
  TexCoord textureCoordinates(size_t i, size_t j) const;
  void drawMesh(Renderer* renderer);

  int columns_ = 1, rows_ = 1;
  bool active_ = false;
  std::vector<Vec2> offsets_;  // per vertex, from its flat place
  Rect fixedRect_;
  Rect gridRect_;
  RefPtr<RenderTarget> target_;
  // The part of the grid area's picture (wholeWide_ x wholeHigh_ pixels, from its bottom-left) that the
  // target holds: where the children draw, or all of it.
  struct Capture {
    int left = 0, bottom = 0, wide = 0, high = 0;
  } capture_;
  int wholeWide_ = 0, wholeHigh_ = 0;
  std::vector<V2F_C4B_T2F> vertices_;  // reused between draws
  std::vector<uint16_t> indices_;
};

}  // namespace whisk
