/*
 * Checks the picture paths that follow from the player's choices, and the store of decoration
 * pieces. Tests set a cake type, flavour or index through static calls and compare the path lists
 * that come back, where order matters as well as content. Some lists come from fixed tables,
 * others from counting files under the asset root, so one test builds a temporary root of its own.
 * The choices outlive a test, so they are reset before and after each one.
 */
#include "game/app/FoodData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/FileUtils.h"
#include "game/platform/FilePathUtil.h"
#include "tests/engine/support/EngineTest.h"

namespace {

using Paths = std::vector<std::string>;

class FoodDataTest : public whisk::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FoodData::resetToDefaults();
  }
  void TearDown() override {
    // Resets before the base class counts live objects and tears the engine down.
    FoodData::resetToDefaults();
    EngineTest::TearDown();
  }
};

TEST_F(FoodDataTest, RainbowColoursFollowTheChosenIndexes) {
  EXPECT_EQ(FoodData::getRainbowNames(4), "red");
  EXPECT_EQ(FoodData::getaRnbowFallPath(1), (Paths{"PNG/rainbow cupcake/fall/green0.png",
                                                   "PNG/rainbow cupcake/fall/green1.png",
                                                   "PNG/rainbow cupcake/2/cup_green.png"}));
  // Position 0 now means colour 6 and position 1 means colour 1. Names and icons go through this
  // choice: position 0 gives yellow and position 1 cyan.
  FoodData::saveRainbowFlavorIndex({6, 1});
  EXPECT_EQ(FoodData::getRainbowNames(0), "yellow");
  EXPECT_EQ(FoodData::getIconPath("rainbowChooseFlavor"),
            (Paths{"PNG/rainbow cupcake/2/Piping-bag_yellow.png", "PNG/rainbow cupcake/2/Piping-bag_cyan.png"}));
}

TEST_F(FoodDataTest, FlavourPathsKeepOrLowerTheCapitalsAsEachScreenNeeds) {
  FoodData::setCakeType(CUPCAKE_NORMAL);
  FoodData::setFlavor("Red-Velvet");
  // The same flavour is lowered for the bottle and bowl pictures but keeps its capitals for the
  // falling, baking and decoration ones. On a file system that tells case apart, mixing them up
  // would miss the files.
  EXPECT_EQ(FoodData::getFlavorBottles(), (Paths{"PNG/2/red-velvet_shadow.png", "PNG/2/red-velvet0.png",
                                                 "PNG/2/red-velvet1.png", "PNG/2/bowl_red-velvet.png"}));
  EXPECT_EQ(FoodData::getFallPath(),
            (Paths{"PNG/5/Red-Velvet0.png", "PNG/5/Red-Velvet1.png", "PNG/5/Red-Velvet2.png", "PNG/5/Red-Velvet3.png"}));
  EXPECT_EQ(FoodData::getBakePath(), (Paths{"PNG/6/Red-Velvet5.png"}));
  EXPECT_EQ(FoodData::getMixPath().front(), "PNG/3/bowl_red-velvet_mix0.png");
  // Five mixing steps, numbered 0 to 4, which is why the last rainbow picture below ends in mix4.
  EXPECT_EQ(FoodData::getMixPath().size(), 5u);
  EXPECT_EQ(FoodData::getDecorationCupcake(), "PNG/7decoration/Red-Velvet0.png");

  // A rainbow cupcake mixes the vanilla batter whatever the flavour.
  FoodData::setCakeType(CUPCAKE_RAINBOW);
  EXPECT_EQ(FoodData::getMixPath().back(), "PNG/3/bowl_vanilla_mix4.png");
}

TEST_F(FoodDataTest, DecorationCupsAndCupcakesDependOnTheCakeType) {
  // Saved once and used for both cake types: the index stays 3 while the type picks the folder and
  // the number of layers.
  FoodData::saveDecorationCupindex(3);
  FoodData::setCakeType(CUPCAKE_NORMAL);
  EXPECT_EQ(FoodData::getDecorationCupPath(), (Paths{"PNG/7decoration/cup/cup3.png"}));
  FoodData::setCakeType(CUPCAKE_RAINBOW);
  EXPECT_EQ(FoodData::getDecorationCupPath(),
            (Paths{"PNG/rainbow cupcake/4/cup/cup3_1.png", "PNG/rainbow cupcake/4/cup/cup3.png"}));
  // This picture is looked up in the writable folder, unlike the normal cupcake's, which has a
  // path relative to the assets.
  EXPECT_EQ(FoodData::getDecorationCupcake(),
            whisk::FileUtils::getInstance().getWritablePath() + "rainbow_cupcake.png");
}

