// CameraPreview: a host's live camera picture, drawn behind the game's scene (the scene renderer's
// backdrop) so that it shows wherever the game leaves the transparent clear colour uncovered — the
// capture screen's face-shaped hole. The picture fills the visible area, cropped to keep its shape, and
// is mirrored for a front camera, as a phone shows it.
// UI thread only. Depends on: SceneRenderer, Texture2D, Sprite. Does not: read a camera (the camera
// classes feed it frames).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/scene2d/Sprite.h"

namespace whisk {

class Renderer;

class CameraPreview {
 public:
  CameraPreview() = default;
  ~CameraPreview();
  CameraPreview(const CameraPreview&) = delete;
  CameraPreview& operator=(const CameraPreview&) = delete;

  // Starts drawing behind the scene (frames given before or after).
  void show();
  void hide();
  bool isShown() const { return shown_; }
  // A new picture: width × height straight, opaque RGBA, top row first.
  void setFrame(int width, int height, const uint8_t* rgba);
  void setMirrored(bool mirrored) { mirrored_ = mirrored; }
  bool hasFrame() const { return texture_.get() != nullptr; }

 private:
  void draw(Renderer& renderer);

  RefPtr<Texture2D> texture_;
  RefPtr<Sprite> sprite_;
  bool shown_ = false;
  bool mirrored_ = false;
};

// A synthetic camera picture, for hosts without a camera and for tests: a made-up cartoon face (never a
// photo of a person) in front of a soft backdrop, width × height straight RGBA. `hue` (0..1) changes
// the backdrop, so the front and back cameras can be told apart.
std::vector<uint8_t> syntheticCameraFrame(int width, int height, float hue);

}  // namespace whisk
