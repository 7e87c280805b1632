/*
 * Plays the home screen with taps, back-key presses and stepped time, and judges it by its nodes,
 * the sounds played and the calls noted by the recording host. The start-over test reaches the
 * screen through SceneFlow and its fade; the others put a recording subclass straight into the
 * first scene, so their clock starts at once. The waits within a test add up, and many checks come
 * just before and just after a moment when something is due. The last tests send the app to the
 * background and back through AppDelegate, always in that order.
 */
#include <gtest/gtest.h>

#include "engine/director/Transition.h"
#include "engine/host/ScreenNames.h"
#include "engine/ui/Widget.h"
#include "game/app/AppDelegate.h"
#include "game/framework/LQ_adLoadingLayer.h"
#include "game/framework/StartOver.h"
#include "game/framework/StudioLayer.h"
#include "game/screens/HomeLayer.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

// The home screen, noting every decoration that reached its button handler.
class RecordingHome : public HomeLayer {
 public:
  // The name is noted before the real handler runs. The screen's own demonstrations come through
  // here as well as taps, which lets the idle test count them.
  void touchEnd(ui::Widget* widget) override {
    reached.push_back(widget->getName());
    HomeLayer::touchEnd(widget);
  }
  std::vector<std::string> reached;
};

class HomeLayerTest : public HomeFlowTest {
 protected:
  // The home screen as the first scene: it has arrived at once.
  RecordingHome* showHome() {
    ScreenNames::registerClass<RecordingHome>("HomeLayer");
    auto* home = createAutoreleased<RecordingHome>();
    Scene* scene = Scene::create();
    scene->addChild(home);
    Director::getInstance()->runWithScene(scene);
    runFrames(1);
    return home;
  }
  Node* node(HomeLayer* home, const std::string& name) { return home->getStudioLayer()->getNodeByName(name); }
  size_t risingBalloons(HomeLayer* home) {
    size_t count = 0;
    // The comparison adds 1 or 0. Rising balloons are told from the other children by their z
    // order alone.
    for (Node* child : home->getChildren()) count += child->getLocalZOrder() == HomeLayer::kRisingBalloonZOrder;
    return count;
  }
  // A spot of the floor where nothing answers a tap.
  void tapNothing() { tapAt({320, 40}); }
};

TEST_F(HomeLayerTest, TheChefAndTitleComeInThenPlayGrowsAndLeadsOn) {
  RecordingHome* home = showHome();
  EXPECT_EQ(calls("screen food0.0_cupcake_home"), 1u);
  EXPECT_EQ(calls("showAd 2720"), 1u) << "the banner";
  // Comparing the whole list also shows that no other track was started before this one.
  EXPECT_EQ(music, (std::vector<std::string>{HomeLayer::kMusic}));
  EXPECT_EQ(played(HomeLayer::kVoice), 1u);
  Node* play = node(home, "btn_play");
  EXPECT_TRUE(node(home, "girl")->isVisible());
  EXPECT_FALSE(node(home, "logo")->isVisible()) << "the title waits for the chef";
  runSeconds(1.2f + 1.0f);
  EXPECT_TRUE(node(home, "logo")->isVisible());
  EXPECT_NEAR(node(home, "logo")->getScaleX(), 1.0f, 1e-3);
  runSeconds(0.55f);
  EXPECT_NEAR(play->getScaleX(), 1.0f, 1e-3);
  EXPECT_GT(play->getNumberOfRunningActions(), 0u) << "it rocks";

  tap(play);
  EXPECT_FALSE(play->isVisible());
  EXPECT_FALSE(node(home, "ding")->isVisible());
  // The way on has two stages: one second after the tap the door is gone but home is still the
  // current screen, and by 1.55 s the next screen has taken over.
  runSeconds(1.0f);
  EXPECT_FALSE(node(home, "door")->isVisible()) << "the door has opened and gone";
  EXPECT_EQ(SceneFlow::currentScreen(), "HomeLayer");
  runSeconds(0.55f);
  EXPECT_EQ(SceneFlow::currentScreen(), "ChoosePeople");
}

