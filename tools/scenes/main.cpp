// scene-validator ASSET_ROOT: checks every scene and armature file of a built asset tree; prints one line
// per problem and exits 1 when there is any.
#include <cstdio>

#include "tools/scenes/SceneValidator.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: scene-validator ASSET_ROOT\n");
    return 2;
  }
  whisk::tools::SceneValidator validator(argv[1]);
  auto problems = validator.validateTree();
  for (const std::string& line : problems) std::fprintf(stderr, "scene-validator: %s\n", line.c_str());
  return problems.empty() ? 0 : 1;
}
