/*
 * Plays the mixing screen from its opening prompt to the screen that follows, checking what is
 * shown, what is heard and when. A test stores the cake type and flavour and opens the screen
 * through showMixLayer, starts the mixer with pressMixer where mixing is wanted, then steps game
 * time to either side of a deadline. Sounds are followed by the ids an audio observer records,
 * pictures by looking up named nodes, and the ripple by comparing drawn pixels. The cake choices
 * are kept in FoodData, outside the fixture, so they are put back after each test.
 */
#include "game/screens/MixLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/effects/NodeGrid.h"
#include "engine/effects/RenderTexture.h"
#include "engine/resources/Image.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/screens/GamePeopleLayer.h"
#include "game/screens/particleLayer.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

// The length check must come first: the sizes are unsigned, so a text shorter than the ending
// would wrap the start position round to a huge number. For "a/b.png" and "b.png" the comparison
// starts at 7 - 5 = 2.
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Adds to the home-flow fixture a record of looping and stopped sounds, and helpers that reach
// into the screen by node name.
class MixLayerTest : public HomeFlowTest {
 protected:
  void SetUp() override {
    HomeFlowTest::SetUp();
    // A looping play is recorded twice, by path and by id, because a stop is matched to its play
    // by id alone.
    AudioEngine::getInstance().setObserver([this](const AudioEvent& e) {
      if (e.kind == AudioEvent::Kind::effectPlay) {
        effects.push_back(e.path);
        if (e.loop) loops.push_back(e.id);
      }
      if (e.kind == AudioEvent::Kind::effectStop) stops.push_back(e.id);
    });
  }
  // showMixLayer changes FoodData for the whole process, so without this reset the next test would
  // start with this one's cake.
  void TearDown() override {
    FoodData::resetToDefaults();
    HomeFlowTest::TearDown();
  }

  // The type and flavour go in before the scene runs, so the screen is built with them. A missing
  // layer is reported with EXPECT because gtest's ASSERT macros cannot be used in a function that
  // returns a value; the caller then gets null.
  MixLayer* showMixLayer(CupCakeType type, const std::string& flavour) {
    FoodData::setCakeType(type);
    FoodData::setFlavor(flavour);
    SceneFlow::runFirst("MixLayer");
    runFrames(1);
    auto* layer = screen<MixLayer>();
    EXPECT_NE(layer, nullptr);
    return layer;
  }
  Node* node(MixLayer* layer, const std::string& name) { return layer->getStudioLayer()->getNodeByName(name); }
  // Gives an empty string for a missing node, a node that is not a sprite and a sprite without a
  // texture, so a check on the picture's name fails with a message instead of crashing.
  std::string picture(Node* sprite) {
    auto* shown = dynamic_cast<Sprite*>(sprite);
    return shown && shown->getTexture() ? shown->getTexture()->path() : "";
  }
  // The batter's frame sprites still on it, in the order they were given.
  std::vector<Sprite*> batterFrames(MixLayer* layer) {
    std::vector<Sprite*> frames;
    // Only children named "changing" count. They leave the batter when its sequence is over, so an
    // empty result means either that no sequence began or that it has finished.
    for (Node* child : node(layer, "mixLayer")->getChildren()) {
      if (child->getName() == "changing") frames.push_back(dynamic_cast<Sprite*>(child));
    }
    return frames;
  }
  // The prompt waits 0.8 s; then the button answers.
  void pressMixer(MixLayer* layer) {
    runSeconds(MixLayer::kPromptDelay + 0.1f);
    tap(node(layer, "btn"));
  }
  size_t mixerPlays() const { return played("sound/scene/mixer.mp3"); }
  // The whole screen as drawn now, rows from the top.
  Image drawScreen() {
    // Clearing first gives pixels that nothing draws on the same value in every picture, which a
    // comparison of two of them relies on.
    RefPtr<RenderTexture> canvas(RenderTexture::create(640, 960));
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->drawNode(Director::getInstance()->getRunningScene());
    canvas->end();
    return canvas->newImage();
  }

  // Ids in the order the sounds began; the mixer's whir is expected to be the only one.
  std::vector<unsigned> loops;
  // Ids of every stopped effect, looping or not, so comparing the whole list also shows that
  // nothing else was stopped.
  std::vector<unsigned> stops;
};

// --- creation and the prompt ------------------------------------------------------------------------

