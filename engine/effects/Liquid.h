// Liquid: the liquid ripple grid action. Runs on a NodeGrid and sways every inner vertex of a
// columns × rows grid along both axes on a sine wave (waves full cycles over the duration, `amplitude`
// points at most), so the picture wobbles like batter being stirred while its border stays put.
// The phase of each vertex depends on its place, so neighbouring tiles move differently.
// Starting it activates the grid; stopping it (at its end, or when removed) flattens the grid and turns
// it off. Repeated forever it loops without a jump, since a whole number of waves ends where it began.
// Depends on: actions (ActionInterval), effects (NodeGrid). Does not: run on any other node (logged).
#pragma once

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

namespace whisk {

class NodeGrid;

class Liquid : public ActionInterval {
 public:
  // `gridSize` in tiles (width × height, whole numbers).
  static Liquid* create(float duration, const Size& gridSize, unsigned waves, float amplitude);

  // How much of the amplitude is applied (1 by default), for effects that fade the wobble in or out.
  void setAmplitudeRate(float rate) { amplitudeRate_ = rate; }
  float getAmplitudeRate() const { return amplitudeRate_; }
  float getAmplitude() const { return amplitude_; }
  unsigned getWaves() const { return waves_; }

  Liquid* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float progress) override;
  void stop() override;

 private:
  template <typename T, typename... Args>
  friend T* createAutoreleased(Args&&... args);
  template <typename T, typename Ready>
  friend T* createAutoreleasedBy(Ready&& ready);
  Liquid() = default;
  bool init(float duration, const Size& gridSize, unsigned waves, float amplitude);

  int columns_ = 1, rows_ = 1;
  unsigned waves_ = 0;
  float amplitude_ = 0;
  float amplitudeRate_ = 1;
  NodeGrid* grid_ = nullptr;  // the target, when it is a NodeGrid (kept alive by the action manager)
};

}  // namespace whisk
