// EventMotionCotrol: the multi-touch switch of the game view. The game runs single-touch except on the
// screens that pinch and rotate (decoration, photo adjusting), which switch it on while they are up.
// Depends on: PlatformHost.
#pragma once

class EventMotionCotrol {
 public:
  static void setMultTouch(bool enabled);
};