TEST_F(MixLayerTest, TheBatterSitsAloneInItsGridAndTheNormalCupcakeShowsItsFlavourInTheBowl) {
  MixLayer* layer = showMixLayer(CUPCAKE_NORMAL, "Strawberry");
  ASSERT_NE(layer->getBatterGrid(), nullptr);
  Node* batter = node(layer, "mixLayer");
  ASSERT_NE(batter, nullptr);
  EXPECT_EQ(batter->getParent(), layer->getBatterGrid());
  // The grid deforms whatever it holds, so a second child here would ripple along with the batter.
  EXPECT_EQ(layer->getBatterGrid()->getChildren().size(), 1u);
  EXPECT_EQ(layer->getBatterGrid()->getParent(), node(layer, "bowl"));
  EXPECT_EQ(batter->getPosition(), Vec2(0, 0));
  EXPECT_FALSE(layer->getBatterGrid()->isGridActive());

  Node* flavour = node(layer, "flavorInbowl");
  ASSERT_NE(flavour, nullptr);
  EXPECT_TRUE(flavour->isVisible());
  EXPECT_TRUE(endsWith(picture(flavour), "PNG/2/bowl_strawberry.png")) << picture(flavour);
}

TEST_F(MixLayerTest, TheRainbowCupcakeShowsNoFlavourAndMixesTheVanillaBatter) {
  // Strawberry is chosen on purpose: the vanilla pictures below then prove that the rainbow cake
  // ignores the stored flavour.
  MixLayer* layer = showMixLayer(CUPCAKE_RAINBOW, "Strawberry");
  EXPECT_FALSE(node(layer, "flavorInbowl")->isVisible());
  pressMixer(layer);
  std::vector<Sprite*> frames = batterFrames(layer);
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_TRUE(endsWith(picture(frames.back()), "PNG/3/bowl_vanilla_mix4.png")) << picture(frames.back());
}

TEST_F(MixLayerTest, TheButtonAnswersAfterThePromptAndOnlyOnce) {
  MixLayer* layer = showMixLayer(CUPCAKE_NORMAL, "Vanilla");
  auto* button = dynamic_cast<ui::Widget*>(node(layer, "btn"));
  ASSERT_NE(button, nullptr);
  // This early tap must leave no trace; a press remembered until the prompt would spoil the counts
  // further down.
  tap(button);
  EXPECT_EQ(mixerPlays(), 0u) << "the button waits for the prompt";
  EXPECT_FALSE(layer->getFinger()->isVisible());

  runSeconds(MixLayer::kPromptDelay);
  EXPECT_TRUE(button->isTouchEnabled());
  EXPECT_TRUE(layer->getFinger()->isVisible());
  EXPECT_GT(layer->getFinger()->getNumberOfRunningActions(), 0u) << "the finger bobs";
  // The hand points up at the switch from under it, so the switch stays in sight.
  const Rect hand = CocosHelper::worldBoundingBox(layer->getFinger());
  const Rect switchBox = CocosHelper::worldBoundingBox(button);
  // World y grows upwards, so the hand's top edge is its fingertip side. It may reach a quarter of
  // the switch's height plus 10 units into it: for a switch 80 high whose bottom is at 100, the
  // top must lie between 100 and 130.
  EXPECT_LE(hand.getMaxY(), switchBox.getMinY() + 0.25f * switchBox.size.height + 10) << "the hand covers the switch";
  EXPECT_GE(hand.getMaxY(), switchBox.getMinY()) << "the hand points at the switch";
  EXPECT_LT(hand.getMinX(), switchBox.getMidX());
  EXPECT_GT(hand.getMaxX(), switchBox.getMidX());

  tap(button);
  EXPECT_EQ(mixerPlays(), 1u);
  ASSERT_EQ(loops.size(), 1u) << "the mixer's whir loops";
  // The layer keeps the id as a signed int because -1 stands for no sound playing, hence the cast.
  EXPECT_EQ(layer->getMixerSoundId(), static_cast<int>(loops[0]));
  EXPECT_FALSE(layer->getFinger()->isVisible());
  EXPECT_FALSE(button->isTouchEnabled());
  EXPECT_EQ(played("sound/general/button_general.mp3"), 0u) << "the whir is the button's only sound";
  // Counted straight after the press, so that a second sequence would show up as extra sprites on
  // the batter.
  size_t framesGiven = batterFrames(layer).size();

  runSeconds(1.0f);
  tap(button);
  EXPECT_EQ(mixerPlays(), 1u) << "a second press does nothing";
  EXPECT_EQ(loops.size(), 1u);
  EXPECT_EQ(batterFrames(layer).size(), framesGiven) << "no second batter sequence";
}

