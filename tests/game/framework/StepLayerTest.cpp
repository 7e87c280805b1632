/*
 * Drives a small step screen, built from a scene description written to a scratch directory, with
 * taps, back-key presses and simulated time, and checks how the screen, its loaded layer and its
 * dialogs answer. A test shows the screen as the first scene or slides it in over a blank one,
 * then acts, runs frames and reads what arrived. Clicks end up in the screen's own list, while
 * sounds are read from what the base fixture collected. The button registry and the back-key
 * handler are static, so they outlive a screen and have to be reset between tests.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/director/Transition.h"
#include "engine/resources/Image.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "game/framework/BaseStepLayer.h"
#include "game/framework/MyDialog.h"
#include "game/framework/StudioLayer.h"
#include "tests/engine/resources/TestSupport.h"
#include "tests/game/support/ScreenTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

// A small step screen: a background, the next and home buttons, a check box, a button with a sound of
// its own, and the hint finger.
const char* const kFixtureScene = R"({
  "format": "whisk-scene", "version": 1, "designSize": [640, 960],
  "root": {"name": "root", "size": [640, 960], "children": [
    {"kind": "sprite", "name": "bg", "position": [320, 480], "picture": {"file": "fixture/bg.png"}, "z": -1},
    {"kind": "button", "name": "btn_next", "position": [540, 100], "normal": {"file": "ui/btn_next.png"},
     "pressed": {"file": "ui/btn_next_p.png"}},
    {"kind": "button", "name": "btn_home", "position": [80, 880], "normal": {"file": "ui/btn_home.png"}},
    {"kind": "button", "name": "btn_bell", "position": [320, 480], "normal": {"file": "ui/btn_ok.png"},
     "children": [{"name": "Audio", "audio": {"file": "sound/general/stamp.mp3"}}]},
    {"kind": "checkBox", "name": "check", "position": [320, 200], "normal": {"file": "ui/btn_no.png"},
     "cross": {"file": "ui/btn_yes.png"}},
    {"kind": "sprite", "name": "finger", "position": [320, 600], "picture": {"file": "hand.png"}, "visible": false}
  ]}
})";

// The layer is loaded inside init, so the scene file and the search paths have to be in place
// before create is called. A failed load makes init return false.
class FixtureScreen : public BaseStepLayer {
 public:
  static FixtureScreen* create() { return whisk::createAutoreleased<FixtureScreen>(); }
  bool init() override {
    if (!BaseStepLayer::init()) return false;
    return loadStudioLayer("fixture/screen.csb");
  }
  // Notes only the name, in order of arrival, so a test can compare the whole list and catch a
  // missing, extra or repeated click.
  void touchEnd(ui::Widget* widget) override { reached.push_back(widget->getName()); }
  std::vector<std::string> reached;
};

class StepLayerTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    whisk::testing::putFile(scratch / "fixture/screen.csb", kFixtureScene);
    Image(64, 64, std::vector<uint8_t>(64 * 64 * 4, 200)).saveToPNG(scratch / "fixture/bg.png", true);
    // The scratch directory comes second, so the fixture's own files are found there while the
    // shared button pictures can come from scenefiles/.
    FileUtils::getInstance().setSearchPaths({"scenefiles/", scratch.path()});
    // The registry is static: a handler left by another test could refer to locals that are gone,
    // so it is emptied both before and after each test.
    BaseStepLayer::clickBtns().clear();
  }
  void TearDown() override {
    BaseStepLayer::clickBtns().clear();
    ScreenTest::TearDown();
  }

  // Runs the fixture screen as the first scene, or slides it in over a blank one.
  FixtureScreen* showScreen(bool slideIn) {
    // The slide needs a running scene to replace, so a blank one goes first and gets one frame to
    // take over.
    if (slideIn) {
      Director::getInstance()->runWithScene(Scene::create());
      runFrames(1);
    }
    auto* screen = FixtureScreen::create();
    Scene* scene = Scene::create();
    scene->addChild(screen);
    if (slideIn) {
      Director::getInstance()->replaceScene(TransitionSlideInR::create(0.8f, scene));
    } else {
      Director::getInstance()->runWithScene(scene);
    }
    runFrames(1);
    return screen;
  }
  Node* node(FixtureScreen* screen, const std::string& name) { return screen->getStudioLayer()->getNodeByName(name); }

  whisk::testing::ScratchDirectory scratch;
};

TEST_F(StepLayerTest, ButtonsDoNothingUntilTheScreenHasArrived) {
  FixtureScreen* screen = showScreen(true);
  StudioLayer* studio = screen->getStudioLayer();
  EXPECT_TRUE(studio->getIsChange());
  // Straight to the handler, as a touch that slipped through would arrive.
  studio->touchBtn(node(screen, "btn_bell"), TouchPhase::began);
  studio->touchBtn(node(screen, "btn_bell"), TouchPhase::ended);
  EXPECT_TRUE(screen->reached.empty());
  EXPECT_TRUE(effects.empty());
  EXPECT_EQ(node(screen, "btn_bell")->getNumberOfRunningActions(), 0u) << "no squash either";

  // The slide lasts 0.8 s and showScreen has already run one frame of it, so it is over after
  // this.
  runSeconds(0.8f);
  EXPECT_FALSE(studio->getIsChange());
  tap(node(screen, "btn_bell"));
  EXPECT_EQ(screen->reached, (std::vector<std::string>{"btn_bell"}));
  EXPECT_EQ(effects, (std::vector<std::string>{"sound/general/stamp.mp3"})) << "its own sound, not the general one";
}

TEST_F(StepLayerTest, PressesSquashButtonsAndCheckBoxesButOnlyButtonsClick) {
  FixtureScreen* screen = showScreen(false);
  Node* check = node(screen, "check");
  auto& touches = Director::getInstance()->getTouchInput();
  Vec2 at = check->convertToWorldSpaceAR({0, 0});
  // Press and release are sent apart, with a frame after each, because the squash has to be looked
  // at while the finger is still down.
  touches.began(1, at);
  runFrames(1);
  EXPECT_NE(check->getActionByTag(521), nullptr) << "the squash runs on the pressed check box";
  touches.ended(1, at);
  runFrames(1);
  EXPECT_EQ(screen->reached, (std::vector<std::string>{"check"})) << "the click call-back still comes";
  EXPECT_TRUE(effects.empty()) << "a check box makes no click sound";

  tap(node(screen, "btn_next"));
  EXPECT_EQ(played(StudioLayer::generalBtnSound), 1u);
  runSeconds(1.0f);
  EXPECT_NEAR(node(screen, "check")->getScaleY(), 1.0f, 1e-4) << "the squash ends at rest";
}

TEST_F(StepLayerTest, ARegisteredButtonRunsItsHandlerAndStillReachesTheScreen) {
  std::vector<std::string> order;
  // Registered before the screen exists, which works because the registry belongs to the class and
  // not to one screen.
  BaseStepLayer::insertBtnClick("btn_home", [&](ui::Widget*) { order.push_back("registry"); });
  BaseStepLayer::insertBtnClick("btn_next", nullptr);  // an empty handler is never stored
  FixtureScreen* screen = showScreen(false);
  tap(node(screen, "btn_home"));
  tap(node(screen, "btn_next"));
  EXPECT_EQ(order, (std::vector<std::string>{"registry"}));
  EXPECT_EQ(screen->reached, (std::vector<std::string>{"btn_home", "btn_next"}));
  EXPECT_EQ(BaseStepLayer::clickBtns().count("btn_next"), 0u);
}

TEST_F(StepLayerTest, NextPulsesForeverAndTheFingerStopsOnRequest) {
  FixtureScreen* screen = showScreen(false);
  Node* next = node(screen, "btn_next");
  // One round is 2 s of waiting, 0.65 s of growing and 0.5 s of shrinking, 3.15 s in all. The
  // checks fall at about 2.65 s, 3.15 s and 5.8 s, the last being the peak of the second round.
  runSeconds(2.0f + 0.65f);
  EXPECT_NEAR(next->getScaleX(), 1.1f, 1e-3) << "grown after the 2 s wait and 0.65 s";
  runSeconds(0.5f);
  EXPECT_NEAR(next->getScaleX(), 1.0f, 1e-3);
  runSeconds(2.65f);
  EXPECT_NEAR(next->getScaleX(), 1.1f, 1e-3) << "and again";

  Node* finger = screen->getFinger();
  finger->setVisible(true);
  finger->setRotation(30);
  // An endless action never finishes by itself, so a count of zero afterwards proves that
  // stopPrompt stopped it.
  finger->runAction(RepeatForever::create(RotateBy::create(1, 10)));
  screen->stopPrompt();
  EXPECT_FALSE(finger->isVisible());
  EXPECT_EQ(finger->getRotation(), 0.0f);
  EXPECT_EQ(finger->getNumberOfRunningActions(), 0u);
}

TEST_F(StepLayerTest, ABigScreenGetsTheSharpBackgroundWhenOneExists) {
  // Twice the 64 pixels of bg.png each way, so it has to be drawn at 0.5 to cover the same area,
  // with its centre at (32, 32), the middle of the background.
  Image(128, 128, std::vector<uint8_t>(128 * 128 * 4, 255)).saveToPNG(scratch / "fixture/bg_h.png", true);
  setFrame(1536, 2048);
  FixtureScreen* screen = showScreen(false);
  Node* bg = node(screen, "bg");
  ASSERT_EQ(bg->getChildrenCount(), 1u);
  EXPECT_EQ(bg->getChildren()[0]->getScaleX(), 0.5f);
  EXPECT_EQ(bg->getChildren()[0]->getPosition(), (Vec2{32, 32}));
}

TEST_F(StepLayerTest, AnOrdinaryScreenKeepsItsBackgroundAsItIs) {
  // The sharp picture exists here too, so the frame size alone decides that it is not used.
  Image(128, 128, std::vector<uint8_t>(128 * 128 * 4, 255)).saveToPNG(scratch / "fixture/bg_h.png", true);
  FixtureScreen* screen = showScreen(false);  // 640 × 960
  EXPECT_EQ(node(screen, "bg")->getChildrenCount(), 0u);
}

TEST_F(StepLayerTest, TheBackKeyClosesADialogOnlyOnceItHasOpened) {
  FixtureScreen* screen = showScreen(false);
  // Starts at a value that no answer in these tests gives, so an answer that never came cannot
  // pass for a real one.
  int result = -2;
  int results = 0;
  auto* dialog = MyDialog::create("Do you want to start over with a new game?", MyDialog::twoBtnPath);
  ASSERT_NE(dialog, nullptr);
  dialog->resultCallback = [&](MyDialog*, int index) {
    result = index;
    ++results;
  };
  Director::getInstance()->getRunningScene()->addChild(dialog);
  runFrames(1);
  EXPECT_EQ(played("sound/general/pop_up_open.mp3"), 1u);
  pressBack();  // while "in" plays: consumed and ignored
  EXPECT_TRUE(dialog->getParent() != nullptr);
  runSeconds(0.5f);
  pressBack();
  pressBack();  // while "out" plays: ignored as well
  runSeconds(0.5f);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(results, 1);
  EXPECT_TRUE(screen->reached.empty()) << "the screen below never saw the back key";
}

TEST_F(StepLayerTest, ADialogAnswersWithTheButtonThePlayerPressed) {
  showScreen(false);
  int result = -2;
  // The reference keeps the dialog alive after it has closed, so getIndex can still be called at
  // the end.
  RefPtr<MyDialog> dialog(MyDialog::create("Are you sure you want to exit this game?", MyDialog::twoBtnPath));
  dialog->resultCallback = [&](MyDialog*, int index) { result = index; };
  Director::getInstance()->getRunningScene()->addChild(dialog.get());
  runSeconds(0.5f);
  tap(dialog->getNodeByName(MyDialog::yesName));
  runSeconds(0.5f);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(dialog->getIndex(), 0);
}

TEST_F(StepLayerTest, AScreenLeftMidLockGivesTouchBack) {
  FixtureScreen* screen = showScreen(false);
  runSeconds(0.8f);
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  screen->lockInput("pour");
  screen->lockInput("pour");  // one lock per reason
  screen->lockInput("hat");
  EXPECT_EQ(dispatcher->getInputLockCount(), 2u);
  tap(node(screen, "btn_bell"));
  EXPECT_TRUE(screen->reached.empty()) << "touch is off while the screen holds a lock";

  // Locking twice for the same reason counted once, so a single unlock is enough to drop it.
  screen->unlockInput("pour");
  EXPECT_TRUE(dispatcher->isTouchLocked()) << "the hat still holds";
  EXPECT_FALSE(screen->holdsInputLock("pour"));

  // Left in the middle of the hat's flight: the next screen must not be deaf.
  Director::getInstance()->replaceScene(TransitionSlideInR::create(0.8f, Scene::create()));
  runFrames(1);
  EXPECT_EQ(dispatcher->getInputLockReasons(), "transition") << "the screen's lock went with its exit transition's start";
  runSeconds(1.0f);
  EXPECT_FALSE(dispatcher->isTouchLocked());
}

TEST_F(StepLayerTest, TheBackKeyWaitsForTheScreensLocksAndIsNotHeardOnTheWayOut) {
  int asked = 0;
  // The comma expression counts the call and returns true. The handler refers to the local
  // counter, so it must be cleared before the test ends.
  BaseStepLayer::keyBack = [&] { return ++asked, true; };
  FixtureScreen* screen = showScreen(false);
  screen->lockInput("pour");
  pressBack();
  EXPECT_EQ(asked, 0) << "a question opened mid-pour could not be answered";
  screen->unlockInput("pour");
  pressBack();
  EXPECT_EQ(asked, 1);

  Director::getInstance()->replaceScene(TransitionSlideInR::create(0.8f, Scene::create()));
  runFrames(1);
  pressBack();
  EXPECT_EQ(asked, 1) << "a screen sliding away hears no back key";
  BaseStepLayer::keyBack = nullptr;
}

}  // namespace
}  // namespace frosting::test
