// Program: a GLSL ES 1.00 program compiled and linked at run time.
// Attributes are bound by convention before linking: a_position (vec2), a_texCoord (vec2), a_color (vec4);
// the projection goes to u_MVPMatrix and texture unit 0 to the sampler u_texture. Compile and link
// failures are logged with GL's info log and give null. Uniform values live in ProgramState, not here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"

namespace whisk {

class Program : public Ref {
 public:
  enum Attribute : uint32_t { kPosition = 0, kTexCoord = 1, kColor = 2 };

  // `label` names the program in log lines.
  static Program* create(std::string_view vertexSource, std::string_view fragmentSource,
                         std::string_view label = "user program");
  ~Program() override;

  uint32_t glName() const { return name_; }
  const std::string& label() const { return label_; }
  // Location of an active uniform ("name" or "name[0]" for arrays), or -1.
  int uniformLocation(std::string_view name) const;
  bool hasUniform(std::string_view name) const { return uniformLocation(name) >= 0; }
  int projectionLocation() const { return projectionLocation_; }

 private:
  struct ActiveUniform {
    std::string name;
    int location;
  };
  Program() = default;

  uint32_t name_ = 0;
  std::string label_;
  int projectionLocation_ = -1;
  std::vector<ActiveUniform> uniforms_;
};

}  // namespace whisk
