// Application: the delegate a game implements and hands to the host (runHost in engine/host/sdl/Host.h).
// The host calls it on the UI thread: surfaceAttributes() before the GL surface exists,
// defaultFrameSize() for a window the command line gives no size, applicationWillOpenSurface() once the
// asset root and the writable path are set but before the surface is opened,
// applicationDidFinishLaunching() once the surface, the director's frame size, the asset root and the
// writable path are set, and the background/foreground pair when the app is minimised, loses focus or is
// told so by a script, and applicationWillTerminate() once when the session ends. The host itself stops and restarts the director's frame loop around those calls.
// Depends on nothing but the standard library; knows nothing of SDL.
#pragma once

#include <string>

namespace whisk {

// Bits per channel of the drawing surface, asked for before it is created.
struct SurfaceAttributes {
  int redBits = 8;
  int greenBits = 8;
  int blueBits = 8;
  int alphaBits = 8;
  int depthBits = 24;
  int stencilBits = 8;
};

// A frame size in pixels.
struct FrameSize {
  int width = 0;
  int height = 0;
};

class Application {
 public:
  virtual ~Application() = default;

  virtual SurfaceAttributes surfaceAttributes() const { return {}; }
  // The frame the host opens when the command line names none (--size): the size the game is designed at.
  // The desktop window shrinks it, keeping its shape, to fit the screen.
  virtual FrameSize defaultFrameSize() const = 0;
  // The window's (and the view's) name.
  virtual std::string windowTitle() const = 0;
  // The desktop window's icon: an asset path of a square PNG; empty: none.
  virtual std::string windowIcon() const { return {}; }
  // Before the GL surface opens (starting the GL driver takes tens of milliseconds): a place to begin
  // loading, off the UI thread, what the first frame shows, so it is ready when the first scene is built.
  // Nothing may touch GL here.
  virtual void applicationWillOpenSurface() {}
  // Builds and runs the first scene; false ends the program with a non-zero exit.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  // The session ends, told once however it ended (the window's close button, the game's own way out, a
  // script's quit), while the scene and the services are still there.
  virtual void applicationWillTerminate() {}
};

}  // namespace whisk
