/*
 * Loads the celebration scene, then plays its particle sound and one random praise.
 */
#include "game/screens/particleLayer.h"

#include <cstdlib>

#include "game/app/SoundPlayer.h"
#include "game/framework/StudioLayer.h"

particleLayer* particleLayer::create() { return whisk::createAutoreleased<particleLayer>(); }

bool particleLayer::init() {
  if (!BaseStepLayer::init()) return false;
  if (!loadStudioLayer(kScene)) return false;
  studioLayer_->playNodeSound("particle");
  // lrand48 is never negative, so the index stays within 0 to 2.
  SoundPlayer::getInstance()->playEffect(kPraise[lrand48() % 3]);
  return true;
}
