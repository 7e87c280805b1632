// WebInspect: what the page's tests may ask the running game, read-only, from JavaScript:
//   Module.whiskScene()          the running screen's class ("HomeLayer"), "" during a transition
//   Module.whiskNodePoint(name)  {x, y}: where on the page (CSS pixels from the window's top left) the
//                                first node of that name in the running screen has its centre, as the
//                                headless automation taps it; null when there is none or it is hidden
// so a test taps a button with a real pointer event at the place a player would. Nothing here changes
// the game.
// Depends on: the director, the scene, ScreenNames, WebCanvas, emscripten.
#pragma once

namespace whisk {

class WebCanvas;

// Installs the two functions on Module; `canvas` must outlive the page.
void installPageInspection(const WebCanvas& canvas);

}  // namespace whisk
