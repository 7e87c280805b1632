// KDS::MyScollView: the item strip of the choosing and decorating screens — a scroll view that lays an
// adapter's items out in a row (or column), tells a tap on an item from a scroll, lets a draggable item
// be pulled out across the strip, and reports clicks through the adapter's item-click function.
//
// Gestures, measured from where the finger went down: more than 10 units along the strip makes it a
// scroll (no click on release); past 8 units a draggable item is pulled out when the finger leaves
// across the strip (30°–150° from a horizontal strip, below 60° or above 150° for a vertical one), and
// the strip stays put while it is dragged. A pulled-out item lives in the top layer, drawn outside the
// strip's clipping, until its glide back returns it to the container; meanwhile the strip refuses
// touches. The strip centres itself on its position (anchor (0.5, 0.5)).
// Depends on: ui::ScrollView (container, clipping, drag, inertia and bounce), EventSprite, MoveSprite,
// MyBaseAdapter. Does not: page, snap, or build grids.
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"
#include "game/framework/kds/EventSprite.h"
#include "game/framework/kds/MyBaseAdapter.h"

namespace KDS {

class MyScollView : public whisk::ui::ScrollView {
 public:
  // A finger that moves further than this along the strip scrolls it: no click on release.
  static constexpr float kClickSlop = 10.0f;
  // Past this distance the gesture is decided: pull the item out, or scroll.
  static constexpr float kDecideDistance = 8.0f;
  static constexpr int kTopLayerZOrder = 20;

  // --- creation and layout --------------------------------------------------------------------------
  // A view of (width, height); a scroll view with its container and a top layer for pulled-out items.
  static MyScollView* create(float width, float height);
  using whisk::ui::ScrollView::init;  // the base's init() stays visible beside this one
  bool init(float width, float height);
  ~MyScollView() override;

  void setSpace(float space) { space_ = space; }
  void setMarginLeft(float margin) { marginLeft_ = margin; }
  void setMarginRight(float margin) { marginRight_ = margin; }
  void setMarginTop(float margin) { marginTop_ = margin; }
  void setMarginBottom(float margin) { marginBottom_ = margin; }

  // Takes the adapter and lays its items out; the old adapter's items leave the strip.
  virtual void setAdapter(MyBaseAdapter* adapter);
  // Stops scrolling, empties the container and the top layer, puts both at (0, 0), then setAdapter.
  void changeAdapter(MyBaseAdapter* adapter);
  // Rebuilds the items of the current adapter.
  void updateButton();
  MyBaseAdapter* getAdapter() const { return adapter_.get(); }

  // --- item touches (the items' touch-began and touch-ended functions) -------------------------------
  virtual void touchEnd(EventSprite* item, int tag, whisk::Touch* touch);
  virtual bool touchDown(EventSprite* item, int tag, whisk::Touch* touch);

  // --- state ----------------------------------------------------------------------------------------
  const std::vector<whisk::RefPtr<EventSprite>>& getItems() const { return items_; }
  whisk::Node* getTopLayer() const;
  EventSprite* getTouchedItem() const { return touchedItem_; }
  bool isMoved() const { return moved_; }

  // --- drawing --------------------------------------------------------------------------------------
  // The strip and its items inside the clipping; the top layer afterwards, never clipped.
  void visit(whisk::Renderer* renderer, const whisk::AffineTransform& parentTransform) override;

 protected:
  bool onTouchBegan(whisk::Touch* touch, whisk::Event* event) override;
  void onTouchMoved(whisk::Touch* touch, whisk::Event* event) override;
  void onTouchEnded(whisk::Touch* touch, whisk::Event* event) override;
  void onTouchCancelled(whisk::Touch* touch, whisk::Event* event) override;

 private:
  class TopLayer;

  void clearItems();
  void layOutHorizontal(float largestWidth, float largestHeight);
  void layOutVertical(float largestWidth, float largestHeight);
  // The strip holds still while an item is dragged: the drag is released once, glides are stopped.
  void holdStill(whisk::Touch* touch, whisk::Event* event);
  void pullOut(EventSprite* item);
  void forgetTouchedItem();
  bool holdsPulledOutItem() const;

  std::vector<whisk::RefPtr<EventSprite>> items_;
  bool moved_ = false;
  float space_ = 0;
  float marginLeft_ = 0, marginRight_ = 0, marginTop_ = 0, marginBottom_ = 0;
  whisk::RefPtr<MyBaseAdapter> adapter_;
  EventSprite* touchedItem_ = nullptr;  // one of items_, so alive while set
  TopLayer* topLayer_ = nullptr;        // a child of the strip itself
  bool dragReleased_ = false;           // the scroll view's drag was ended by holdStill this touch
};

}  // namespace KDS
