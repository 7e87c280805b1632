// WebHost: the entry point of the game's page in a browser (the browser build's counterpart of
// engine/host/sdl/Host.h). runHost makes a WebGL 1 context on the page's canvas ("#canvas"), sizes the
// canvas to the page in device pixels, places the game's frame with FrameFit as the desktop window does,
// sets FileUtils' asset root (the preloaded tree at /assets) and writable path (/data), installs
// WebServices and WebInput, launches the application and hands the frame loop to the browser
// (emscripten_set_main_loop: one frame per requestAnimationFrame). It returns at once; the page keeps
// running, so the application must outlive main() (a static object).
//
//     int main(int argc, char** argv) { static MyApp app; return whisk::runHost(argc, argv, app); }
//
// Depends on: emscripten (html5.h, WebGL), the host interface, the engine. See docs/web.md.
#pragma once

namespace whisk {

class Application;

// 0 when the page is running; 1 when WebGL or the launch failed (the page then shows why).
int runHost(int argc, char** argv, Application& application);

}  // namespace whisk
