/*
 * Makes draggable strip items from picture paths, each held to a drop rectangle read from limit_
 * at creation, so setLimit must come before getItem for an item to get the new area.
 */
#include "game/framework/kds/CupAdapter.h"

#include "game/framework/components/LQPolygon.h"
#include "game/framework/kds/MoveSprite.h"

CupAdapter* CupAdapter::create(const std::vector<std::string>& paths) {
  return whisk::createAutoreleased<CupAdapter>(paths);
}

KDS::EventSprite* CupAdapter::getItem(unsigned int index) {
  const std::string* path = pathAt(index);
  if (!path) return nullptr;
  KDS::MoveSprite* item = KDS::MoveSprite::create(*path);
  if (!item) return nullptr;
  item->setMoveType(KDS::kMoveCheckOnEnd);
  item->setRect(LQRect::create(limit_));
  item->setName(*path);
  return item;
}
