/*
 * Builds a loading layer on the base class: sets its wait limits, then covers its content size
 * with a translucent shade and a pulsing heart.
 */
#include "game/framework/LQ_adLoadingLayer.h"

#include "engine/scene2d/LayerColor.h"
#include "engine/scene2d/Sprite.h"

using namespace whisk;

namespace {
constexpr Color4B kShade{90, 58, 46, 110};  // the outline brown, see-through
const char* const kHeart = "ui/public/heart.png";
}  // namespace

LQ_adLoadingLayer* LQ_adLoadingLayer::create() { return createAutoreleased<LQ_adLoadingLayer>(); }

bool LQ_adLoadingLayer::init() {
  if (!AdLoadingLayerBase::init()) return false;
  setName("LQ_adLoadingLayer");
  setLoadingMaxTime(kMaxTime);
  setLoadingMinTime(0);
  Size size = getContentSize();
  // Added before the heart, so the heart draws over it.
  addChild(LayerColor::create(kShade, size.width, size.height));
  // Something alive on screen, so the short wait never reads as a frozen game.
  if (Sprite* heart = Sprite::create(kHeart)) {
    heart->setPosition(size.width / 2, size.height / 2);
    // One beat lasts 0.6 s: 0.3 s up to 1.2 times the size and 0.3 s back.
    heart->runAction(RepeatForever::create(Sequence::create(EaseSineInOut::create(ScaleTo::create(0.3f, 1.2f)),
                                                            EaseSineInOut::create(ScaleTo::create(0.3f, 1.0f)))));
    addChild(heart);
  }
  return true;
}
