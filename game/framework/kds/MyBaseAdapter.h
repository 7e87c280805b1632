// KDS::MyBaseAdapter: the item source of a strip — one picture path per item, the factory that makes
// an item of each, and the function a strip calls when an item is clicked.
// The strip retains its adapter; the adapter only points back at the strip.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace KDS {

class EventSprite;
class MyScollView;

class MyBaseAdapter : public whisk::Ref {
 public:
  using ItemClick = std::function<void(EventSprite* item, unsigned int index, MyScollView* list)>;

  static MyBaseAdapter* create(const std::vector<std::string>& paths);
  bool init(const std::vector<std::string>& paths);
  ~MyBaseAdapter() override = default;

  // A new plain item of picture i; null (logged) for an index outside the list.
  virtual EventSprite* getItem(unsigned int index);
  virtual unsigned int getCount() { return static_cast<unsigned int>(filePaths_.size()); }
  virtual void setItemClick(ItemClick click) { itemClick_ = std::move(click); }
  virtual ItemClick getItemClick() { return itemClick_; }
  virtual void setMyScollView(MyScollView* list) { list_ = list; }
  MyScollView* getMyScollView() const { return list_; }
  std::vector<std::string> getFilePath() const { return filePaths_; }

 protected:
  // The path of item i, or null (logged) when there is none.
  const std::string* pathAt(unsigned int index) const;

  std::vector<std::string> filePaths_;
  ItemClick itemClick_;
  MyScollView* list_ = nullptr;  // not retained: the list owns the adapter
};

}  // namespace KDS
