/*
 * Serves GLSL programs by name from two maps, one of compiled programs and one of source pairs
 * still waiting. loadStandardPrograms() fills both and must run before get() can find a standard
 * name. get() takes a waiting entry out and compiles it through addFromSource(), which hands the
 * result to add().
 */
#include "engine/render/ProgramCache.h"

#include "engine/base/Log.h"

namespace whisk {

namespace {

// GLSL ES 1.00 throughout so the same sources run on phones, desktop Mesa and WebGL 1.
constexpr const char* kTexturedVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0);
  v_color = a_color;
  v_texCoord = a_texCoord;
}
)";

constexpr const char* kTexturedFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Texture alpha 0.8 times vertex alpha 0.5 gives 0.4, which a u_alphaValue of 0.5 discards. A
// discarded fragment leaves the stencil buffer untouched as well as the colour.
constexpr const char* kAlphaTestFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaValue;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  vec4 color = texture2D(u_texture, v_texCoord) * v_color;
  if (color.a <= u_alphaValue) discard;
  gl_FragColor = color;
}
)";

constexpr const char* kColorVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
void main() {
  gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0);
  v_color = a_color;
}
)";

constexpr const char* kColorFragment = R"(
precision mediump float;
varying vec4 v_color;
void main() {
  gl_FragColor = v_color;
}
)";

}  // namespace

const char* ProgramCache::positionTextureColorVertexShader() { return kTexturedVertex; }
const char* ProgramCache::positionTextureColorFragmentShader() { return kTexturedFragment; }

bool ProgramCache::loadStandardPrograms() {
  // Sources holds views, not copies; they stay valid because the shader texts are string literals.
  deferred_[kPositionTextureColorAlphaTest] = {kTexturedVertex, kAlphaTestFragment};
  // The && stops at the first failure, so the colour program is not attempted when the sprite
  // program fails.
  return addFromSource(kPositionTextureColor, kTexturedVertex, kTexturedFragment) &&
         addFromSource(kPositionColor, kColorVertex, kColorFragment);
}

Program* ProgramCache::get(std::string_view name) {
  auto found = programs_.find(name);
  if (found != programs_.end()) return found->second.get();
  auto deferred = deferred_.find(name);
  if (deferred == deferred_.end()) return nullptr;
  // Both the sources and the key are copied out first, because erase() destroys the entry they
  // come from.
  Sources sources = deferred->second;
  std::string key = deferred->first;
  deferred_.erase(deferred);  // tried once: a program that does not compile is logged once, not per frame
  return addFromSource(std::move(key), sources.vertex, sources.fragment);
}

bool ProgramCache::add(std::string name, Program* program) {
  if (!program) {
    log("ProgramCache: no program to add as %s", name.c_str());
    return false;
  }
  deferred_.erase(name);  // a program added under a standard name replaces it for good
  programs_[std::move(name)] = program;
  return true;
}

Program* ProgramCache::addFromSource(std::string name, std::string_view vertexSource, std::string_view fragmentSource) {
  // The name also serves as the program's label, so it is moved only afterwards.
  Program* program = Program::create(vertexSource, fragmentSource, name);
  if (!program) return nullptr;
  add(std::move(name), program);
  return program;
}

}  // namespace whisk
