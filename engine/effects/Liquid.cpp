/*
 * Drives a NodeGrid's inner vertices from an action's progress. Starting sizes and activates the
 * grid, each update rewrites the vertices from their flat places, and stopping lets go of the
 * grid.
 */
#include "engine/effects/Liquid.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/effects/NodeGrid.h"

namespace whisk {
namespace {
// How quickly the phase changes across the grid, per point: neighbouring tiles sway out of step.
constexpr float kPhasePerPoint = 0.01f;
}  // namespace

Liquid* Liquid::create(float duration, const Size& gridSize, unsigned waves, float amplitude) {
  return createAutoreleased<Liquid>(duration, gridSize, waves, amplitude);
}

bool Liquid::init(float duration, const Size& gridSize, unsigned waves, float amplitude) {
  int columns = int(std::lround(gridSize.width)), rows = int(std::lround(gridSize.height));
  // 255 tiles a side is also where NodeGrid clamps, so the loops in update stay within the grid's
  // vertices.
  if (columns < 1 || rows < 1 || columns > 255 || rows > 255) {
    log("Liquid: grid %gx%g is not 1 to 255 tiles a side", gridSize.width, gridSize.height);
    return false;
  }
  initWithDuration(duration);
  columns_ = columns;
  rows_ = rows;
  waves_ = waves;
  amplitude_ = amplitude;
  return true;
}

Liquid* Liquid::clone() const {
  Liquid* copy = create(duration_, Size(float(columns_), float(rows_)), waves_, amplitude_);
  // The rate is not a parameter of create, so it is copied separately.
  if (copy) copy->amplitudeRate_ = amplitudeRate_;
  return copy;
}

void Liquid::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  grid_ = dynamic_cast<NodeGrid*>(target);
  if (!grid_) {
    log("Liquid: runs only on a NodeGrid; the target is left as it is");
    return;
  }
  // Resizing clears all offsets, so a grid that already fits is left alone.
  if (grid_->getGridColumns() != columns_ || grid_->getGridRows() != rows_) grid_->setGridSize(columns_, rows_);
  grid_->setGridActive(true);
}

void Liquid::update(float progress) {
  if (!grid_) return;
  // With one wave, progress 0.25 and a reach of 10, a vertex at x = 100 moves by sin(π/2 + 1) ×
  // 10, about 5.4 points.
  float phase = progress * std::numbers::pi_v<float> * 2.0f * float(waves_);
  float reach = amplitude_ * amplitudeRate_;
  // The border vertices stay where they are, so the picture's outline does not tear.
  for (int i = 1; i < columns_; ++i) {
    for (int j = 1; j < rows_; ++j) {
      // Starting from the flat place keeps offsets from adding up between updates.
      Vec2 flat = grid_->getOriginalVertex(i, j);
      Vec2 moved(flat.x + std::sin(phase + flat.x * kPhasePerPoint) * reach,
                 flat.y + std::sin(phase + flat.y * kPhasePerPoint) * reach);
      grid_->setVertex(i, j, moved);
    }
  }
}

void Liquid::stop() {
  if (grid_) grid_->setGridActive(false);
  // Makes any later update do nothing until the action starts again.
  grid_ = nullptr;
  ActionInterval::stop();
}

}  // namespace whisk
