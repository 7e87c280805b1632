// CMVisibleRect: the visible rectangle around the 640 × 960 design area. setupVisibleRect gives the
// engine a design resolution of the frame's shape (one side 640 or 960, the other larger), so the design
// area sits centred in a logical screen and nothing is cut; the helpers place nodes against its edges.
#pragma once

#include <vector>

#include "engine/math/Vec2.h"

namespace whisk {
class Node;
}

// Edge flags of the placement helpers (one bit each).
enum BorderType {
  BORDER_NONE = 0,
  BORDER_CENTER = 1,  // relative to the centred design area: the design offset is added
  BORDER_LEFT = 2,
  BORDER_RIGHT = 4,
  BORDER_TOP = 8,
  BORDER_BOTTOM = 16,
};

class CMVisibleRect {
 public:
  static void setupVisibleRect(float width, float height);

  static whisk::Size getDesignSize() { return designSize; }
  static whisk::Size getRealDesignSize() { return realDesignSize; }
  static whisk::Vec2 getDesignOffset() { return designOffset; }
  static float getRealDesignScale() { return realDesignScale; }
  static whisk::Size getFrameSize();
  static whisk::Vec2 getDesignCenter();
  static whisk::Vec2 getCenterOfScene();
  // The limits inside which the node's position keeps the whole node visible:
  // origin = (min x, min y), size fields = (max x, max y).
  static whisk::Rect getMoveRect(whisk::Node* node);

  static whisk::Vec2 getPosition(whisk::Node* node, float x, float y, int xFlags, int yFlags);
  static void setPosition(whisk::Node* node, float x, float y, int xFlags = BORDER_CENTER, int yFlags = BORDER_CENTER);
  static whisk::Vec2 getPositionAdapted(const whisk::Vec2& position, int xFlags = BORDER_NONE, int yFlags = BORDER_NONE);
  static void setPositionAdapted(whisk::Node* node, const whisk::Vec2& position, int xFlags = BORDER_NONE,
                                 int yFlags = BORDER_NONE);
  static whisk::Rect getRectAdapted(const whisk::Rect& rect, int xFlags = BORDER_NONE, int yFlags = BORDER_NONE);
  static std::vector<whisk::Vec2> getPositionAdapted(const std::vector<whisk::Vec2>& positions, int xFlags = BORDER_NONE,
                                                     int yFlags = BORDER_NONE);

 private:
  static whisk::Size designSize;
  static whisk::Size realDesignSize;
  static whisk::Vec2 designOffset;
  static float realDesignScale;
};
