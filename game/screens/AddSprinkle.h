// AddSprinkle: the sprinkle shaker of the decoration screen, an invisible node lying at (0, 0) inside the
// cream. The cream's shape is measured once (caculatePos renders the cream and reads, per pixel column,
// how high and how low its opaque part reaches); then every finger lifted over the cream drops a burst
// of 15 sprinkles from the finger's height, each landing on a random column of the cream in a random
// turn and picture, four at a time. The dropped sprinkles stay children of this node, so of the cream.
// Depends on: PicHelp (the measuring), RenderTexture, SpriteFrameCache (the sprinkle frames).
// Does not: choose its pictures (the screen sets them), or remove sprinkles.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace whisk {
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace whisk

class AddSprinkle : public whisk::Node {
 public:
  static constexpr int kBurst = 15;
  static constexpr int kGroup = 4;           // sprinkles that land together
  static constexpr float kGroupDelay = 0.15f;
  static constexpr float kFallSeconds = 0.6f;
  static constexpr float kFallRate = 1.2f;
  static constexpr int kBand = 120;           // a sprinkle lands this far at most below the cream's top edge
  static constexpr int kEdgeLeft = 10;        // x runs from left + 10 to right - 12
  static constexpr int kEdgeSpan = 22;

  static AddSprinkle* create();

  void setSprinklePath(const std::vector<std::string>& paths) { paths_ = paths; }
  const std::vector<std::string>& getSprinklePath() const { return paths_; }
  // Measures the parent over an area of that size (centred on it across, from its bottom up); nothing
  // without a parent. The second form measures the parent's own size.
  void caculatePos(const whisk::Size& area);
  void caculatePos();
  void setEnable(bool enabled);
  bool isEnable() const { return enabled_; }
  void setSwallowTouches(bool swallow);

  // Called on every accepted lift, before the sprinkles fall.
  std::function<void(whisk::Touch*)> touchFunction;

  const std::vector<int>& getColumnTops() const { return tops_; }
  const std::vector<int>& getColumnBottoms() const { return bottoms_; }
  // The sprinkles dropped so far (children of this node).
  size_t getSprinkleCount() const { return getChildrenCount(); }

  void onEnter() override;

 private:
  bool inTouchArea(whisk::Touch* touch) const;
  bool touchBegan(whisk::Touch* touch);
  void touchEnded(whisk::Touch* touch);
  whisk::Sprite* makeSprinkle(const std::string& path) const;
  int landingY(int x, int fromY) const;

  bool enabled_ = true;
  bool swallow_ = false;
  whisk::RefPtr<whisk::EventListenerTouchOneByOne> listener_;
  std::vector<std::string> paths_;
  std::vector<int> tops_;
  std::vector<int> bottoms_;
  whisk::Size area_;
};