// --- mixing -----------------------------------------------------------------------------------------

TEST_F(MixLayerTest, TheBeatersSpinThroughTheirThreePicturesWhileTheMixerRuns) {
  // Each picture is read before time moves on by one picture's length, so the first must be up as
  // soon as the button is pressed. Six readings go round the three pictures twice: step 4 expects
  // picture 4 % 3 = 1, the second.
  MixLayer* layer = showMixLayer(CUPCAKE_NORMAL, "Chocolate");
  pressMixer(layer);
  Node* mixer = node(layer, "mixer");
  std::vector<std::string> seen;
  for (int step = 0; step < 6; ++step) {
    seen.push_back(picture(mixer));
    runSeconds(MixLayer::kMixerFrameSeconds);
  }
  for (int step = 0; step < 6; ++step) {
    EXPECT_TRUE(endsWith(seen[step], MixLayer::kMixerFrames[step % 3])) << step << ": " << seen[step];
  }
}

// The batter takes five seconds whatever the number of its pictures: the last one starts to fade in at
// 5 s and is the batter's own picture once that fade is over.
class MixLayerBatterTiming : public MixLayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(MixLayerBatterTiming, TheBatterReachesItsLastPictureAfterFiveSeconds) {
  MixLayer* layer = showMixLayer(CUPCAKE_NORMAL, "Key-Lime");
  const int count = GetParam();
  std::vector<std::string> pictures;
  // The numbers are chosen so that each list ends with mix4: five pictures run from mix0 to mix4,
  // three from mix2 and two from mix3.
  for (int i = 0; i < count; ++i) pictures.push_back(formatString("PNG/3/bowl_key-lime_mix%d.png", 4 - count + 1 + i));
  // The list has to be replaced before the press, since the press is what turns it into sprites.
  layer->setBatterPictures(pictures);
  pressMixer(layer);
  ASSERT_EQ(batterFrames(layer).size(), static_cast<size_t>(count));

  runFrames(297);  // 4.95 s after the press
  std::vector<Sprite*> frames = batterFrames(layer);
  ASSERT_EQ(frames.size(), static_cast<size_t>(count));
  EXPECT_EQ(frames.back()->getOpacity(), 0) << "the last picture has not started";
  // The index is valid because the smallest count in use is 2, where this is the first picture.
  EXPECT_GT(frames[count - 2]->getOpacity(), 200) << "the one before it shows";
  EXPECT_EQ(stops.size(), 0u) << "the mixer still whirs";

  runFrames(6);  // 5.05 s
  // Fetched again rather than reused, because sprites may leave the batter as frames run and the
  // old pointers would then dangle.
  frames = batterFrames(layer);
  ASSERT_EQ(frames.size(), static_cast<size_t>(count));
  EXPECT_GT(frames.back()->getOpacity(), 0) << "the last picture fades in";

  runFrames(12);  // 5.25 s: the fade is over
  Node* batter = node(layer, "mixLayer");
  EXPECT_TRUE(batterFrames(layer).empty());
  EXPECT_TRUE(endsWith(picture(batter), pictures.back())) << picture(batter);
  EXPECT_EQ(batter->getOpacity(), 255);
}

// gtest allows only letters, digits and underscores in these names, so the count is joined
// straight to the word, as in "5Pictures".
INSTANTIATE_TEST_SUITE_P(PictureCounts, MixLayerBatterTiming, ::testing::Values(5, 2, 3),
                         [](const auto& testCase) { return std::to_string(testCase.param) + "Pictures"; });

