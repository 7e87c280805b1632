// HostWindow: an SDL window with an OpenGL ES 2 context made with the application's surface attributes.
// The desktop host shows it; the headless host makes the same window on SDL's offscreen video driver.
// Depends on: SDL2 (video must be initialised), GL ES 2 through SDL. Does not: handle events or draw.
#pragma once

#include <string>

#include "engine/host/Application.h"
#include "engine/math/Vec2.h"

struct SDL_Window;

namespace whisk {

class Image;

class HostWindow {
 public:
  struct Config {
    std::string title;
    int width = 0;  // window size in screen points
    int height = 0;
    SurfaceAttributes surface;
    bool resizable = true;
    bool fullscreen = false;
  };

  HostWindow() = default;
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // False with one log line (SDL's reason) when the window or context cannot be made.
  bool open(const Config& config);
  SDL_Window* sdlWindow() const { return window_; }
  // The GL framebuffer in pixels (larger than the window on HiDPI screens).
  Size drawableSize() const;
  Size windowSize() const;
  // Where the game's frame sits in the drawable (pixels, origin bottom left; FrameFit.h): the shape the
  // window had when it opened, clamped into the portrait range, fitted whole into the drawable as it is now.
  Rect frameRect() const;
  // Pixels per window point.
  float pixelDensity() const;
  void setSize(int width, int height);
  // The picture the desktop shows for the window (title bar, task switcher); false when SDL refuses it.
  bool setIcon(const Image& image);
  void toggleFullscreen();
  // Waits for vertical sync when the driver offers it.
  void swap();
  bool hasVsync() const { return vsync_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  float frameShape_ = 0.75f;
};

}  // namespace whisk
