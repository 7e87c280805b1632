// Shared by the effects tests: a fresh engine (EngineTest) with a GL context and renderer, a scratch
// asset root and writable directory, and helpers that write pictures and plists and read drawings back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/math/AffineTransform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/Plist.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/resources/TestSupport.h"
#include "tests/engine/support/EngineTest.h"

namespace whisk::effects_test {

using namespace whisk::testing;

// Parameterised cases print as their name (bring it into a test's namespace with `using effects_test::PrintTo`).
template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kWhite{255, 255, 255, 255};
inline constexpr Color4B kClear{0, 0, 0, 0};

// A node that draws its content rectangle in one colour through the renderer (no Sprite needed).
class ColorRectNode : public Node {
 public:
  static ColorRectNode* create(const Rect& rect, Color4B color) {
    auto* node = new ColorRectNode();
    node->init();
    node->setPosition(rect.origin);
    node->setContentSize(rect.size);
    node->color_ = color;
    node->autorelease();
    return node;
  }
  void draw(Renderer* renderer, const AffineTransform& world) override {
    Quad quad = makeQuad(Rect(Vec2(), getContentSize()), color_, world);
    renderer->drawQuads(&quad, 1, {});
  }

 private:
  Color4B color_;
};

class EffectsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    // Whatever an earlier test in this process cached must not count as made by this one.
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::current().drain();
    EngineTest::SetUp();
    ASSERT_TRUE(makeTestContextCurrent());
    sceneRenderer = SceneRenderer::create();
    ASSERT_TRUE(sceneRenderer);
    SceneRenderer::setCurrent(sceneRenderer.get());
    renderer = &sceneRenderer->renderer();
    FileUtils& files = FileUtils::getInstance();
    savedRoot_ = files.getAssetRoot();
    savedSearchPaths_ = files.getSearchPaths();
    savedWritable_ = files.getWritablePath();
    files.setAssetRoot(scratch.path());
    files.setSearchPaths({});
    ASSERT_TRUE(files.setWritablePath(scratch / "writable"));
  }

  void TearDown() override {
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    FileUtils& files = FileUtils::getInstance();
    files.setAssetRoot(savedRoot_);
    files.setSearchPaths(savedSearchPaths_);
    if (!savedWritable_.empty()) files.setWritablePath(savedWritable_);
    files.setWriteObserver({});
    Director::getInstance()->reset();
    AutoreleasePool::current().drain();
    SceneRenderer::setCurrent(nullptr);
    sceneRenderer.reset();
    EngineTest::TearDown();
  }

  // Writes a solid `width` × `height` PNG at `name` under the asset root.
  void writePicture(const std::string& name, int width, int height, Color4B color) {
    std::filesystem::create_directories(std::filesystem::path(scratch / name).parent_path());
    ASSERT_TRUE(Image(width, height, solidPixels(width, height, color)).saveToPNG(scratch / name, true));
  }

  void writePlist(const std::string& name, const ValueMap& dictionary) {
    std::filesystem::create_directories(std::filesystem::path(scratch / name).parent_path());
    ASSERT_TRUE(PlistWriter::write(Value(dictionary), scratch / name));
  }

  // A scene on the stage, so nodes added to it get their updates and actions.
  Scene* runScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    runFrames(1);
    return scene;
  }

  // Draws `node` alone (identity parent transform) into a cleared target and reads it back.
  PixelImage drawAlone(Node* node, int width, int height) {
    RefPtr<RenderTarget> target = RenderTarget::create(Size(float(width), float(height)));
    renderer->beginFrame();
    renderer->pushRenderTarget(target.get());
    renderer->clear({0, 0, 0, 0});
    node->visit(renderer, AffineTransform::identity());
    PixelImage image = renderer->readPixels();
    renderer->popRenderTarget();
    return image;
  }

  ScratchDirectory scratch;
  std::unique_ptr<SceneRenderer> sceneRenderer;
  Renderer* renderer = nullptr;  // the scene renderer's

 private:
  std::string savedRoot_, savedWritable_;
  std::vector<std::string> savedSearchPaths_;
};

}  // namespace whisk::effects_test
