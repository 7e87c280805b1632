#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/effects/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Image.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/TouchMoveComponent.h"
#include "game/platform/FilePathUtil.h"
#include "game/screens/BakeRainbowLayer.h"
#include "game/screens/MixTextureNode.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

const Color4B kA{230, 40, 40, 255};
const Color4B kB{40, 90, 230, 255};

// The seven colours as the colour table draws them.
const std::vector<std::pair<std::string, Color4B>> kColours = {
    {"blue", {0x3b, 0x7d, 0xde, 255}},   {"cyan", {0x2f, 0xc6, 0xd8, 255}}, {"green", {0x4c, 0xbf, 0x4a, 255}},
    {"orange", {0xff, 0x93, 0x30, 255}}, {"purple", {0x9a, 0x5b, 0xd8, 255}}, {"red", {0xe6, 0x3b, 0x3b, 255}},
    {"yellow", {0xff, 0xd4, 0x30, 255}}};

int distance(const Color4B& a, const Color4B& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The colour name closest to the average of a small patch around (x, height from the bottom).
std::string colourAt(const Image& image, int x, int heightFromBottom) {
  int r = 0, g = 0, b = 0, n = 0;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -12; dx <= 12; dx += 3) {
      Color4B c = image.pixelAt(x + dx, image.getHeight() - 1 - heightFromBottom + dy);
      if (c.a < 200) continue;
      r += c.r, g += c.g, b += c.b, ++n;
    }
  }
  if (n == 0) return "clear";
  Color4B mean{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 255};
  std::string best;
  int bestDistance = 1 << 30;
  for (const auto& [name, colour] : kColours) {
    // Shadow and crumb darken a tone; compare against the tone and its darker shade.
    for (float shade : {1.0f, 0.8f}) {
      Color4B tone{static_cast<uint8_t>(colour.r * shade), static_cast<uint8_t>(colour.g * shade),
                   static_cast<uint8_t>(colour.b * shade), 255};
      if (int d = distance(mean, tone); d < bestDistance) bestDistance = d, best = name;
    }
  }
  return best;
}

class MixTextureNodeTest : public ScreenTest {
 protected:
  // A solid picture of the canvas's size, as band pictures are.
  Sprite* solid(const Color4B& colour, const std::string& key) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 20 * 100; ++i) pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    Image image(20, 100, std::move(pixels));
    return Sprite::createWithTexture(TextureCache::getInstance().addImage(image, key));
  }
  // Row colour at a height from the bottom, read from the canvas.
  Color4B at(MixTextureNode* node, int height) {
    Image image = node->getCanvas()->newImage();
    return image.pixelAt(10, image.getHeight() - 1 - height);
  }
};

TEST_F(MixTextureNodeTest, TwoBandsMeetInASeamAsLongAsTheChangeDistance) {
  RefPtr<MixTextureNode> node(MixTextureNode::create({20, 100}));
  ASSERT_TRUE(node);
  node->useTarget(solid(kA, "test/a"), 40);
  node->useTarget(solid(kB, "test/b"), 100);
  EXPECT_FLOAT_EQ(node->getLastTop(), 100);
  // A fills 0..40 and fades out over 40..55; B fades in over the same rows and fills up to 100.
  for (int h : {2, 20, 38}) EXPECT_LT(distance(at(node.get(), h), kA), 8) << "height " << h;
  for (int h : {58, 75, 97}) EXPECT_LT(distance(at(node.get(), h), kB), 8) << "height " << h;
  Color4B seam = at(node.get(), 47);
  EXPECT_GT(seam.r, 60);
  EXPECT_GT(seam.b, 60);
  // Across the seam the lower band gives way steadily to the upper one.
  EXPECT_GT(at(node.get(), 42).r, at(node.get(), 52).r);
  EXPECT_LT(at(node.get(), 42).b, at(node.get(), 52).b);
}

