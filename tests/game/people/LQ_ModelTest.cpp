// The animated children: each form builds from its own files, photos go on and off the head, taps
// reach the body or the head, walks start off screen, and two children trade places, sizes and depth.
#include "engine/render/TextureCache.h"
#include "engine/scene2d/Sprite.h"
#include "game/people/LQ_Model.h"
#include "tests/game/people/PeopleTest.h"

namespace frosting::test {
namespace {

using namespace whisk;
using whisk::studio::Bone;

// Runs each test in a fresh scene. Some tests build a model without adding it, which is enough for
// bones and pictures; taps, walks and swaps go through addModel.
class LQ_ModelTest : public PeopleTest {
 protected:
  LQ_Model* addModel(int index, Vec2 position) {
    // A refused index gives null and is passed on before the model is used, so a caller can assert
    // on it. The frame run at the end updates the model inside the scene before it is measured.
    LQ_Model* model = LQ_Model::createModel(index, -1);
    if (!model) return nullptr;
    model->setPosition(position);
    scene->addChild(model);
    runFrames(1);
    return model;
  }
  static SpriteFrame* photoFrame() {
    return SpriteFrame::createWithTexture(TextureCache::getInstance().addImage("PNG/photo/head.png"));
  }
  // The bone itself must exist, since it is dereferenced; a bone that shows nothing has a null
  // display node. That is how a child without a hat answers false for "hat".
  static bool shows(LQ_Model* model, const char* bone) { return model->getBone(bone)->getDisplayNode() != nullptr; }
  // Whether any drawn part of the model is inside the visible area.
  static bool onScreen(LQ_Model* model) {
    Director* director = Director::getInstance();
    Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    // Compares the bounding box with the visible rectangle, so a model that is partly inside still
    // counts as on screen.
    return visible.intersectsRect(model->getBoundingBox());
  }

