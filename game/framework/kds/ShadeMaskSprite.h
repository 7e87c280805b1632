// ShadeMaskSprite: the cream that appears on the cupcake from its bottom edge upward while the piping
// bag is held over it. The picture stays put; its mask, whose top edge starts on the picture's bottom
// edge, slides up by the picture's height at the set speed.
// Depends on: KDS::ShadeSprite.
#pragma once

#include <string>

#include "game/framework/kds/ShadeSprite.h"

class ShadeMaskSprite : public KDS::ShadeSprite {
 public:
  // Null (logged) when either picture cannot be loaded.
  static ShadeMaskSprite* create(const std::string& src, const std::string& mask);

  using KDS::ShadeSprite::initSprite;
  virtual bool initSprite(const std::string& src, const std::string& mask);
  // Moves the mask the rest of the way up; ignored while running or after the end.
  void resumAction() override;
};
