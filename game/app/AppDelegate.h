// AppDelegate: what the host calls when the game starts, goes to the background and comes back.
// Start-up lays out the 640 × 960 design area for the real screen, installs the asset search paths for
// the store build, and runs the loading screen; the background stops the frame loop and the music.
#pragma once

#include "engine/host/Application.h"

class AppDelegate : public whisk::Application {
 public:
  // The design area every screen is laid out in; also the window the host opens by default.
  static constexpr int kDesignWidth = 640;
  static constexpr int kDesignHeight = 960;

  whisk::FrameSize defaultFrameSize() const override { return {kDesignWidth, kDesignHeight}; }
  whisk::SurfaceAttributes surfaceAttributes() const override;
  std::string windowTitle() const override { return "Frosting Fair"; }
  std::string windowIcon() const override { return "icons/128x128/frosting-fair.png"; }
  // The loading screen's own pictures start decoding on the texture cache's worker while the GL driver
  // starts; the screen's first frame then finds them decoded.
  void applicationWillOpenSurface() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  // The window's close button ends the session as the exit dialog's yes does.
  void applicationWillTerminate() override;
};