TEST_F(HomeLayerTest, ATappedBalloonIgnoresTapsUntilItHasComeBack) {
  RecordingHome* home = showHome();
  runSeconds(3.0f);
  auto* balloon = dynamic_cast<ui::Widget*>(node(home, "balloon"));
  ASSERT_NE(balloon, nullptr);
  // Read before the tap, since the balloon is later compared with this spot both on its way back
  // and on landing.
  Vec2 place = balloon->getPosition();
  tap(balloon);
  EXPECT_EQ(balloon->getOpacity(), 0);
  EXPECT_EQ(risingBalloons(home), 3u);
  runSeconds(2.0f);
  tap(balloon);  // invisible and not touchable: nothing
  // An idle demonstration cannot disturb this count, because it notes the name of the lollipop or
  // the butterfly, not the balloon.
  EXPECT_EQ(std::count(home->reached.begin(), home->reached.end(), "balloon"), 1);
  EXPECT_EQ(risingBalloons(home), 3u) << "no second flight";
  runSeconds(2.1f);
  EXPECT_EQ(risingBalloons(home), 0u) << "the small balloons rose away in 4 s";
  // By now 6.1 s have passed since the first tap: the balloon is visible again but still far below
  // its place. At 8.1 s it is home, and only then does it take touches.
  runSeconds(2.0f);
  EXPECT_EQ(balloon->getOpacity(), 255);
  EXPECT_LT(balloon->getPositionY(), place.y - 500) << "it comes back from below";
  EXPECT_FALSE(balloon->isTouchEnabled());
  runSeconds(2.0f);
  EXPECT_EQ(balloon->getPosition(), place);
  EXPECT_TRUE(balloon->isTouchEnabled());
  tap(balloon);
  EXPECT_EQ(balloon->getOpacity(), 0) << "and can be released again";
}

TEST_F(HomeLayerTest, WithoutATouchTheScreenShowsOffEveryFiveSecondsAndATouchRestartsTheWait) {
  RecordingHome* home = showHome();
  // No decoration is tapped in this test, so each noted name is a demonstration by the screen
  // itself.
  auto demonstrations = [home] { return home->reached.size(); };
  runSeconds(4.9f);
  EXPECT_EQ(demonstrations(), 0u);
  runSeconds(0.2f);
  ASSERT_EQ(demonstrations(), 1u) << "5 s after the screen arrived";
  EXPECT_TRUE(home->reached[0] == "rote" || home->reached[0] == "showButterfly") << home->reached[0];
  runSeconds(4.8f);
  EXPECT_EQ(demonstrations(), 1u);
  runSeconds(0.2f);
  EXPECT_EQ(demonstrations(), 2u) << "and again 5 s later";
  runSeconds(2.0f);
  // The touch comes at about 12.1 s. An unbroken wait would show off again at 15 s; a restarted
  // one does so at about 17.1 s, between the checks at 16.9 s and 17.2 s.
  tapNothing();
  runSeconds(4.8f);
  EXPECT_EQ(demonstrations(), 2u) << "the touch started the wait again";
  runSeconds(0.3f);
  EXPECT_EQ(demonstrations(), 3u);
}

TEST_F(HomeLayerTest, TheDecorationsAnswerTaps) {
  RecordingHome* home = showHome();
  runSeconds(3.0f);
  Node* rote = node(home, "rote");
  tap(rote);
  runSeconds(0.3f);
  EXPECT_NE(rote->getRotation(), 0.0f) << "the lollipop wiggles";

  Node* perch = node(home, "butterfly");
  // A released butterfly becomes a sibling of its perch, so the parent's children are counted
  // before the tap.
  size_t before = perch->getParent()->getChildrenCount();
  tap(node(home, "showButterfly"));
  EXPECT_EQ(perch->getParent()->getChildrenCount(), before + 1) << "a butterfly takes off";
  // The newcomer is taken from the end of the child list, so this has to be read before anything
  // else is added there.
  auto* flying = dynamic_cast<Sprite*>(perch->getParent()->getChildren().back());
  ASSERT_NE(flying, nullptr);
  SpriteFrame* first = flying->getSpriteFrame();
  runSeconds(0.2f);
  EXPECT_NE(flying->getSpriteFrame(), first) << "it flaps";
  runSeconds(30.0f);
  EXPECT_EQ(perch->getParent()->getChildrenCount(), before) << "and is gone at the end of its flight";

  tap(node(home, "btn_privacy"));
  tap(node(home, "btn_rate"));
  EXPECT_EQ(calls("privacy"), 1u);
  EXPECT_EQ(calls("rateUs"), 1u);
  // The btn_rate button opened the rating page directly, while this one asks first. The host's
  // count therefore stays at 1 until yes is tapped.
  tap(node(home, "btn_rateUs"));
  MyDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  runSeconds(0.5f);
  tap(dialog->getNodeByName(MyDialog::yesName));
  runSeconds(0.5f);
  EXPECT_EQ(calls("rateUs"), 2u) << "yes in the rate-us dialog opens the rating page";
}

TEST_F(HomeLayerTest, YesInTheExitDialogEndsTheAppHalfASecondLater) {
  showHome();
  pressBack();
  MyDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getMessage(), HomeLayer::kExitMessage);
  runSeconds(0.5f);
  tap(dialog->getNodeByName(MyDialog::yesName));
  runSeconds(0.2f);  // the dialog closes
  // The session is closed well before the app ends. Touches are locked in between, so no further
  // tap can act on a screen that is about to go.
  EXPECT_EQ(calls("endSession"), 1u);
  EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isTouchLocked()) << "touches are off";
  EXPECT_FALSE(Director::getInstance()->isEnded());
  runSeconds(0.5f);
  EXPECT_TRUE(Director::getInstance()->isEnded());
}