TEST_F(MixLayerTest, TheRippleDeformsTheBatterAndNothingElse) {
  MixLayer* layer = showMixLayer(CUPCAKE_NORMAL, "Red-Velvet");
  pressMixer(layer);
  runSeconds(0.5f);  // before the first batter picture, while the waves are well under way
  NodeGrid* grid = layer->getBatterGrid();
  ASSERT_TRUE(grid->isGridActive());
  Image rippled = drawScreen();
  // Stopping the grid's actions ends the ripple at once. No frame runs between the two drawings,
  // so the people, the beaters and everything else stand exactly where they stood, and any
  // difference comes from the grid alone.
  grid->stopAllActions();
  ASSERT_FALSE(grid->isGridActive());
  Image flat = drawScreen();

  // The batter's area on screen, widened by the ripple's amplitude.
  Rect batter = CocosHelper::getNodeRectInWorld(node(layer, "mixLayer"));
  const float margin = MixLayer::kRippleAmplitude + 2;
  int inside = 0, outside = 0;
  for (int row = 0; row < flat.getHeight(); ++row) {
    for (int column = 0; column < flat.getWidth(); ++column) {
      Color4B a = flat.pixelAt(column, row), b = rippled.pixelAt(column, row);
      // The four channel differences are added up and small sums ignored, so rounding in the
      // drawing is not taken for movement: 3 in each channel gives 12 and does not count, 13 does.
      bool differs = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a) > 12;
      if (!differs) continue;
      // Rows count down from the top while world y counts up from the bottom, and the half takes
      // the pixel's centre. In a picture 960 high, row 0 lies at y = 959.5.
      float x = column + 0.5f, y = flat.getHeight() - row - 0.5f;
      bool near = x > batter.origin.x - margin && x < batter.origin.x + batter.size.width + margin &&
                  y > batter.origin.y - margin && y < batter.origin.y + batter.size.height + margin;
      (near ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 300) << "the batter wobbles";
  EXPECT_EQ(outside, 0) << "the bowl, the mixer and the room stay still";
}

TEST_F(MixLayerTest, ABatterWithoutTwoPicturesSaysSoAndTheMixerStillStopsAfterFiveSeconds) {
  MixLayer* layer = showMixLayer(CUPCAKE_NORMAL, "Vanilla");
  // The second file does not exist, and only pictures that can be loaded count, so the message
  // speaks of 1 although two were given.
  layer->setBatterPictures({"PNG/3/bowl_vanilla_mix4.png", "PNG/3/no_such_batter.png"});
  std::vector<std::string> lines;
  // The sink holds a reference to the local list, so the previous sink must be back before the
  // list goes out of scope. Each line is copied, as a string_view does not own its text.
  LogSink previous = setLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
  pressMixer(layer);
  setLogSink(previous);
  EXPECT_TRUE(batterFrames(layer).empty());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "MixLayer: the batter needs at least two pictures, has 1"), lines.end());
  // Checked 0.05 s before and 0.05 s after the end of mixing. With no sequence to wait for, the
  // stop must come from the time itself and not from a last fade.
  runSeconds(MixLayer::kMixSeconds - 0.05f);
  EXPECT_TRUE(stops.empty());
  runSeconds(0.1f);
  EXPECT_EQ(stops, std::vector<unsigned>{loops.at(0)}) << "the whir still ends";
  runSeconds(MixLayer::kForwardSeconds + MixLayer::kCheerSeconds);
  EXPECT_EQ(SceneFlow::currentScreen(), "ChooseCup");
}

// --- completion -------------------------------------------------------------------------------------

TEST_F(MixLayerTest, AScreenPushedOverTheMixerQuietsItsWhirUntilItIsPopped) {
  MixLayer* layer = showMixLayer(CUPCAKE_NORMAL, "Cinnamon");
  pressMixer(layer);
  ASSERT_EQ(loops.size(), 1u);
  // Reads loops[0] afresh at each call, which is valid only after the size check above.
  auto state = [&] { return AudioEngine::getInstance().getEffectState(loops[0]); };
  ASSERT_EQ(state(), AudioEngine::EffectState::playing);
  runSeconds(1);

  SceneFlow::pushNow("CamerLayer");  // the chef's face was tapped
  runFrames(1);
  EXPECT_EQ(state(), AudioEngine::EffectState::paused) << "a step under the camera screen is quiet";
  // As long as a whole mix: had the mixer's clock gone on under the pushed screen, the stop would
  // have come by now.
  runSeconds(MixLayer::kMixSeconds);
  EXPECT_TRUE(stops.empty()) << "the batter waits, and so does the whir";

  SceneFlow::pop();
  runFrames(1);
  EXPECT_EQ(state(), AudioEngine::EffectState::playing) << "and carries on when the camera screen closes";
  // One of the five seconds passed before the push, so 4 s remain, and the extra 0.25 s covers the
  // last picture's fade.
  runSeconds(MixLayer::kMixSeconds - 1 + 0.25f);
  EXPECT_EQ(stops, std::vector<unsigned>{loops[0]}) << "the whir ends with the batter, as ever";
}

