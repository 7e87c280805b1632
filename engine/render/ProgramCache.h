// ProgramCache: programs by name. Holds the standard programs and any user program a screen adds, such as
// a band-blending program for the oven. The two programs every frame draws with are compiled when the
// renderer starts; the others on their first request, so start-up compiles only what the first frame
// needs. Owned by the Renderer,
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

  // Compiles the sprite and colour programs and makes the other standard programs known, to be compiled
  // when first asked for; false (logged) when any fails.
  bool loadStandardPrograms();

  // Null when no program has that name (or a standard one that does not compile: logged once).
  Program* get(std::string_view name);
  // Adds or replaces a program under `name`; false for a null program.
  bool add(std::string name, Program* program);
  // Compiles and adds a program; null (logged) when it does not compile or link.
  Program* addFromSource(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
  void clear() {
    programs_.clear();
    deferred_.clear();
  }

 private:
  struct Sources {
    std::string_view vertex, fragment;
  };
  std::map<std::string, RefPtr<Program>, std::less<>> programs_;
  std::map<std::string, Sources, std::less<>> deferred_;  // standard programs not compiled yet
};

}  // namespace whisk