TEST_F(FoodDataTest, IconListsComeFromTablesOrFromTheFilesOfAFolder) {
  // These sizes are checked before the asset root is switched, so they do not depend on the
  // temporary folder.
  EXPECT_EQ(FoodData::getIconPath("rainbowFlavor").size(), 7u);
  EXPECT_EQ(FoodData::getIconPath("rainbowFlavor")[6], "PNG/rainbow cupcake/1/yellow0.png");
  EXPECT_EQ(FoodData::getIconPath("rainbowCup").size(), 15u);

  // Other categories count the files of their icon folder.
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("food-data-icons-" + std::to_string(::getpid()));
  fs::create_directories(root / "PNG/decoration/icon/candy");
  fs::create_directories(root / "PNG/4/nomalCup");
  // Opening a stream for writing creates an empty file, which is enough since only names and
  // counts matter.
  for (int i = 0; i < 3; ++i) std::ofstream(root / "PNG/decoration/icon/candy" / ("candy" + std::to_string(i) + ".png"));
  // The folder is named after the category but the files begin with "cup", so this category needs
  // its own file prefix.
  for (int i = 0; i < 2; ++i) std::ofstream(root / "PNG/4/nomalCup" / ("cup" + std::to_string(i) + ".png"));
  whisk::FileUtils& files = whisk::FileUtils::getInstance();
  std::string oldRoot = files.getAssetRoot();
  files.setAssetRoot(root.string());
  // Drops what was remembered under the old root; otherwise the new folders might not be looked
  // at. The same is needed after the root is put back.
  FilePathUtil::clearCache();
  EXPECT_EQ(FoodData::getIconPath("candy"), (Paths{"PNG/decoration/icon/candy/candy0.png",
                                                   "PNG/decoration/icon/candy/candy1.png",
                                                   "PNG/decoration/icon/candy/candy2.png"}));
  EXPECT_EQ(FoodData::getIconPath("nomalCup"), (Paths{"PNG/4/nomalCup/cup0.png", "PNG/4/nomalCup/cup1.png"}));
  EXPECT_TRUE(FoodData::getIconPath("nothing-here").empty());
  // The checks above are EXPECT, which carry on after a failure, so this clean-up is still
  // reached. An ASSERT would return early and leave the wrong root for later tests.
  files.setAssetRoot(oldRoot);
  FilePathUtil::clearCache();
  fs::remove_all(root);
}

TEST_F(FoodDataTest, DecorationPathsListTheCategoryPicturesInOrder) {
  // The cup shown on the decoration screen comes first, followed by the category's general picture
  // with the same index.
  EXPECT_EQ(FoodData::getDecorationPath("nomalCup", 2),
            (Paths{"PNG/7decoration/cup/cup2.png", "PNG/decoration/nomalCup/nomalCup2.png"}));
  EXPECT_EQ(FoodData::getDecorationPath("rainbowCup", 1),
            (Paths{"PNG/rainbow cupcake/2/cup1.png", "PNG/rainbow cupcake/2/cup1_1.png",
                   "PNG/decoration/rainbowCup/rainbowCup1.png"}));
  EXPECT_EQ(FoodData::getDecorationPath("rainbowFlavor", 0).front(), "PNG/rainbow cupcake/1/blue0.png");
  // Sprinkle variants are listed only when their frames are loaded; none are here.
  EXPECT_EQ(FoodData::getDecorationPath("sprinkle", 2), (Paths{"PNG/decoration/sprinkle/sprinkle2.png"}));
}

TEST_F(FoodDataTest, DecorationPiecesAreKeptAliveByCategory) {
  int64_t before = whisk::Ref::liveObjectCount();
  FoodData::addDecoration("candy", whisk::Node::create());
  FoodData::addDecoration("candy", whisk::Node::create());
  FoodData::addDecoration("sprinkle", whisk::Node::create());
  // Drops the pool's references, so the three nodes live on only through the store. Without this
  // the pool would keep them alive and the counts after erasing would not fall.
  whisk::AutoreleasePool::current().drain();
  EXPECT_EQ(whisk::Ref::liveObjectCount(), before + 3);
  EXPECT_EQ(FoodData::getDecoration("candy").size(), 2u);
  EXPECT_TRUE(FoodData::getDecoration("cream").empty());
  FoodData::eraseDecoration("candy");
  // Both candy nodes are gone and the sprinkle one remains, so erasing a category leaves the
  // others alone.
  EXPECT_EQ(whisk::Ref::liveObjectCount(), before + 1);
  FoodData::clearDecoration();
  EXPECT_EQ(whisk::Ref::liveObjectCount(), before);
}

}  // namespace