TEST_F(MixLayerTest, TheDoneBatterStopsTheMixerAndTheBowlComesForwardToACheer) {
  MixLayer* layer = showMixLayer(CUPCAKE_NORMAL, "Cinnamon");
  Node* bowl = node(layer, "bowl");
  Node* bowlUp = node(layer, "bowlUp");
  // Taken before the press because the rim later changes parent; world space is the only measure
  // that stays comparable across that change.
  Vec2 rimOnScreen = bowlUp->convertToWorldSpaceAR({0, 0});
  pressMixer(layer);
  ASSERT_EQ(loops.size(), 1u);
  runSeconds(MixLayer::kMixSeconds + 0.25f);

  EXPECT_EQ(stops, std::vector<unsigned>{loops[0]}) << "the whir stops with the batter";
  EXPECT_EQ(layer->getMixerSoundId(), -1);
  EXPECT_FALSE(layer->getBatterGrid()->isGridActive()) << "the ripple stops";
  EXPECT_EQ(node(layer, "mixer")->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(bowlUp->getParent(), bowl) << "the front rim goes with the bowl";
  EXPECT_EQ(bowl->getLocalZOrder(), 1);
  // The few units of tolerance leave room for the bowl having already set off, since the check
  // falls slightly after the fade's end.
  EXPECT_NEAR(bowlUp->convertToWorldSpaceAR({0, 0}).x, rimOnScreen.x, 4.0f) << "without a jump";

  runSeconds(MixLayer::kForwardSeconds);
  // A lookup by name that finds nothing shows that the mixer was removed, not just moved out of
  // sight or hidden.
  EXPECT_EQ(node(layer, "blender"), nullptr) << "the mixer has left";
  EXPECT_EQ(node(layer, "blenderUp"), nullptr);
  EXPECT_NEAR(bowl->getPositionX(), MixLayer::kForwardX, 0.01);
  EXPECT_NEAR(bowl->getPositionY(), MixLayer::kForwardY, 0.01);
  EXPECT_NEAR(bowl->getScale(), MixLayer::kForwardScale, 1e-4);
  bool cheering = false;
  for (Node* child : layer->getChildren()) cheering |= dynamic_cast<particleLayer*>(child) != nullptr;
  EXPECT_TRUE(cheering);
  ASSERT_NE(layer->getCustomers(), nullptr);
  EXPECT_NE(layer->getCustomers()->getOtherModel(), nullptr) << "a customer comes to cheer";
  EXPECT_EQ(SceneFlow::currentScreen(), "MixLayer");
}

// One cake type and the screen expected after mixing it; the screen's name also names the test
// case, so it must differ between cases.
struct NextScreen {
  CupCakeType type;
  const char* next;
};

class MixLayerNextScreen : public MixLayerTest, public ::testing::WithParamInterface<NextScreen> {};

TEST_P(MixLayerNextScreen, TwoAndAHalfSecondsAfterTheCheerTheGameMovesOnByCakeType) {
  MixLayer* layer = showMixLayer(GetParam().type, "Chocolate-Chip");
  pressMixer(layer);
  // The wait adds up the mix, the last picture's 0.2 s fade, the bowl's move and the cheer, less
  // 0.1 s. The 0.2 s run afterwards then ends 0.1 s past the deadline, so a change of screen that
  // comes too early or too late by more than that fails.
  runSeconds(MixLayer::kMixSeconds + 0.2f + MixLayer::kForwardSeconds + MixLayer::kCheerSeconds - 0.1f);
  EXPECT_EQ(SceneFlow::currentScreen(), "MixLayer");
  runSeconds(0.2f);
  EXPECT_EQ(SceneFlow::currentScreen(), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(CakeTypes, MixLayerNextScreen,
                         ::testing::Values(NextScreen{CUPCAKE_NORMAL, "ChooseCup"},
                                           NextScreen{CUPCAKE_RAINBOW, "ChooseRainbowFlavors"}),
                         [](const auto& testCase) { return std::string(testCase.param.next); });

}  // namespace
}  // namespace frosting::test
