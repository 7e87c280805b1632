// Armatures: movements pose the bones over time, report start/complete/loop events, blend into a new
// movement, keep the displays the game chose, take new skins and per-bone overrides, and hit-test.
#include <gtest/gtest.h>

#include "engine/studio/Armature.h"
#include "tests/engine/studio/StudioTest.h"

namespace whisk::test {
namespace {

using studio::Armature;
using studio::ArmatureDataManager;
using Event = studio::ArmatureAnimation::MovementEventType;

class ArmatureTest : public StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    FileUtils::getInstance().addSearchPath(WHISK_TEST_DATA_DIR "/studio/");
    putPicture("pics/body.png", 40, 60);
    putPicture("pics/head.png", 30, 30);
    putPicture("pics/head_b.png", 32, 32);
    putPicture("pics/hat.png", 20, 10);
    ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo("people.ExportJson"));
    kid = Armature::create("kid");
    ASSERT_TRUE(kid);
    kid->setPosition(300, 300);
    scene->addChild(kid);
    kid->getAnimation()->setMovementEventCallFunc(
        [this](Armature*, Event type, const std::string& name) { events.emplace_back(type, name); });
  }

  Vec2 boneOrigin(const char* name) { return kid->getBone(name)->getArmatureTransform().apply({0, 0}); }

  Armature* kid = nullptr;
  std::vector<std::pair<Event, std::string>> events;
};

TEST_F(ArmatureTest, BonesFollowTheirParentsAndTheMovement) {
  EXPECT_TRUE(boneOrigin("hat").fuzzyEquals({0, 60}, 0.001f));
  kid->getAnimation()->play("3");
  runFrames(60);  // one second at 10 frames per second: frame 10 of 20, the body turned 45 degrees
  float r = degreesToRadians(45);
  // Clockwise: the head, 40 above the body's origin, moves to the right.
  EXPECT_TRUE(boneOrigin("head1").fuzzyEquals({40 * std::sin(r), 40 * std::cos(r)}, 0.01f));
  EXPECT_EQ(kid->getBone("head1")->getDisplayIndex(), 1);  // switched at frame 10
  EXPECT_NEAR(kid->getBone("head1")->getDisplayNode()->getScaleX(), 2, 0.001f);
}

TEST_F(ArmatureTest, MovementEventsOnceAndLooping) {
  kid->getAnimation()->play("3");
  runFrames(130);  // 20 frames at 10 per second take 2 s
  EXPECT_EQ(events, (std::vector<std::pair<Event, std::string>>{{Event::start, "3"}, {Event::complete, "3"}}));
  EXPECT_FALSE(kid->getAnimation()->isPlaying());
  events.clear();
  kid->getAnimation()->play("2");
  runFrames(125);  // 10 frames a round: two rounds
  EXPECT_EQ(events, (std::vector<std::pair<Event, std::string>>{
                        {Event::start, "2"}, {Event::loopComplete, "2"}, {Event::loopComplete, "2"}}));
}