// Over a seam the two colours share each row and nothing shows through: at every height the row is
// opaque and is the cross-fade of the lower band into the upper one, even where a thin band lets three
// bands meet. (Drawn over each other, a seam was three quarters opaque at its middle.)
TEST_F(MixTextureNodeTest, SeamsAreOpaqueCrossFades) {
  const Color4B kC{250, 220, 40, 255};
  struct Case {
    const char* name;
    std::vector<std::pair<Color4B, float>> bands;  // colour, top
  };
  const std::vector<Case> cases = {
      {"two thick bands", {{kA, 40}, {kB, 100}}},
      {"a thin band between two", {{kA, 40}, {kB, 45}, {kC, 100}}},
      {"three thin bands", {{kA, 30}, {kB, 36}, {kC, 41}, {kA, 100}}},
  };
  for (const Case& c : cases) {
    RefPtr<MixTextureNode> node(MixTextureNode::create({20, 100}));
    ASSERT_TRUE(node);
    int key = 0;
    for (const auto& [colour, top] : c.bands) node->useTarget(solid(colour, "test/seam" + std::to_string(key++)), top);
    for (int h = 0; h < 100; ++h) {
      Color4B row = at(node.get(), h);
      EXPECT_GE(row.a, 253) << c.name << ", height " << h;
      // A cross-fade of the band colours never leaves their range in any channel.
      int low = 255, high = 0;
      for (const auto& [colour, top] : c.bands) low = std::min<int>(low, colour.r), high = std::max<int>(high, colour.r);
      EXPECT_GE(row.r + 2, low) << c.name << ", height " << h;
      EXPECT_LE(row.r, high + 2) << c.name << ", height " << h;
    }
  }
  // Two bands: each row of the seam is the exact mix, the upper band's share growing with the height.
  RefPtr<MixTextureNode> node(MixTextureNode::create({20, 100}));
  node->useTarget(solid(kA, "test/a"), 40);
  node->useTarget(solid(kB, "test/b"), 100);
  for (int h : {41, 44, 47, 50, 53}) {
    const float t = (h + 0.5f - 40) / 15;
    Color4B row = at(node.get(), h);
    EXPECT_NEAR(row.r, kA.r * (1 - t) + kB.r * t, 6) << "height " << h;
    EXPECT_NEAR(row.b, kA.b * (1 - t) + kB.b * t, 6) << "height " << h;
  }
}

TEST_F(MixTextureNodeTest, OneBandFillsFromBottomToTopWithoutASeam) {
  RefPtr<MixTextureNode> node(MixTextureNode::create({20, 100}));
  ASSERT_TRUE(node);
  node->useTarget(solid(kA, "test/a"), 100);
  for (int h : {1, 30, 60, 90, 99}) EXPECT_LT(distance(at(node.get(), h), kA), 8) << "height " << h;
  EXPECT_EQ(at(node.get(), 50).a, 255);
}

TEST_F(MixTextureNodeTest, ABandNeverReachesBelowTheLastTopAndANullBandDrawsNothing) {
  RefPtr<MixTextureNode> node(MixTextureNode::create({20, 100}));
  ASSERT_TRUE(node);
  node->useTarget(solid(kA, "test/a"), 60);
  node->useTarget(nullptr, 80);
  EXPECT_FLOAT_EQ(node->getLastTop(), 60);
  // A top below the last one draws a band of no height: B adds nothing under 60.
  node->useTarget(solid(kB, "test/b"), 30);
  EXPECT_FLOAT_EQ(node->getLastTop(), 60);
  EXPECT_LT(distance(at(node.get(), 30), kA), 8);
  EXPECT_EQ(at(node.get(), 80).a, 0);
  // A top above the canvas stops at its top.
  node->useTarget(solid(kB, "test/b"), 500);
  EXPECT_FLOAT_EQ(node->getLastTop(), 100);
}

class BakeRainbowLayerTest : public HomeFlowTest {
 protected:
  void SetUp() override {
    HomeFlowTest::SetUp();
    writable = std::filesystem::temp_directory_path() / ("rainbow-bake-" + std::to_string(::getpid()));
    std::filesystem::create_directories(writable);
    FileUtils& files = FileUtils::getInstance();
    oldWritable = files.getWritablePath();
    ASSERT_TRUE(files.setWritablePath(writable.string()));
  }
  void TearDown() override {
    if (!oldWritable.empty()) FileUtils::getInstance().setWritablePath(oldWritable);
    std::filesystem::remove_all(writable);
    HomeFlowTest::TearDown();
  }
  Node* node(BakeRainbowLayer* layer, const std::string& name) { return layer->getStudioLayer()->getNodeByName(name); }
  Vec2 worldCentre(Node* n) { return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2}); }
  void drag(Vec2 from, Vec2 to) { dragFinger(from, to); }
  // The tin baked with the given bands, out of the oven and ready to choose from.
  BakeRainbowLayer* baked(const std::vector<std::vector<RainbowCupcake>>& bands) {
    FoodData::resetToDefaults();
    FoodData::setCakeType(CUPCAKE_RAINBOW);
    FoodData::saveCupIndexs({2, 7, 11, 14});
    FoodData::saveRainbowCupcakes(bands);
    SceneFlow::runFirst("BakeRainbowLayer");
    runFrames(1);
    auto* layer = screen<BakeRainbowLayer>();
    if (!layer) return nullptr;
    runSeconds(2.2f);
    drag(worldCentre(node(layer, "mould")), worldCentre(node(layer, "limit")));
    runSeconds(0.6f + BakeRainbowLayer::kBakeSeconds + 0.8f);
    return layer;
  }
  std::filesystem::path writable;
  std::string oldWritable;
};

