#include "game/screens/MixTextureNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/effects/RenderTexture.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene2d/Sprite.h"

using namespace whisk;

namespace {
// The picture's own colour, its rows below the band dropped, its rows above the band's top fading out
// over "upDistancef" and its lowest rows fading in over "downDistancef"; the sprite's colour and opacity
// are not applied. Heights are fractions of the picture from its bottom. useTarget draws with no fade-in
// of its own ("downDistancef" is a hair): the seam comes from the band below, see kUnder.
constexpr const char* kFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float downDistancef;
uniform float upDistancef;
uniform float minHeight;
uniform float maxHeight;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  vec4 color = texture2D(u_texture, v_texCoord);
  float posY = 1.0 - v_texCoord.y;
  if (posY < minHeight || posY > maxHeight + upDistancef) discard;
  if (posY > minHeight + downDistancef) {
    color *= 1.0 - max(0.0, (posY - maxHeight) / upDistancef);
  } else {
    color *= min(1.0, (posY - minHeight) / downDistancef);
  }
  gl_FragColor = color;
}
)";

// A band is drawn under what the canvas holds: it fills only what the bands below leave uncovered. Over
// a seam the band below fades out, 1 - t, so the new band shows t of itself: an exact cross-fade, opaque
// all the way (drawing it over with its own fade-in left t + (1 - t)^2, three quarters mid-seam). Where a
// thin band lets three bands meet, each still takes only what is left, so the shares add up to one.
constexpr BlendFunc kUnder{BlendFactor::oneMinusDestinationAlpha, BlendFactor::one};
}  // namespace

const char* MixTextureNode::fragmentShader() { return kFragment; }

Program* MixTextureNode::program() {
  SceneRenderer* scene = SceneRenderer::current();
  if (!scene) {
    log("MixTextureNode: no renderer for the \"%s\" program", kProgramName);
    return nullptr;
  }
  ProgramCache& cache = scene->renderer().programCache();
  if (Program* cached = cache.get(kProgramName)) return cached;
  return cache.addFromSource(kProgramName, ProgramCache::positionTextureColorVertexShader(), kFragment);
}

MixTextureNode* MixTextureNode::create(const Size& size) { return createAutoreleased<MixTextureNode>(size); }

bool MixTextureNode::init(const Size& size) {
  if (!Node::init()) return false;
  const int width = static_cast<int>(std::lround(size.width));
  const int height = static_cast<int>(std::lround(size.height));
  if (width <= 0 || height <= 0) {
    log("MixTextureNode: a canvas of %d x %d cannot be made", width, height);
    return false;
  }
  size_ = Size(static_cast<float>(width), static_cast<float>(height));
  canvas_ = RenderTexture::create(width, height);
  if (!canvas_) return false;  // logged
  canvas_->clear(0, 0, 0, 0);
  addChild(canvas_);
  setContentSize(size_);
  return true;
}

void MixTextureNode::useTarget(Sprite* band, float top) {
  if (!band) return;
  const float bandTop = std::max(lastTop_, std::min(top, size_.height));
  band->setPosition(size_.width * 0.5f, size_.height * 0.5f);
  ProgramState* state = band->getProgramState();
  if (!state || !state->hasUniform("downDistancef")) {
    Program* mix = program();
    if (!mix) return;
    state = ProgramState::create(mix);
    band->setProgramState(state);
  }
  const float seam = std::min(changeDistance_, bandTop - lastTop_) / size_.height;
  upFade_ = std::max(downFade_, seam);
  state->setUniform("upDistancef", upFade_);
  state->setUniform("downDistancef", kFirstFade);
  band->setBlendFunc(kUnder);
  state->setUniform("maxHeight", bandTop / size_.height);
  state->setUniform("minHeight", lastTop_ / size_.height);
  // Drawn now, so the next band is drawn over a finished canvas.
  canvas_->begin();
  canvas_->drawNode(band);
  canvas_->end();
  lastTop_ = bandTop;
  downFade_ = upFade_;
}
