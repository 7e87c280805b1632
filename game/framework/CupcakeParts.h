// CupcakeParts: the finished cupcake as the cream and decoration screens put it together in their cup
// node "cupdec" — the saved cup picture, the baked top inside it (a rainbow cup holds the top between its
// back and its front), and where a cream of a given height sits on top.
// Depends on: FoodData (the saved cup, cupcake and cake type), StudioLayer (changeNode).
#pragma once

#include "engine/math/Vec2.h"

class StudioLayer;
namespace whisk {
class Node;
}

class CupcakeParts {
 public:
  // The cupcake top's centre in a cup that has no front part.
  static constexpr float kCupcakeY = 236;
  // The cream's centre above the cup's top edge (the rainbow cupcake's top is lower), for a cream of the
  // reference height; a taller cream is raised by part of its extra height so its base stays on the top.
  static constexpr float kNormalCreamRaise = 30;
  static constexpr float kRainbowCreamRaise = -20;
  static constexpr float kReferenceHeight = 252;
  static constexpr float kHeightRaise = 0.65f;

  // Gives the layer's node "cupdec" (`cup`) the saved cup picture and adds the baked top (and the front
  // part of a rainbow cup). A missing picture has been logged by the texture cache; the rest still shows.
  static void fillCup(StudioLayer* layer, whisk::Node* cup);
  // Where, in the cup's space, the centre of a cream `creamHeight` high goes.
  static whisk::Vec2 creamPlace(whisk::Node* cup, float creamHeight);
};
