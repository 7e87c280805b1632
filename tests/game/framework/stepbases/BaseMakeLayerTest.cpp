/*
 * Plays a making screen built on BaseMakeLayer from the bowl's arrival to the finished batter.
 * Containers dragged onto the bowl pour into it, the last pour moves the bowl to its mixing pose
 * and brings in the spoon, and enough stirring sends the spoon away again. The spoon waits on two
 * counts kept by the screen: createDraOperate raises the number of containers, and the
 * FallThingfallEnd event raises the number of pours. The fixture writes the scene, pictures and
 * particle file before it creates the screen, which loads them. Tests then drive it with simulated
 * touches and measured time, and announce the end of each pour themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/resources/Plist.h"
#include "game/framework/BaseMakeLayer.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/DragFall.h"
#include "game/framework/components/MoveHideShade.h"
#include "game/framework/components/TimerChangeComponent.h"
#include "tests/game/framework/stepbases/StepBaseTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

// A bowl with its front rim and pour target, three containers ("sugar" pours to the left, "flour" to the
// right, "butter" without a tilt), the batter, the spoon with its target, the prompts, two particle
// systems and two buttons. The timeline names the bowl's poses and the containers' pouring poses.
const char* const kMakeScene = R"({
  "format": "whisk-scene", "version": 1, "designSize": [640, 960],
  "root": {"name": "root", "size": [640, 960], "children": [
    {"kind": "sprite", "name": "bowl", "position": [320, 300], "picture": {"file": "fixture/bowl.png"}, "z": 1,
     "visible": false, "children": [
       {"kind": "sprite", "name": "noshade", "position": [100, 75], "picture": {"file": "fixture/bowl.png"}},
       {"name": "Audio", "audio": {"file": "sound/general/stamp.mp3"}}]},
    {"kind": "sprite", "name": "bowlUp", "position": [320, 240], "picture": {"file": "fixture/rim.png"}, "visible": false},
    {"name": "limit", "position": [220, 250], "size": [200, 150]},
    {"kind": "sprite", "name": "sugar", "position": [520, 760], "picture": {"file": "fixture/box.png"}},
    {"kind": "sprite", "name": "flour", "position": [320, 760], "picture": {"file": "fixture/box.png"}},
    {"kind": "sprite", "name": "butter", "position": [120, 760], "picture": {"file": "fixture/box.png"}},
    {"kind": "sprite", "name": "mixLayer", "position": [320, 320], "picture": {"file": "fixture/batter.png"}},
    {"kind": "sprite", "name": "spoon", "position": [560, 560], "picture": {"file": "fixture/spoon.png"},
     "visible": false, "children": [
       {"kind": "sprite", "name": "mixing", "position": [30, 100], "picture": {"file": "fixture/spoon.png"}, "visible": false},
       {"name": "Audio", "audio": {"file": "sound/general/decoration_tap.mp3", "loop": true}}]},
    {"name": "spoonLImit", "position": [120, 150], "size": [400, 350]},
    {"kind": "sprite", "name": "mixPrompt", "position": [320, 450], "picture": {"file": "fixture/dot.png"}, "visible": false},
    {"kind": "sprite", "name": "mixing0", "position": [320, 320], "picture": {"file": "fixture/batter.png"}, "visible": false},
    {"kind": "sprite", "name": "gravityPrompt", "position": [320, 620], "picture": {"file": "fixture/dot.png"}, "visible": false},
    {"kind": "sprite", "name": "down", "position": [320, 900], "picture": {"file": "fixture/dot.png"}},
    {"kind": "sprite", "name": "finger", "position": [400, 900], "picture": {"file": "hand.png"}},
    {"kind": "particle", "name": "steam", "position": [320, 400], "file": "fixture/burst.plist"},
    {"kind": "particle", "name": "mixEndPraticle", "position": [320, 400], "file": "fixture/burst.plist",
     "children": [{"name": "Audio", "audio": {"file": "sound/general/draw_success.mp3"}}]},
    {"kind": "button", "name": "btn_rote", "position": [80, 880], "normal": {"file": "ui/btn_ok.png"}},
    {"kind": "button", "name": "btn_plain", "position": [560, 880], "normal": {"file": "ui/btn_ok.png"}}
  ]},
  "timeline": {"frameRate": 60, "duration": 40,
    "animations": [{"name": "start", "start": 0, "end": 5}, {"name": "pouring", "start": 10, "end": 15},
                   {"name": "mixPos", "start": 20, "end": 25}, {"name": "addPos", "start": 30, "end": 35}],
    "tracks": [
      {"node": "bowl", "property": "position", "frames": [{"frame": 0, "value": [320, 300]},
        {"frame": 10, "value": [320, 330]}, {"frame": 20, "value": [320, 360]}, {"frame": 30, "value": [320, 280]}]},
      {"node": "bowlUp", "property": "position", "frames": [{"frame": 0, "value": [320, 240]},
        {"frame": 10, "value": [320, 270]}, {"frame": 20, "value": [320, 300]}, {"frame": 30, "value": [320, 220]}]},
      {"node": "sugar", "property": "position", "frames": [{"frame": 0, "value": [520, 760]}, {"frame": 10, "value": [380, 440]}]},
      {"node": "sugar", "property": "rotation", "frames": [{"frame": 0, "value": 0}, {"frame": 10, "value": -40}]},
      {"node": "flour", "property": "position", "frames": [{"frame": 0, "value": [320, 760]}, {"frame": 10, "value": [300, 440]}]},
      {"node": "flour", "property": "rotation", "frames": [{"frame": 0, "value": 0}, {"frame": 10, "value": 40}]},
      {"node": "butter", "property": "position", "frames": [{"frame": 0, "value": [120, 760]}, {"frame": 10, "value": [260, 440]}]}
    ]}
})";

// The screen as a subclass uses the base: its own batter pictures and stirring angle, and a record of the
// pours it hears.
class MakeScreen : public BaseMakeLayer {
 public:
  static MakeScreen* create() { return createAutoreleased<MakeScreen>(); }
  bool init() override {
    if (!BaseMakeLayer::init()) return false;
    studioLayer_ = StudioLayer::create("fixture/make.csb");
    addChild(studioLayer_);
    finger_ = studioLayer_->getNodeByName("finger");
    // Three pictures shown 1.5 s of stirring apart, so the batter is done after about 4.5 s.
    batterFrameFiles_ = {"fixture/batter1.png", "fixture/batter2.png", "fixture/batter3.png"};
    spoonStirAngle_ = 30;
    // The spoon's centre: a check point that does not swing round as the spoon tilts.
    spoonCheckPoint_ = {0.5f, 0.5f};
    return true;
  }
  // The base runs first, then the owner's name is recorded. The owner is used unchecked, so a
  // component made without a node must not get as far as starting a pour.
  void startFall(LQComponent* component, OperateListner* listener) override {
    BaseMakeLayer::startFall(component, listener);
    started.push_back(component->getOwner()->getName());
  }
  // Gives null once a node has left the scene, which is how the last stirring test sees that the
  // spoon is gone.
  Node* node(const std::string& name) const { return findNode(name); }
  // The container, made draggable as a screen makes it.
  DragFall* container(const std::string& name, bool needGravity) {
    // Each call also raises the screen's container count, so every container made here puts the
    // spoon off until its pour has ended too.
    DragFall* fall = createDraOperate(node(name));
    // With true, the container waits over the bowl for the device to be tilted; with false, it
    // pours as soon as it has reached its pouring pose.
    fall->setNeedGravity(needGravity);
    return fall;
  }
  // Names of the poured containers in the order in which their pours started.
  std::vector<std::string> started;
};

class BaseMakeLayerTest : public StepBaseTest {
 protected:
  void SetUp() override {
    StepBaseTest::SetUp();
    whisk::testing::putFile(scratch / "fixture/make.csb", kMakeScene);
    picture("fixture/bowl.png", 200, 150);
    picture("fixture/rim.png", 200, 40);
    picture("fixture/box.png", 100, 100);
    picture("fixture/batter.png", 180, 120, 100);
    // The last argument becomes 140, 180 and 220, apart from the 100 of the starting batter. A
    // fourth picture would need 260, which wraps round to 4 in a uint8_t.
    for (int i = 1; i <= 3; ++i) picture("fixture/batter" + std::to_string(i) + ".png", 180, 120, uint8_t(100 + 40 * i));
    picture("fixture/spoon.png", 60, 200);
    picture("fixture/dot.png", 8, 8, 255);
    // A duration of -1 means an emitter without an end in this particle format. It does not run
    // dry during a test, so silence has to come from the screen.
    ValueMap emitter{{"maxParticles", 20}, {"duration", -1.0}, {"emitterType", 0}, {"particleLifespan", 1.0},
                     {"startParticleSize", 8.0}, {"finishParticleSize", 8.0}, {"speed", 0.0}, {"angle", 90.0},
                     {"startColorAlpha", 1.0}, {"finishColorAlpha", 1.0}, {"blendFuncSource", 1},
                     {"blendFuncDestination", 771}, {"textureFileName", "dot.png"}};
    whisk::testing::putFile(scratch / "fixture/burst.plist", PlistWriter::toString(Value(emitter)));
    // Comes after the files are written, because init loads the scene, and the scene names the
    // pictures and the particle file.
    screen = MakeScreen::create();
    runScreen(screen);
  }

  // Drags a container from where it stands onto the middle of the bowl's target.
  void bringToBowl(const std::string& name) { drag(screen->node(name)->getPosition(), {320, 320}); }
  // The node must have been through container() before: the cast is not checked, and finishPour
  // uses the result at once.
  static DragFall* fallOf(Node* node) { return static_cast<DragFall*>(node->getComponent("DragFall")); }
  // The screen ends a pour the way the ingredients screen does once its pour animation has played.
  void finishPour(const std::string& name) { fallOf(screen->node(name))->dispatcherEvent(ComponentEvents::FallThingfallEnd); }

  MakeScreen* screen = nullptr;
};

TEST_F(BaseMakeLayerTest, ParticleSystemsOfTheEditorFileStaySilentUntilAStepStartsThem) {
  for (const char* name : {"steam", "mixEndPraticle"}) {
    auto* particles = dynamic_cast<ParticleSystem*>(screen->node(name));
    ASSERT_NE(particles, nullptr) << name;
    EXPECT_FALSE(particles->isActive()) << name;
    // A second of running shows that nothing is emitted later either, beyond the system being
    // inactive at the start.
    runSeconds(1.0f);
    EXPECT_EQ(particles->getParticleCount(), 0) << name;
  }
}

TEST_F(BaseMakeLayerTest, TheBowlAndItsRimFlyInTogetherAndTheShadowReturnsOnLanding) {
  Node* bowl = screen->node("bowl");
  Node* bowlUp = screen->node("bowlUp");
  screen->showBowl();
  EXPECT_TRUE(bowl->isVisible());
  EXPECT_TRUE(bowlUp->isVisible());
  // The scene gives the rim no z of its own and the bowl 1, so the 3 is set by showBowl.
  EXPECT_EQ(bowlUp->getLocalZOrder(), 3) << "the rim is drawn over the ingredients";
  EXPECT_LT(bowl->getPosition().x, 0) << "it starts off the left edge";
  // The bowl is hidden by its opacity and stays visible as a node, because an invisible node would
  // hide its "noshade" child as well.
  EXPECT_EQ(bowl->getOpacity(), 0) << "only the shadowless picture shows on the way";
  runSeconds(0.7f);
  EXPECT_EQ(bowl->getPosition(), (Vec2{320, 300}));
  EXPECT_EQ(bowlUp->getPosition(), (Vec2{320, 240}));
  EXPECT_EQ(bowl->getOpacity(), 255);
}

TEST_F(BaseMakeLayerTest, ABowlWithoutARimSpinsIn) {
  // The rim has to go before showBowl, which picks the way the bowl arrives by whether there is
  // one.
  screen->node("bowlUp")->removeFromParent();
  Node* bowl = screen->node("bowl");
  screen->showBowl();
  EXPECT_EQ(bowl->getRotation(), 200.0f);
  runSeconds(0.8f);
  // The remainder lies between -180 and 180, so a bowl that stops after whole turns, at 360 or
  // just below it, still counts as upright.
  EXPECT_NEAR(std::remainder(bowl->getRotation(), 360.0f), 0.0f, 1e-3);
  EXPECT_EQ(bowl->getPosition(), (Vec2{320, 300}));
}

TEST_F(BaseMakeLayerTest, AShownNodeWaitsForItsDelayThenFliesInWithItsSound) {
  Node* sugar = screen->node("sugar");
  sugar->setVisible(false);
  screen->showNode("sugar", 3, 0.5f);
  // An unknown name must be passed over. Its delay is 0, so a sound played for it would already
  // show in the count at 0.4 s.
  screen->showNode("nothing-of-that-name", 3, 0);
  runSeconds(0.4f);
  EXPECT_FALSE(sugar->isVisible());
  EXPECT_EQ(played("sound/general/ingredients_fly_in.mp3"), 0u);
  // 0.6 s in all, past the delay of 0.5 s, so the node has just appeared and is still on its way.
  runSeconds(0.2f);
  EXPECT_TRUE(sugar->isVisible());
  EXPECT_EQ(played("sound/general/ingredients_fly_in.mp3"), 1u);
  runSeconds(0.7f);
  EXPECT_EQ(sugar->getPosition(), (Vec2{520, 760}));
}

TEST_F(BaseMakeLayerTest, TheBowlTakesItsPouringPoseOnceUntilThatPourHasEnded) {
  Node* bowl = screen->node("bowl");
  screen->container("butter", false);
  screen->container("flour", false);
  screen->container("sugar", false);
  EXPECT_EQ(screen->getContainerCount(), 3);
  screen->getFinger()->setVisible(true);

  bringToBowl("butter");
  EXPECT_FALSE(screen->getFinger()->isVisible()) << "reaching the bowl ends the finger prompt";
  EXPECT_FALSE(screen->node("down")->isVisible());
  runSeconds(0.4f);
  // 330 is the bowl's height at frame 10, where "pouring" starts in the timeline; the pose is that
  // first frame, not a point further along the range.
  EXPECT_EQ(bowl->getPosition(), (Vec2{320, 330})) << "the pouring pose";
  EXPECT_EQ(screen->started, (std::vector<std::string>{"butter"}));
  EXPECT_LT(screen->node("butter")->getLocalZOrder(), screen->node("bowlUp")->getLocalZOrder())
      << "the poured container sits behind the rim";

  // No pose in the timeline has this position, so a restarted pose would show at once. The drags
  // are unaffected, because they aim at the fixed middle of the target, not at the bowl.
  bowl->setPosition(0, 0);
  bringToBowl("flour");  // a second container during the first pour
  runSeconds(0.4f);
  EXPECT_EQ(bowl->getPosition(), (Vec2{0, 0})) << "the pose is not restarted";

  // Ends the pour that posed the bowl. The pour of "flour" has not ended, yet this is enough for
  // the next arrival to pose the bowl again.
  finishPour("butter");
  EXPECT_EQ(screen->getPourCount(), 1);
  EXPECT_EQ(played("sound/general/stamp.mp3"), 1u) << "the bowl's own sound";
  // 0.2 s is near the peak of the pulse, and by 0.4 s the scale must be exactly 1 again.
  runSeconds(0.2f);
  EXPECT_NEAR(bowl->getScaleX(), 1.05f, 0.01f) << "the bowl pulses";
  runSeconds(0.2f);
  EXPECT_EQ(bowl->getScaleX(), 1.0f);
  bringToBowl("sugar");
  runSeconds(0.4f);
  EXPECT_EQ(bowl->getPosition(), (Vec2{320, 330})) << "after the pour ended, the next arrival poses it again";
}

// A container that pours by tilting, and how the prompt is expected to look for it.
struct PromptCase {
  const char* container;
  float mirror;  // the prompt's x scale
  float side;    // where it turns to
};

class TiltPromptTest : public BaseMakeLayerTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(TiltPromptTest, ATiltContainerOverTheBowlShowsThePromptTurningItsWay) {
  const PromptCase& c = GetParam();
  Node* prompt = screen->node("gravityPrompt");
  screen->container(c.container, true);
  bringToBowl(c.container);
  // The tag tells the prompt's own action from others on the node. It has to be running right on
  // arrival, before a frame of waiting.
  Action* running = prompt->getActionByTag(BaseMakeLayer::kGravityPromptTag);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(prompt->getScaleX(), c.mirror);
  // Half a second brings the prompt to its full turn; the tolerance of one degree allows for a
  // frame more or less.
  runSeconds(0.5f);
  EXPECT_TRUE(prompt->isVisible());
  EXPECT_NEAR(prompt->getRotation(), c.side, 1.0f);
  // 1.3 s after arrival the first showing is over. At 3.8 s, checked below, the prompt is back,
  // which shows that it repeats.
  runSeconds(0.2f + 0.5f + 0.1f);
  EXPECT_FALSE(prompt->isVisible()) << "hidden for the pause";
  runSeconds(2.5f);
  EXPECT_TRUE(prompt->isVisible()) << "and again";
}

// The signs follow the pouring rotations in the timeline: "sugar" turns to -40 and its prompt to
// -30, while "flour" turns to 40 and gets a mirrored prompt turning to 30.
INSTANTIATE_TEST_SUITE_P(BothWays, TiltPromptTest,
                         ::testing::Values(PromptCase{"sugar", 1, -30}, PromptCase{"flour", -1, 30}),
                         [](const auto& testCase) { return std::string(testCase.param.container); });

TEST_F(BaseMakeLayerTest, TheTiltPromptStartsOncePerArrivalAndHidesWhenThePourStarts) {
  Node* prompt = screen->node("gravityPrompt");
  screen->container("sugar", true);
  screen->container("flour", true);
  screen->container("butter", false);
  // "butter" goes first, while no prompt is running, so that null proves it does not start one.
  bringToBowl("butter");
  EXPECT_EQ(prompt->getActionByTag(BaseMakeLayer::kGravityPromptTag), nullptr) << "no tilt, no prompt";

  bringToBowl("sugar");
  Action* first = prompt->getActionByTag(BaseMakeLayer::kGravityPromptTag);
  ASSERT_NE(first, nullptr);
  bringToBowl("flour");
  EXPECT_EQ(prompt->getActionByTag(BaseMakeLayer::kGravityPromptTag), first) << "not restarted";
  // "flour" alone would have mirrored the prompt to -1, so a scale of 1 shows that the second
  // arrival left it as it was.
  EXPECT_EQ(prompt->getScaleX(), 1.0f) << "still the first container's way";

  runSeconds(0.5f);  // the containers reach their pouring poses and wait for the tilt
  whisk::Acceleration reading;
  reading.x = -0.5;
  reading.z = -1;
  // The reading is put straight into the event dispatcher, so no device sensor is needed. Its
  // negative x is a tilt towards the side to which "sugar" pours.
  EventAcceleration tilt(reading);
  Director::getInstance()->getEventDispatcher()->dispatchEvent(&tilt);
  runSeconds(0.4f);
  // Searched instead of compared as a whole, because "butter" needs no tilt and is in the list as
  // well.
  ASSERT_NE(std::find(screen->started.begin(), screen->started.end(), "sugar"), screen->started.end());
  EXPECT_FALSE(prompt->isVisible());
  EXPECT_EQ(prompt->getNumberOfRunningActions(), 0u);
}

TEST_F(BaseMakeLayerTest, TheSpoonWaitsForTheLastContainerEvenOfALaterBatch) {
  Node* spoon = screen->node("spoon");
  screen->container("butter", false);
  screen->container("sugar", false);
  // One pour of two containers: the counts differ, so the spoon must stay away however long the
  // test waits.
  bringToBowl("butter");
  runSeconds(0.5f);
  finishPour("butter");
  runSeconds(2.0f);
  EXPECT_FALSE(spoon->isVisible()) << "one container still to pour";

  bringToBowl("sugar");
  runSeconds(0.5f);
  // Made before the pour of "sugar" ends, so that end brings the counts to two pours of three and
  // not to a match.
  screen->container("flour", false);  // the next batch, made as the last of the first one ends
  finishPour("sugar");
  runSeconds(2.0f);
  EXPECT_FALSE(spoon->isVisible());

  // The last pour ends, and a straggler is added while the bowl waits to move.
  bringToBowl("flour");
  runSeconds(0.5f);
  // Three pours of three now match and the bowl starts its wait, but 0.2 s later a fourth
  // container is made. The counts therefore have to be compared again when the wait is over, or
  // the bowl would move too early.
  finishPour("flour");
  runSeconds(0.2f);
  // There is no node to own this component, so the RefPtr keeps it alive until its event has been
  // sent.
  RefPtr<DragFall> late(screen->createDraOperate(nullptr));
  runSeconds(2.0f);
  EXPECT_FALSE(spoon->isVisible()) << "the container made meanwhile has not poured";
  EXPECT_NE(screen->node("bowl")->getPosition(), (Vec2{320, 360}));

  // Sent directly, because finishPour finds the component through a node and this one has none.
  late->dispatcherEvent(ComponentEvents::FallThingfallEnd);
  EXPECT_EQ(screen->getPourCount(), screen->getContainerCount());
  // After the last pour the bowl waits and moves first; at 1.1 s the spoon is still hidden, and by
  // 1.3 s it has been shown.
  runSeconds(1.1f);
  EXPECT_FALSE(spoon->isVisible()) << "the bowl moves first";
  // Taken just before the spoon appears, so that fly-in sounds from earlier in the test do not
  // count.
  size_t flyIns = played("sound/general/ingredients_fly_in.mp3");
  runSeconds(0.2f);
  EXPECT_EQ(screen->node("bowl")->getPosition(), (Vec2{320, 360})) << "the mixing pose";
  EXPECT_EQ(screen->node("bowlUp")->getPosition(), (Vec2{320, 300}));
  EXPECT_TRUE(spoon->isVisible());
  EXPECT_EQ(played("sound/general/ingredients_fly_in.mp3"), flyIns + 1);
}

// Starts at the stirring: the spoon is called in directly, without containers or pours, and has
// landed before a test begins.
class StirringTest : public BaseMakeLayerTest {
 protected:
  void SetUp() override {
    BaseMakeLayerTest::SetUp();
    screen->showSpoon();
    runSeconds(0.8f);
  }
  Vec2 spoonAt() const { return screen->node("spoon")->getPosition(); }
  // Presses the spoon and brings it into the bowl, keeping the finger down.
  void spoonIntoBowl() {
    // The press is not followed by a release, so stir() can go on with the same touch. A test has
    // to lift the finger itself.
    press(spoonAt());
    slide(spoonAt(), {320, 400}, 8);
  }
  // Keeps the finger moving inside the bowl for `seconds`.
  void stir(float seconds) {
    // One move for each frame, so stir(1.6f) makes 96 of them. The point alternates between x 300
    // and 320, because a finger held still would not be stirring.
    for (int i = 0; i < int(seconds * 60); ++i) moveTo({float(300 + (i % 2) * 20), 400});
  }
  TimerChangeComponent* batter() const { return screen->getBatterFrames(); }
};

TEST_F(StirringTest, TheSpoonTiltsAsItNearsTheBowlAndSettlesInsideIt) {
  Node* spoon = screen->node("spoon");
  EXPECT_EQ(spoon->getPosition(), (Vec2{560, 560}));
  EXPECT_NE(screen->node("mixPrompt")->getNumberOfRunningActions(), 0u) << "the stirring prompt turns";
  press(spoonAt());
  // Only 20 units of the way to the bowl, so the tilt must have begun and still be short of the
  // full 30 degrees.
  slide(spoonAt(), {540, 560}, 2);
  runFrames(1);
  float early = spoon->getRotation();
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 30.0f);

  slide(spoonAt(), {320, 400}, 8);
  runSeconds(0.5f);
  EXPECT_NEAR(spoon->getRotation(), 30.0f, 1e-3) << "the stirring angle";
  EXPECT_EQ(spoon->getOpacity(), 0) << "the stirring picture replaces the spoon";
  EXPECT_TRUE(spoon->getChildByName("mixing")->isVisible());
  EXPECT_EQ(screen->node("mixing0")->getOpacity(), 255);
  // With the rim at 501 and the spoon at 0, the spoon is drawn behind the front of the bowl and
  // looks as if it stood inside.
  EXPECT_EQ(screen->node("bowlUp")->getLocalZOrder(), 501);
  EXPECT_EQ(spoon->getLocalZOrder(), 0);
  EXPECT_EQ(screen->getSpoonDrag()->getMoveType(), MoveInTargets);

  // The finger goes far outside the target, which spans x 120 to 520 and y 150 to 500. The spoon
  // must stay within it instead of following.
  moveTo({900, 900});  // the spoon stays inside the bowl
  EXPECT_TRUE(screen->getSpoonDrag()->checkInlimit());
  release({900, 900});
}

TEST_F(StirringTest, StirringPausesWhileTheFingerIsLiftedAndResumesFromTheSamePicture) {
  // 3600 degrees in 100 s are 36 a second: slow enough not to finish during the test, fast enough
  // to show after 1.6 s, when it has turned by up to some 57 degrees.
  auto* mix = RotateBy::create(100.0f, 3600);
  screen->setMixAction(mix);
  Node* batterNode = screen->node("mixLayer");
  spoonIntoBowl();
  stir(1.6f);
  EXPECT_EQ(batter()->getCurrentIndex(), 0) << "the first picture after 1.5 s of stirring";
  EXPECT_TRUE(screen->getSpoonDrag()->isSoundPlaying());
  EXPECT_FALSE(screen->node("mixPrompt")->isVisible());
  EXPECT_EQ(batterNode->getActionByTag(BaseMakeLayer::kMixActionTag), mix);
  float turned = batterNode->getRotation();
  EXPECT_GT(turned, 0.0f);

  release({300, 400});
  EXPECT_FALSE(screen->getSpoonDrag()->isSoundPlaying());
  // Long enough for two more pictures if the timer were still running.
  runSeconds(3.0f);
  EXPECT_EQ(batter()->getCurrentIndex(), 0) << "nothing changes while the finger is up";
  EXPECT_EQ(batterNode->getRotation(), turned) << "the batter's own action waits too";

  press({320, 400});
  // With the 1.6 s from before this makes 3.1 s of stirring, just past the second change at 3.0 s.
  stir(1.5f);
  EXPECT_EQ(batter()->getCurrentIndex(), 1) << "the timer went on where it stopped";
  EXPECT_GT(batterNode->getRotation(), turned);
  release({320, 400});
}

TEST_F(StirringTest, TheLastBatterPictureEndsTheStirringAndSendsTheSpoonAway) {
  spoonIntoBowl();
  // Three times 1.5 s are 4.5 s, and the remaining 0.3 s let the last picture fade in.
  stir(4.8f);  // three pictures, 1.5 s each, the last one fading in
  auto* burst = dynamic_cast<ParticleSystem*>(screen->node("mixEndPraticle"));
  EXPECT_TRUE(burst->isActive()) << "the end-of-mixing particles";
  EXPECT_EQ(played("sound/general/draw_success.mp3"), 1u);
  EXPECT_FALSE(screen->getSpoonDrag()->isEnabled());
  // The finger is still down here, since the release follows below, so the silence comes from the
  // finished batter and not from a pause.
  EXPECT_FALSE(screen->getSpoonDrag()->isSoundPlaying()) << "the stirring sound ends with the batter";
  release({300, 400});
  runSeconds(0.7f);
  // Looked up again by name: the node has been removed, so a pointer kept from before could no
  // longer be relied on.
  EXPECT_EQ(screen->node("spoon"), nullptr) << "the spoon has left the scene";
  EXPECT_EQ(screen->node("bowl")->getPosition(), (Vec2{320, 280})) << "the adding pose";
}

TEST_F(BaseMakeLayerTest, OnlyARoteButtonWobbles) {
  Node* rote = screen->node("btn_rote");
  Node* plain = screen->node("btn_plain");
  tap(rote);
  tap(plain);
  // Caught in the middle of the wobble. The other button was tapped as well and must stay at
  // exactly 0.
  runSeconds(0.3f);
  EXPECT_NE(rote->getRotation(), 0.0f);
  EXPECT_EQ(plain->getRotation(), 0.0f);
  runSeconds(2.0f);
  EXPECT_NEAR(rote->getRotation(), 0.0f, 1e-3) << "the wobble ends upright";
}

}  // namespace
}  // namespace frosting::test
