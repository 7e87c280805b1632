/*
 * Keeps uniform values and extra textures for one program on the CPU and sends them to GL in
 * apply(). The setters all go through store(), which resolves the name to a location and keeps one
 * entry per location, so setting a uniform again overwrites it. glUniform calls act on the program
 * in use, so this state's program must be current when apply() runs.
 */
#include "engine/render/ProgramState.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"

namespace whisk {

ProgramState* ProgramState::create(Program* program) {
  if (!program) {
    log("ProgramState: no program");
    return nullptr;
  }
  auto* state = new ProgramState();
  state->autorelease();
  state->program_ = program;
  return state;
}

bool ProgramState::store(std::string_view name, Kind kind, const float* data, int count) {
  int location = program_->uniformLocation(name);
  // An unknown name returns before the flush, leaving the stored values and the pending quads as
  // they were.
  if (location < 0) {
    log("ProgramState: program %s has no uniform %.*s", program_->label().c_str(), int(name.size()), name.data());
    return false;
  }
  // Quads already submitted with the old value must be drawn with it.
  if (pendingIn_) pendingIn_->flush();
  auto found = std::find_if(values_.begin(), values_.end(), [&](const Value& v) { return v.location == location; });
  Value& value = found != values_.end() ? *found : values_.emplace_back();
  value.location = location;
  value.kind = kind;
  std::copy(data, data + count, value.data);
  return true;
}

bool ProgramState::setUniform(std::string_view name, float value) { return store(name, Kind::scalar, &value, 1); }

bool ProgramState::setUniform(std::string_view name, Vec2 value) {
  float data[2] = {value.x, value.y};
  return store(name, Kind::vec2, data, 2);
}

bool ProgramState::setUniform(std::string_view name, float x, float y, float z) {
  float data[3] = {x, y, z};
  return store(name, Kind::vec3, data, 3);
}

bool ProgramState::setUniform(std::string_view name, const Color4F& value) {
  float data[4] = {value.r, value.g, value.b, value.a};
  return store(name, Kind::vec4, data, 4);
}

bool ProgramState::setUniformMatrix(std::string_view name, const float (&columnMajor)[16]) {
  return store(name, Kind::mat4, columnMajor, 16);
}

bool ProgramState::setTexture(std::string_view name, int unit, Texture2D* texture) {
  // Unit 0 is kept for the sprite's own u_texture.
  WHISK_ASSERT(unit >= 1 && unit <= 3, "extra textures use units 1 to 3");
  float unitValue = float(unit);
  // Runs before the texture list changes, so its flush still draws pending quads with the old
  // texture, and an unknown sampler name adds no texture.
  if (!store(name, Kind::sampler, &unitValue, 1)) return false;
  auto found = std::find_if(textures_.begin(), textures_.end(), [&](const ExtraTexture& t) { return t.unit == unit; });
  if (found != textures_.end()) found->texture = texture;
  else textures_.push_back({unit, texture});
  return true;
}

void ProgramState::apply() const {
  for (const Value& v : values_) {
    switch (v.kind) {
      case Kind::scalar: glUniform1f(v.location, v.data[0]); break;
      case Kind::vec2: glUniform2fv(v.location, 1, v.data); break;
      case Kind::vec3: glUniform3fv(v.location, 1, v.data); break;
      case Kind::vec4: glUniform4fv(v.location, 1, v.data); break;
      case Kind::mat4: glUniformMatrix4fv(v.location, 1, GL_FALSE, v.data); break;
      // The unit was stored as a float; 1 to 3 convert back exactly, and samplers must be set
      // through the integer call.
      case Kind::sampler: glUniform1i(v.location, GLint(v.data[0])); break;
    }
  }
  for (const ExtraTexture& t : textures_) {
    glActiveTexture(GL_TEXTURE0 + GLenum(t.unit));
    glBindTexture(GL_TEXTURE_2D, t.texture ? t.texture->glName() : 0);
  }
  // Later binds expect unit 0 to be active; otherwise they would land on the last extra unit.
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace whisk
