// ProgramState: a Program plus the uniform values and extra textures one kind of drawing needs.
// Quads that share a ProgramState batch together; the values are applied when their batch is drawn.
// Changing a value while quads using this state wait in the renderer's batch draws them first, so every
// quad is drawn with the values it was submitted with.
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Program.h"
#include "engine/render/Texture2D.h"

namespace whisk {

class Renderer;

class ProgramState : public Ref {
 public:
  static ProgramState* create(Program* program);

  Program* program() const { return program_.get(); }
  bool hasUniform(std::string_view name) const { return program_->hasUniform(name); }

  // Each returns false (and logs) when the program has no active uniform of that name.
  bool setUniform(std::string_view name, float value);
  bool setUniform(std::string_view name, Vec2 value);
  bool setUniform(std::string_view name, float x, float y, float z);
  bool setUniform(std::string_view name, const Color4F& value);
  // A 4 × 4 matrix, column-major as GL expects.
  bool setUniformMatrix(std::string_view name, const float (&columnMajor)[16]);
  // A sampler uniform reading `texture` on unit 1..3 (unit 0 is the batch's own texture).
  bool setTexture(std::string_view name, int unit, Texture2D* texture);

 private:
  friend class Renderer;
  enum class Kind : uint8_t { scalar, vec2, vec3, vec4, mat4, sampler };
  struct Value {
    int location;
    Kind kind;
    float data[16];
  };
  struct ExtraTexture {
    int unit;
    RefPtr<Texture2D> texture;
  };
  ProgramState() = default;
  bool store(std::string_view name, Kind kind, const float* data, int count);
  // Called by the renderer when it draws with this state.
  void apply() const;

  RefPtr<Program> program_;
  std::vector<Value> values_;
  std::vector<ExtraTexture> textures_;
  Renderer* pendingIn_ = nullptr;  // the renderer holding unsent quads that use this state
};

}  // namespace whisk
