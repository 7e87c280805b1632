// AlumnAdapter: opens the platform's photo album (the desktop's file chooser) for the capture screen and
// hands the chosen picture back as a texture on the UI thread (through MainThreadCall), or null when the
// file cannot be read. The caller sets `callback` before openAlumn.
// Depends on: PlatformHost (HostServices' album), MainThreadCall.
#pragma once

#include <functional>

namespace whisk {
class Image;
class Texture2D;
}  // namespace whisk

class AlumnAdapter {
 public:
  static AlumnAdapter* getInstance();

  // Receives the chosen picture (null: not readable); an empty call-back is not called.
  std::function<void(whisk::Texture2D* texture)> callback;

  void openAlumn();
  void saveToAlumn(whisk::Image* /*image*/) {}

 private:
  AlumnAdapter() = default;
};
