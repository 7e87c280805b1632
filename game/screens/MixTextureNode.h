// MixTextureNode: paints pictures one above the other into a canvas (a render texture), each as a
// horizontal band from the top of the last band up to a given height, each band cross-fading into the
// one below: the striped sponge of a rainbow cupcake. The bands are drawn through the "TextureMix" GL
// program (kept in the renderer's program cache under that name), which keeps only the rows of the
// picture inside the band and fades its top out; each band is drawn under the canvas, so it fills what
// the band below leaves over their shared seam (an exact, opaque cross-fade), a seam at most 15 points
// long and never shorter than the seam below. The canvas is drawn centred on the
// node's position, and can be saved as a picture.
// Depends on: effects (RenderTexture), render (ProgramCache, ProgramState), scene2d (Sprite).
// Does not: keep the band sprites (each is drawn once, at once, into the canvas).
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

namespace whisk {
class Program;
class RenderTexture;
class Sprite;
}  // namespace whisk

class MixTextureNode : public whisk::Node {
 public:
  static constexpr const char* kProgramName = "TextureMix";
  static constexpr float kChangeDistance = 15;
  static constexpr float kFirstFade = 0.0001f;

  // Null (logged) without a renderer or for an empty size.
  static MixTextureNode* create(const whisk::Size& size);

  // Draws `band` into the canvas from the last band's top up to `top` (points from the canvas bottom,
  // at most the canvas height); the picture is expected to be the canvas's size. Nothing for null.
  void useTarget(whisk::Sprite* band, float top);

  whisk::RenderTexture* getCanvas() const { return canvas_; }
  float getLastTop() const { return lastTop_; }
  float getChangeDistance() const { return changeDistance_; }
  void setChangeDistance(float distance) { changeDistance_ = distance; }

  // The "TextureMix" program, built and cached the first time; null (logged) when it cannot be.
  static whisk::Program* program();
  // Its fragment shader (GLSL ES 1.00), for tests and tools.
  static const char* fragmentShader();

 private:
  template <typename T, typename... Args>
  friend T* whisk::createAutoreleased(Args&&... args);
  MixTextureNode() = default;
  using whisk::Node::init;
  bool init(const whisk::Size& size);

  whisk::Size size_;
  whisk::RenderTexture* canvas_ = nullptr;  // a child
  float lastTop_ = 0;
  float downFade_ = kFirstFade;
  float upFade_ = kFirstFade;
  float changeDistance_ = kChangeDistance;
};
