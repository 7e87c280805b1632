// CupAdapter: the strip source whose items must be pulled out and dropped into a target rectangle
// (a liner into the tin, a bottle onto the bowl). Its items are MoveSprites of move type 0 limited to
// that rectangle and named after their picture path; released anywhere else they glide back.
#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "game/framework/kds/MyBaseAdapter.h"

class CupAdapter : public KDS::MyBaseAdapter {
 public:
  static CupAdapter* create(const std::vector<std::string>& paths);

  KDS::EventSprite* getItem(unsigned int index) override;

  virtual const std::string& getCurrentcategory() const { return currentCategory_; }
  virtual void setCurrentcategory(const std::string& category) { currentCategory_ = category; }
  // In world coordinates.
  virtual const whisk::Rect& getLimit() const { return limit_; }
  virtual void setLimit(const whisk::Rect& limit) { limit_ = limit; }

 private:
  std::string currentCategory_;
  whisk::Rect limit_;
};