TEST_F(HomeLayerTest, StartingOverShowsTheAdLoadingLayerOnceHomeHasFadedInAndItTakesTheBackKey) {
  // Installs the back-key handling that the step screen uses; the fixture's teardown clears it
  // again for the next test.
  StartOver::install();
  SceneFlow::runFirst("SelectPage");
  runFrames(1);
  pressBack();
  ASSERT_NE(openDialog(), nullptr);
  runSeconds(0.5f);
  tap(openDialog()->getNodeByName(MyDialog::yesName));
  runSeconds(0.3f);
  // The current screen is already the one being faded to, so this holds long before the fade is
  // over. The layer is absent 1.5 s after yes and present at 1.9 s.
  EXPECT_EQ(SceneFlow::currentScreen(), "HomeLayer");
  runSeconds(1.2f);
  EXPECT_EQ(AdLoadingLayerBase::s_currentInstance, nullptr) << "not before the fade has finished";
  runSeconds(0.4f);
  AdLoadingLayerBase* layer = AdLoadingLayerBase::s_currentInstance;
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getParent(), screen<HomeLayer>()) << "on the home screen itself";
  EXPECT_EQ(calls("showAd 2722"), 1u);

  pressBack();
  runSeconds(0.5f);
  EXPECT_EQ(openDialog(), nullptr) << "back does nothing while the layer is up";
  // The layer reads the clock that the fixture supplies, so frames alone do not end it. It goes
  // once the time moves from 1000 to 1001.
  wallSeconds += 1;
  runFrames(2);
  EXPECT_EQ(AdLoadingLayerBase::s_currentInstance, nullptr) << "gone when the second changed";
  pressBack();
  EXPECT_NE(openDialog(), nullptr) << "and then back asks to leave the game";
}

TEST_F(HomeLayerTest, ComingBackWhileAFullScreenAdShowsPutsUpNoLayerButResumesTheMusic) {
  showHome();
  AppDelegate app;
  host.adEvent(AdType::interstitial, AdEvent::expanded);
  app.applicationDidEnterBackground();
  app.applicationWillEnterForeground();
  // The layer would come a frame after the return, as the second half shows, so checking without
  // running frames would prove nothing.
  runFrames(3);
  EXPECT_EQ(AdLoadingLayerBase::s_currentInstance, nullptr);
  EXPECT_EQ(musicResumes, 1);

  host.adEvent(AdType::interstitial, AdEvent::collapsed);
  app.applicationDidEnterBackground();
  app.applicationWillEnterForeground();
  EXPECT_EQ(AdLoadingLayerBase::s_currentInstance, nullptr) << "the layer comes with the next frame";
  runFrames(1);
  ASSERT_NE(AdLoadingLayerBase::s_currentInstance, nullptr);
  // After a return from the background the layer hangs on the running scene, not on the home
  // screen as it does after starting over.
  EXPECT_EQ(AdLoadingLayerBase::s_currentInstance->getParent(), Director::getInstance()->getRunningScene());
  EXPECT_EQ(AdLoadingLayerBase::s_currentInstance->getLocalZOrder(), AdLoadingLayerBase::kZOrder);
  EXPECT_EQ(musicResumes, 2);
}

// With the frame loop stopped, nothing would end a loop that kept sounding while the app is away.
TEST_F(HomeLayerTest, GoingAwayHoldsTheSoundingLoopsAndComingBackLetsOnlyThoseGo) {
  showHome();
  using State = whisk::AudioEngine::EffectState;
  whisk::AudioEngine& audio = whisk::AudioEngine::getInstance();
  SoundPlayer* player = SoundPlayer::getInstance();
  const unsigned whirr = player->playEffectLoop("sound/scene/mixer.mp3");
  const unsigned stir = player->playEffectLoop("sound/scene/stir.mp3");
  // One loop is paused by the game and the other left sounding, so the return can show that the
  // app resumes just what it paused itself.
  player->pauseMusic(int(stir));  // the game's own pause, as a step does under the camera screen
  ASSERT_EQ(audio.getEffectState(whirr), State::playing);

  AppDelegate app;
  app.applicationDidEnterBackground();
  EXPECT_EQ(audio.getEffectState(whirr), State::paused);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  app.applicationWillEnterForeground();
  EXPECT_EQ(audio.getEffectState(whirr), State::playing);
  EXPECT_EQ(audio.getEffectState(stir), State::paused) << "the game's own pause is kept";
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  // The loops have no end of their own, so they are stopped here rather than left to the next
  // test.
  player->stopEffectLoop(int(whirr));
  player->stopEffectLoop(int(stir));
}

}  // namespace
}  // namespace frosting::test
