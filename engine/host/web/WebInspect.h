// WebInspect: what the page's tests may ask the running game, read-only, from JavaScript:
//   Module.whiskScene()          the running screen's class ("HomeLayer"), "" during a transition
//   Module.whiskNodePoint(name)  {x, y}: where on the page (CSS pixels from the window's top left) the
//                                first node of that name in the running screen has its centre, as the
//                                headless automation taps it; null when there is none or it is hidden
//   Module.whiskFrameTimes()     the last frames the page ran, one "frame<TAB>ms<TAB>screen" line each:
//                                the time the frame loop took (updates and drawing) and the screen it
//                                ended on, as the headless host's --frame-times writes them
// so a test taps a button with a real pointer event at the place a player would. Nothing here changes
// the game.
// Depends on: the director, the scene, ScreenNames, WebCanvas, emscripten.
#pragma once

namespace whisk {

class WebCanvas;

// Installs the functions on Module; `canvas` must outlive the page.
void installPageInspection(const WebCanvas& canvas);
// Keeps one frame's time (ms) for whiskFrameTimes; the oldest go once kKeptFrames are kept.
void recordFrameTime(double milliseconds);

}  // namespace whisk
