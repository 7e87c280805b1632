/*
 * Builds the cupcake by stacking sprites in the cup node and works out where the cream sits on it.
 * The number of saved cup pictures decides the layout: with a second one, the top is centred and
 * that picture is added last, so it draws over it. At least one cup picture must be saved, because
 * the first is read unconditionally.
 */
#include "game/framework/CupcakeParts.h"

#include <string>
#include <vector>

#include "engine/scene2d/Sprite.h"
#include "game/app/FoodData.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"

using namespace whisk;

void CupcakeParts::fillCup(StudioLayer* layer, Node* cup) {
  if (!layer || !cup) return;
  const std::vector<std::string> cupPictures = FoodData::getDecorationCupPath();
  layer->changeNode(cup->getName(), cupPictures.front());
  const bool hasFront = cupPictures.size() > 1;
  if (Sprite* cupcake = Sprite::create(FoodData::getDecorationCupcake())) {
    cupcake->setPosition(hasFront ? CocosHelper::centreOf(cup) : Vec2(cup->getContentSize().width / 2, kCupcakeY));
    cup->addChild(cupcake);
  }
  if (!hasFront) return;
  if (Sprite* front = Sprite::create(cupPictures[1])) {
    front->setPosition(CocosHelper::centreOf(cup));
    cup->addChild(front);
  }
}

// For a cup 300 high and a cream 352 high, y is 300 + 30 + 100 * 0.65 = 395, or 345 with the
// rainbow type.
Vec2 CupcakeParts::creamPlace(Node* cup, float creamHeight) {
  const float raise = FoodData::getCakeType() == CUPCAKE_RAINBOW ? kRainbowCreamRaise : kNormalCreamRaise;
  return {cup->getContentSize().width / 2,
          cup->getContentSize().height + raise + (creamHeight - kReferenceHeight) * kHeightRaise};
}
