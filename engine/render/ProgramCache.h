// ProgramCache: programs by name. Holds the standard programs (compiled when the renderer starts) and
// any user program a screen adds, such as a band-blending program for the oven. Owned by the Renderer,
// so its programs live exactly as long as the GL context they were linked in.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/base/RefPtr.h"
#include "engine/render/Program.h"

namespace whisk {

class ProgramCache {
 public:
  // Standard program names.
  static constexpr const char* kPositionTextureColor = "whisk.positionTextureColor";  // sprites
  static constexpr const char* kPositionColor = "whisk.positionColor";                // coloured quads, layers
  // Sprites that discard fragments whose alpha is <= u_alphaValue: stencils with an alpha threshold.
  static constexpr const char* kPositionTextureColorAlphaTest = "whisk.positionTextureColorAlphaTest";

  // The sprite vertex shader (projection only: vertices arrive in world units) and its fragment shader,
  // for user programs that replace one half.
  static const char* positionTextureColorVertexShader();
  static const char* positionTextureColorFragmentShader();

  // Compiles the standard programs; false (logged) when any fails.
  bool loadStandardPrograms();

  // Null when no program has that name.
  Program* get(std::string_view name) const;
  // Adds or replaces a program under `name`; false for a null program.
  bool add(std::string name, Program* program);
  // Compiles and adds a program; null (logged) when it does not compile or link.
  Program* addFromSource(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
  void clear() { programs_.clear(); }

 private:
  std::map<std::string, RefPtr<Program>, std::less<>> programs_;
};

}  // namespace whisk