TEST_F(ArmatureTest, ACompleteHandlerMayPlayTheIdleMovement) {
  kid->getAnimation()->setMovementEventCallFunc([this](Armature* a, Event type, const std::string& name) {
    events.emplace_back(type, name);
    if (type == Event::complete) a->getAnimation()->play("2");
  });
  kid->getAnimation()->play("3", -1, 0);
  runFrames(130);
  EXPECT_EQ(kid->getAnimation()->getCurrentMovementID(), "2");
  EXPECT_TRUE(kid->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, ANewMovementBlendsFromTheCurrentPose) {
  kid->getAnimation()->play("3");
  runFrames(120);  // the body at 90 degrees
  ASSERT_NEAR(kid->getBone("head1")->getArmatureTransform().apply({0, 0}).x, 40, 0.01f);
  kid->getAnimation()->play("2");  // blends over 4 frames (0.4 s)
  runFrames(12);                   // halfway through the blend
  float x = boneOrigin("head1").x;
  EXPECT_GT(x, 1);
  EXPECT_LT(x, 39);
  runFrames(18);
  EXPECT_NEAR(boneOrigin("head1").x, 0, 0.01f);
}

TEST_F(ArmatureTest, DisplaysChosenByTheGameStayAndSkinsCanBeReplaced) {
  studio::Bone* hat = kid->getBone("hat");
  hat->changeDisplayWithIndex(-1);
  EXPECT_EQ(hat->getDisplayNode(), nullptr);
  kid->getAnimation()->play("2");
  runFrames(30);
  EXPECT_EQ(hat->getDisplayIndex(), -1);  // the movement has no key frames for the hat

  studio::Bone* head = kid->getBone("head1");
  Texture2D* photo = TextureCache::getInstance().addImage(putPicture("photo.png", 50, 50));
  head->changeDisplay(SpriteFrame::createWithTexture(photo));
  EXPECT_EQ(head->getDisplayNode()->getContentSize(), Size(50, 50));
  EXPECT_EQ(head->getDisplayNode()->getDisplayName(), "pics/head.png");  // the file's name is kept
  EXPECT_TRUE(head->addDisplay(SpriteFrame::createWithTexture(photo), 2));
  head->changeDisplayWithIndex(2);
  EXPECT_EQ(head->getDisplayIndex(), 2);
  EXPECT_FALSE(head->addDisplay(SpriteFrame::createWithTexture(photo), 5));
}

TEST_F(ArmatureTest, BoneOverridesCombineWithTheMovement) {
  studio::Bone* head = kid->getBone("head1");
  head->setPosition({0, 30});
  head->setScale(0.8f);
  runFrames(1);
  EXPECT_TRUE(boneOrigin("head1").fuzzyEquals({0, 70}, 0.01f));
  EXPECT_TRUE(boneOrigin("hat").fuzzyEquals({0, 70 + 20 * 0.8f}, 0.01f));  // children follow the scale
  kid->getAnimation()->play("2");
  runFrames(30);  // frame 5 of "2": the body 5 higher
  EXPECT_TRUE(boneOrigin("head1").fuzzyEquals({0, 75}, 0.01f));
}

TEST_F(ArmatureTest, HitTestsAndTheBoundingBox) {
  runFrames(1);
  // The head's 30 × 30 picture is centred 40 above the armature's origin at (300, 300).
  EXPECT_TRUE(kid->getBone("head1")->containsWorldPoint({300, 340}));
  EXPECT_TRUE(kid->getBone("head1")->containsWorldPoint({314, 354}));
  EXPECT_FALSE(kid->getBone("head1")->containsWorldPoint({300, 300}));
  Rect box = kid->getBoundingBox();  // body 40 × 60 at 0, head to 55, hat to 65
  EXPECT_NEAR(box.getMinX(), 280, 0.01f);
  EXPECT_NEAR(box.getMinY(), 270, 0.01f);
  EXPECT_NEAR(box.getMaxY(), 365, 0.01f);
}

TEST_F(ArmatureTest, UnknownNamesAndBrokenFilesAreRefusedWithOneLine) {
  EXPECT_EQ(Armature::create("nobody"), nullptr);
  EXPECT_FALSE(kid->getAnimation()->play("99"));
  putText("bad.ExportJson", "{\"format\": \"whisk-armature\", \"version\": 1, \"armatures\": [{\"name\": \"x\", "
                            "\"bones\": [{\"name\": \"a\", \"parent\": \"b\"}]}]}");
  EXPECT_FALSE(ArmatureDataManager::getInstance().addArmatureFileInfo("bad.ExportJson"));
  EXPECT_FALSE(ArmatureDataManager::getInstance().addArmatureFileInfo("missing.ExportJson"));
  ASSERT_EQ(logLines.size(), 4u);
  EXPECT_NE(logLines[2].find("bad.ExportJson: armature \"x\" bone \"a\": its parent \"b\" is not listed before it"),
            std::string::npos) << logLines[2];
  EXPECT_NE(logLines[3].find("missing.ExportJson"), std::string::npos);
}

}  // namespace
}  // namespace whisk::test