  Scene* scene = nullptr;
  void SetUp() override {
    PeopleTest::SetUp();
    scene = runScene();
  }
};

// Indices 0 to 3 are the plain children and 4 to 7 the chefs. Index 3 gives model4, and index 7
// gives model4chef, the fourth form again in its chef version.
TEST_F(LQ_ModelTest, EachPeopleIndexBuildsItsOwnFormWithItsOwnPictures) {
  struct Case {
    int index;
    const char* armature;
    const char* headFrame;
  } cases[] = {{0, "model1", "acg/1/model1/Resources/head1.png"},
               {3, "model4", "acg/4/model4/Resources/head1.png"},
               {4, "model1chef", "acg/1chef/model1/Resources/head1.png"},
               {7, "model4chef", "acg/4chef/model4/Resources/head1.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.armature);
    LQ_Model* model = LQ_Model::createModel(c.index, -1);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getArmatureName(), c.armature);
    EXPECT_EQ(model->getPeopleIndex(), c.index);
    EXPECT_EQ(model->getLevel(), 0);
    SpriteFrame* own = SpriteFrameCache::getInstance().getSpriteFrameByName(c.headFrame);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(model->getFace()->getDisplayNode()->isFrameDisplayed(own));
    EXPECT_EQ(model->getBtn(), model->getFace());
    EXPECT_EQ(shows(model, "hat"), c.index >= 4) << "only the chef wears the hat";
  }
  // 8 is the first index past the last form; it has to give null and leave a log line naming the
  // index.
  EXPECT_EQ(LQ_Model::createModel(8, -1), nullptr);
  EXPECT_TRUE(loggedContaining("people index 8"));
}

TEST_F(LQ_ModelTest, AFrameNameFoundNowhereIsNull) {
  LQ_Model* model = LQ_Model::createModel(1, -1);
  ASSERT_NE(model, nullptr);
  EXPECT_NE(model->getSpriteFrame("hair"), nullptr);
  EXPECT_EQ(model->getSpriteFrame("no-such-part"), nullptr);
}

TEST_F(LQ_ModelTest, HidingTheFaceKeepsTheChefsHatAndHidesEverythingElseOnTheHead) {
  // One plain child and one chef, so the same check expects the hat to be absent for 2 and still
  // there for 6.
  for (int index : {2, 6}) {
    LQ_Model* model = LQ_Model::createModel(index, -1);
    ASSERT_NE(model, nullptr);
    model->hideFace();
    EXPECT_FALSE(shows(model, "hair"));
    EXPECT_FALSE(shows(model, "hairback"));
    EXPECT_EQ(shows(model, "hat"), index >= 4);
    EXPECT_TRUE(shows(model, "head1")) << "the head itself stays, to carry the photo";
  }
}

TEST_F(LQ_ModelTest, APhotoGoesOnTheHeadWithTheHatTiltedOntoItAndComesOffAgain) {
  LQ_Model* model = LQ_Model::createModel(5, -1);
  ASSERT_NE(model, nullptr);
  // Remembered before the photo goes on, so that showFace can be held to bringing back this very
  // frame.
  SpriteFrame* drawn = model->getFace()->getDisplayNode()->getSpriteFrame();
  model->changeFace(nullptr);
  EXPECT_EQ(model->getFace()->getScale().x, 1.0f) << "no photo, no change";

  model->hideFace();
  SpriteFrame* photo = photoFrame();
  // The photo changes more than the picture: the head shrinks to 0.8 and moves up by 30, and the
  // hat gets its own scale, angle and place. showFace has to undo all this, or the drawn head
  // would keep the photo's layout.
  model->changeFace(photo);
  EXPECT_TRUE(model->getFace()->getDisplayNode()->isFrameDisplayed(photo));
  EXPECT_EQ(model->getFace()->getScale(), Vec2(0.8f, 0.8f));
  EXPECT_EQ(model->getFace()->getPosition(), Vec2(0, 30));
  Bone* hat = model->getBone("hat");
  EXPECT_EQ(hat->getScale(), Vec2(1.2f, 1.2f));
  EXPECT_EQ(hat->getRotation(), 15);
  EXPECT_EQ(hat->getPosition(), Vec2(60, 110));

  model->showFace();
  EXPECT_TRUE(model->getFace()->getDisplayNode()->isFrameDisplayed(drawn));
  EXPECT_EQ(model->getFace()->getScale(), Vec2(1, 1));
  EXPECT_EQ(model->getFace()->getPosition(), Vec2(0, 0));
  EXPECT_EQ(hat->getRotation(), 0);
  EXPECT_TRUE(shows(model, "hair"));
  EXPECT_TRUE(shows(model, "hat"));
}

TEST_F(LQ_ModelTest, TapsReachTheBodyOrTheHeadOfAnEnabledModel) {
  LQ_Model* model = addModel(1, {320, 300});
  ASSERT_NE(model, nullptr);
  int bodyTaps = 0, faceTaps = 0;
  model->touchEndCall = [&](LQ_Model* tapped, Touch*) { bodyTaps += tapped == model; };
  // The display box is in the model's own space, so its centre is converted to world space before
  // it can serve as a tap position.
  Vec2 head = model->getFace()->getDisplayNode()->getBoundingBox().center();
  head = model->convertToWorldSpace(head);
  Vec2 legs = model->convertToWorldSpace(model->getBone("legL")->getDisplayBoundingBox().center());

  tapAt(head);
  EXPECT_EQ(bodyTaps, 1) << "without a face call the head is part of the body";
  // Setting this callback splits the head off from the body. The next two taps then count one for
  // the face and one more for the body, giving 1 and 2.
  model->faceTouchCall = [&](LQ_Model*) { ++faceTaps; };
  tapAt(head);
  tapAt(legs);
  EXPECT_EQ(faceTaps, 1);
  EXPECT_EQ(bodyTaps, 2);
  tapAt({20, 900});
  EXPECT_EQ(bodyTaps, 2) << "a tap beside the child is not on it";

  model->setEnable(false);
  tapAt(legs);
  tapAt(head);
  // The sum is still the 2 body taps and 1 face tap from before, so neither callback ran while the
  // model was disabled.
  EXPECT_EQ(bodyTaps + faceTaps, 3);
  model->setEnable(true);
  tapAt(legs);
  EXPECT_EQ(bodyTaps, 3);
}

TEST_F(LQ_ModelTest, WalkingInStartsWhollyOffScreenAndEndsIdleAtTheTarget) {
  for (auto dir : {ActionHelper::kShowFromLeft, ActionHelper::kShowFromRight}) {
    LQ_Model* model = addModel(0, {320, 300});
    ASSERT_NE(model, nullptr);
    model->showFromOut({320, 300}, 0.8f, dir);
    // No frame runs between the start of the walk and the check, so the pose is refreshed by hand
    // before the bounding box is read.
    model->updatePose();
    EXPECT_FALSE(onScreen(model)) << dir;
    EXPECT_EQ(model->getAnimation()->getCurrentMovementID(), "3");
    // Slightly longer than the 0.8 s walk, so the position is final and movement "3" has given way
    // to idle "2".
    runSeconds(0.9f);
    EXPECT_EQ(model->getPosition(), Vec2(320, 300));
    EXPECT_EQ(model->getAnimation()->getCurrentMovementID(), "2");
    model->removeFromParent();
  }
  LQ_Model* happy = addModel(2, {200, 600});
  happy->showEndWithHappy({200, 600}, 0.8f, ActionHelper::kShowFromLeft);
  runSeconds(0.9f);
  EXPECT_EQ(happy->getAnimation()->getCurrentMovementID(), "6");
}

TEST_F(LQ_ModelTest, AMovementPlayedOnceFallsBackToIdle) {
  LQ_Model* model = addModel(4, {320, 300});
  model->playEndDefault("4");
  EXPECT_EQ(model->getAnimation()->getCurrentMovementID(), "4");
  runSeconds(2);
  EXPECT_EQ(model->getAnimation()->getCurrentMovementID(), "2");
}

TEST_F(LQ_ModelTest, SwappingWithItselfOnlyReportsDone) {
  LQ_Model* model = addModel(4, {320, 300});
  int done = 0;
  // Checked without running a frame: the callback must come during the call itself, and no action
  // may be left on the model.
  model->changeFocure(model, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(model->getNumberOfRunningActions(), 0u);
}

TEST_F(LQ_ModelTest, TwoChildrenTradePlacesSizesAndDepthWhileTheOneTappedLeavesTheScreen) {
  LQ_Model* chef = addModel(4, {320, 250});
  LQ_Model* back = addModel(1, {512, 650});
  ASSERT_TRUE(chef && back);
  chef->setLocalZOrder(2);
  // The negative x scale mirrors the child. The sign has to travel with the size, so the chef must
  // end at -0.7 by 0.7 and this child at 1 by 1.
  back->setScale(-0.7f, 0.7f);
  int done = 0;
  back->changeFocure(chef, [&] { ++done; });
  bool leftTheScreen = false;
  // Steps frame by frame because leaving the screen is a passing state that a check at the end
  // would miss. The limit of 75 frames stops the loop if the callback never comes.
  for (int frame = 0; frame < 75 && !done; ++frame) {
    runFrames(1);
    leftTheScreen = leftTheScreen || !onScreen(back);
  }
  // Leaves time after the callback for both children to settle into idle, and for a second,
  // unwanted callback to show up in the count.
  runSeconds(0.3f);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(leftTheScreen);
  EXPECT_EQ(back->getPosition(), Vec2(320, 250));
  EXPECT_EQ(chef->getPosition(), Vec2(512, 650));
  EXPECT_EQ(back->getScaleX(), 1.0f);
  EXPECT_EQ(back->getScaleY(), 1.0f);
  EXPECT_FLOAT_EQ(chef->getScaleX(), -0.7f);
  EXPECT_FLOAT_EQ(chef->getScaleY(), 0.7f);
  EXPECT_EQ(back->getLocalZOrder(), 2);
  EXPECT_EQ(chef->getLocalZOrder(), 0);
  EXPECT_EQ(back->getAnimation()->getCurrentMovementID(), "2");
  EXPECT_EQ(chef->getAnimation()->getCurrentMovementID(), "2");
}

}  // namespace
}  // namespace frosting::test
