// particle-preview: draws particle files of a built asset tree as they look a moment after they start,
// so a particle file can be judged without playing the game.
//
//   particle-preview ASSET_ROOT OUT_DIR [--seconds S] [--size N] FILE[@SRC,DST] ...
//
// Each FILE (a path inside ASSET_ROOT) is drawn on three grounds (cream, sky, chocolate) into
// OUT_DIR/<name>-<ground>-<S>s.png after S seconds (default 0.3) of 60 Hz updates; "@771,771" overrides the
// file's blend factors the way the game does. The context is Mesa's surfaceless EGL, so no window is needed.
// Exits 1 naming every file that does not load.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/math/AffineTransform.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "tests/engine/render/GLTestContext.h"  // the display-less GL ES 2 context the engine tests use

using namespace whisk;

namespace {

struct Ground {
  const char* name;
  Color4F color;
};

// The palette's cream, sky and chocolate: the lightest, a middle and the darkest place an effect shows on.
const Ground kGrounds[] = {{"cream", {1.0f, 0.957f, 0.878f, 1}},
                           {"sky", {0.561f, 0.827f, 1.0f, 1}},
                           {"chocolate", {0.482f, 0.29f, 0.212f, 1}}};

struct Request {
  std::string file;
  bool overrideBlend = false;
  int source = 0, destination = 0;
};

bool parseRequest(const std::string& argument, Request* request) {
  size_t at = argument.find('@');
  request->file = argument.substr(0, at);
  if (at == std::string::npos) return true;
  request->overrideBlend = true;
  return std::sscanf(argument.c_str() + at + 1, "%d,%d", &request->source, &request->destination) == 2;
}

bool drawOne(Renderer* renderer, const Request& request, const Ground& ground, float seconds, int size,
             const std::filesystem::path& out) {
  ParticleSystem::setDefaultSeed(1);  // the same picture on every run
  RefPtr<ParticleSystem> system(ParticleSystem::create(request.file));
  if (!system) return false;  // the loader has logged why
  if (request.overrideBlend) {
    std::optional<BlendFactor> source = blendFactorFromGL(request.source);
    std::optional<BlendFactor> destination = blendFactorFromGL(request.destination);
    if (!source || !destination) {
      log("particle-preview: %d,%d are not GL blend factors", request.source, request.destination);
      return false;
    }
    system->setBlendFunc({*source, *destination});
  }
  system->setPosition(size / 2.0f, size / 2.0f);
  const float step = 1.0f / 60;
  for (float t = 0; t + step / 2 < seconds; t += step) system->update(step);

  RefPtr<RenderTarget> target(RenderTarget::create(Size(float(size), float(size))));
  renderer->beginFrame();
  renderer->pushRenderTarget(target.get());
  renderer->clear(ground.color);
  system->visit(renderer, AffineTransform::identity());
  PixelImage pixels = renderer->readPixels();
  renderer->popRenderTarget();
  Image picture(pixels.width, pixels.height, std::move(pixels.pixels), Image::Alpha::premultiplied);
  std::string name =
      formatString("%s-%s-%.2fs.png", std::filesystem::path(request.file).stem().c_str(), ground.name, seconds);
  return picture.saveToPNG((out / name).string(), false);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: particle-preview ASSET_ROOT OUT_DIR [--seconds S] [--size N] FILE[@SRC,DST] ...\n");
    return 2;
  }
  std::filesystem::path out = std::filesystem::absolute(argv[2]);
  float seconds = 0.3f;
  int size = 320;
  std::vector<Request> requests;
  for (int i = 3; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--seconds" && i + 1 < argc) {
      seconds = std::strtof(argv[++i], nullptr);
    } else if (argument == "--size" && i + 1 < argc) {
      size = std::atoi(argv[++i]);
    } else {
      Request request;
      if (!parseRequest(argument, &request)) {
        std::fprintf(stderr, "particle-preview: bad blend in '%s' (FILE@SRC,DST)\n", argv[i]);
        return 2;
      }
      requests.push_back(request);
    }
  }
  if (!testing::makeTestContextCurrent()) return 1;
  std::unique_ptr<SceneRenderer> sceneRenderer = SceneRenderer::create();
  if (!sceneRenderer) return 1;
  SceneRenderer::setCurrent(sceneRenderer.get());
  FileUtils::getInstance().setAssetRoot(std::filesystem::absolute(argv[1]).string());
  std::filesystem::create_directories(out);

  int failures = 0;
  for (const Request& request : requests) {
    for (const Ground& ground : kGrounds) {
      if (!drawOne(&sceneRenderer->renderer(), request, ground, seconds, size, out)) {
        std::fprintf(stderr, "particle-preview: %s could not be drawn\n", request.file.c_str());
        ++failures;
        break;
      }
    }
    AutoreleasePool::current().drain();
  }
  SceneRenderer::setCurrent(nullptr);
  return failures ? 1 : 0;
}
