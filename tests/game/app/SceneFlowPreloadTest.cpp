// Loading ahead on the road: while a screen runs, the pictures of the screens that can follow it are in
// the texture cache, the next screen is built from those very textures, and the road not taken lets its
// pictures go once the next screen has arrived.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/TextureCache.h"
#include "engine/studio/ArmatureData.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/people/LQ_Model.h"
#include "game/people/PeopleData.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

class SceneFlowPreloadTest : public HomeFlowTest {
 protected:
  const int kDefaultPerson = PeopleData::getCurrentPeople();
  void TearDown() override {
    TextureCache::getInstance().releasePreloads();
    FoodData::resetToDefaults();
    PeopleData::setCurrentPeople(kDefaultPerson);
    HomeFlowTest::TearDown();
  }
  static bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }
};

TEST_F(SceneFlowPreloadTest, TheFollowersOfAScreenAreItsRoadsNextSteps) {
  struct Case {
    const char* screen;
    CupCakeType road;
    std::vector<std::string> followers;
  };
  const Case cases[] = {
      {"LoadingLayer", CUPCAKE_NORMAL, {"HomeLayer"}},
      {"SelectPage", CUPCAKE_NORMAL, {"ChooseLayer", "AddIngredients"}},
      {"MixLayer", CUPCAKE_NORMAL, {"ChooseCup"}},
      {"MixLayer", CUPCAKE_RAINBOW, {"ChooseRainbowFlavors"}},
      {"RainbowChooseCup", CUPCAKE_RAINBOW, {"BakeRainbowLayer"}},
      {"DecorationLayer", CUPCAKE_NORMAL, {"EatLayer", "ServeLayer"}},
      {"EatLayer", CUPCAKE_NORMAL, {"ChoosePeople"}},
      {"CamerLayer", CUPCAKE_NORMAL, {}},
  };
  for (const Case& c : cases) {
    FoodData::setCakeType(c.road);
    EXPECT_EQ(SceneFlow::followersOf(c.screen), c.followers) << c.screen;
  }
  // Every follower of every screen is a screen of the table.
  for (const char* screen : {"LoadingLayer", "HomeLayer", "ChoosePeople", "SelectPage", "ChooseLayer",
                             "AddIngredients", "MixLayer", "ChooseCup", "BakeLayer", "ChooseRainbowFlavors",
                             "RainbowChooseCup", "BakeRainbowLayer", "AddCreamLayer", "DecorationLayer", "EatLayer", "ServeLayer"}) {
    for (const std::string& next : SceneFlow::followersOf(screen)) EXPECT_TRUE(SceneFlow::isRegistered(next)) << next;
  }
}

TEST_F(SceneFlowPreloadTest, TheNextScreenIsBuiltFromPicturesLoadedAheadAndTheRoadNotTakenLetsGo) {
  TextureCache& cache = TextureCache::getInstance();
  std::vector<std::string> ingredients = SceneFlow::picturesOf("AddIngredients");
  std::vector<std::string> flavours = SceneFlow::picturesOf("ChooseLayer");
  ASSERT_TRUE(contains(ingredients, "PNG/2/bowl.png"));
  ASSERT_FALSE(flavours.empty());

  SceneFlow::runFirst("SelectPage");
  runSeconds(0.5f);
  cache.finishAll();  // what the worker would have done while the player looks at the cards
  std::vector<Texture2D*> ahead;
  for (const std::string& picture : ingredients) {
    ahead.push_back(cache.getTextureForKey(picture));
    EXPECT_TRUE(ahead.back()) << picture << " is not loaded ahead";
  }
  for (const std::string& picture : flavours) EXPECT_TRUE(cache.getTextureForKey(picture)) << picture;

  // The rainbow card: the ingredients screen comes next, built from the textures loaded ahead.
  FoodData::setCakeType(CUPCAKE_RAINBOW);
  SceneFlow::replaceSlide("AddIngredients");
  for (size_t i = 0; i < ingredients.size(); ++i) {
    EXPECT_EQ(cache.getTextureForKey(ingredients[i]), ahead[i]) << ingredients[i] << " was loaded again";
  }
  // Once it has arrived, the flavour screen's own pictures (the road not taken) are let go.
  runSeconds(SceneFlow::kSlideSeconds + 0.5f);
  ASSERT_EQ(SceneFlow::currentScreen(), "AddIngredients");
  std::vector<std::string> kept = SceneFlow::picturesOf("MixLayer");
  kept.insert(kept.end(), ingredients.begin(), ingredients.end());
  size_t dropped = 0;
  for (const std::string& picture : flavours) {
    if (contains(kept, picture)) continue;
    EXPECT_FALSE(cache.getTextureForKey(picture)) << picture << " is still kept";
    ++dropped;
  }
  EXPECT_GT(dropped, 0u);
}

TEST_F(SceneFlowPreloadTest, ThePlayersChefKeepsItsPicturesWhenNoScreenShowsThem) {
  TextureCache& cache = TextureCache::getInstance();
  PeopleData::setCurrentPeople(6);  // the third child as a chef: no other screen here shows it
  FoodData::setCakeType(CUPCAKE_NORMAL);
  SceneFlow::runFirst("ChooseLayer");
  runSeconds(2);  // the chef is made once the entry has ended
  cache.finishAll();
  // Making a person decodes the part pictures its armature file names (the sheet's frames then replace
  // them), so those are what would be decoded again on every step screen.
  std::string file, sheet, name;
  ASSERT_TRUE(LQ_Model::armatureOf(PeopleData::getCurrentPeople(), file, sheet, name));
  const studio::ArmatureData* armature = studio::ArmatureDataManager::getInstance().getArmatureData(name);
  ASSERT_TRUE(armature);
  std::vector<std::string> parts;
  for (const studio::BoneData& bone : armature->bones) {
    for (const studio::DisplayData& display : bone.displays) parts.push_back(display.file);
  }
  ASSERT_FALSE(parts.empty());
  for (const std::string& part : parts) ASSERT_TRUE(cache.getTextureForKey(part)) << part;
  // A screen without the chef: its pictures stay loaded for the next step screen's chef.
  SceneFlow::replaceNow("SelectPage");
  runSeconds(1);
  cache.removeUnusedTextures();
  for (const std::string& part : parts) EXPECT_TRUE(cache.getTextureForKey(part)) << part << " would be decoded again";
}

}  // namespace
}  // namespace frosting::test