TEST_F(BakeRainbowLayerTest, EachCupBakesStripedAndTheChosenCupcakesBandsAreSavedBottomToTop) {
  const std::vector<std::vector<RainbowCupcake>> bands = {
      {{"yellow", 1.0f}},
      {{"red", 0.4f}, {"blue", 1.0f}},
      {{"green", 0.2f}, {"orange", 0.55f}, {"purple", 1.0f}},
      {{"purple", 0.2f}, {"cyan", 0.4f}, {"yellow", 0.55f}, {"green", 1.0f}}};
  BakeRainbowLayer* layer = baked(bands);
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->getBakedCups().size(), 4u);
  for (MixTextureNode* cup : layer->getBakedCups()) {
    EXPECT_TRUE(cup->isVisible());
    EXPECT_FLOAT_EQ(cup->getLastTop(), cup->getContentSize().height);
  }
  for (Sprite* batter : layer->getBatterSprites()) EXPECT_FALSE(batter->isVisible());
  // The raw batter showed each cup's top band.
  EXPECT_EQ(layer->getBatterSprites()[1]->getTexture(),
            TextureCache::getInstance().addImage("PNG/rainbow cupcake/3/blue0.png"));

  auto* tap = dynamic_cast<ui::Widget*>(node(layer, "touch3"));
  ASSERT_NE(tap, nullptr);
  ASSERT_TRUE(tap->isTouchEnabled());
  layer->touchEnd(tap);
  runSeconds(BakeRainbowLayer::kLiftSeconds + 0.2f);
  EXPECT_EQ(FoodData::getDecorationCupindex(), 14);
  const std::string saved = (writable / "rainbow_cupcake.png").string();
  ASSERT_TRUE(FileUtils::getInstance().isFileExist(saved));
  Image picture;
  ASSERT_TRUE(picture.loadFromFile(saved));
  ASSERT_EQ(picture.getWidth(), 280);
  ASSERT_EQ(picture.getHeight(), 300);
  // Purple at the bottom, then cyan, yellow and green at the top, each in the middle of its band.
  EXPECT_EQ(colourAt(picture, 140, 30), "purple");
  EXPECT_EQ(colourAt(picture, 140, 88), "cyan");
  EXPECT_EQ(colourAt(picture, 140, 150), "yellow");
  EXPECT_EQ(colourAt(picture, 140, 225), "green");
  // Nothing above the dome.
  EXPECT_EQ(colourAt(picture, 140, 290), "clear");
}

TEST_F(BakeRainbowLayerTest, ASecondTapIsIgnoredAndTheNextCupcakeReplacesTheSavedPicture) {
  BakeRainbowLayer* layer = baked({{{"red", 1.0f}}, {{"yellow", 1.0f}}, {{"cyan", 1.0f}}, {{"green", 1.0f}}});
  ASSERT_NE(layer, nullptr);
  layer->touchEnd(dynamic_cast<ui::Widget*>(node(layer, "touch0")));
  runSeconds(BakeRainbowLayer::kLiftSeconds + 0.2f);
  Image first;
  ASSERT_TRUE(first.loadFromFile((writable / "rainbow_cupcake.png").string()));
  EXPECT_EQ(colourAt(first, 140, 150), "red");
  // A second tap while the first is lifted changes nothing.
  layer->touchEnd(dynamic_cast<ui::Widget*>(node(layer, "touch1")));
  EXPECT_EQ(FoodData::getDecorationCupindex(), 2);

  // The next cupcake (a new tin) writes over it: the cream screen must not show the old one.
  layer = baked({{{"red", 1.0f}}, {{"yellow", 1.0f}}, {{"cyan", 1.0f}}, {{"green", 1.0f}}});
  ASSERT_NE(layer, nullptr);
  layer->touchEnd(dynamic_cast<ui::Widget*>(node(layer, "touch2")));
  runSeconds(BakeRainbowLayer::kLiftSeconds + 0.2f);
  Image second;
  ASSERT_TRUE(second.loadFromFile((writable / "rainbow_cupcake.png").string()));
  EXPECT_EQ(colourAt(second, 140, 150), "cyan");
}

}  // namespace
}  // namespace frosting::test
