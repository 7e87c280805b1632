// The chef on the step screens: the chef walks in, every success cheers, the first brings one customer
// who is never the chef's own child, and coming back from the camera shows the photo or the drawn face.
#include "game/people/LQ_Model.h"
#include "game/screens/GamePeopleLayer.h"
#include "tests/game/people/PeopleTest.h"

namespace frosting::test {
namespace {

using namespace whisk;
using whisk::studio::Bone;

class GamePeopleLayerTest : public PeopleTest {
 protected:
  GamePeopleLayer* show() {
    GamePeopleLayer* layer = GamePeopleLayer::create();
    Scene* scene = Scene::create();
    scene->addChild(layer);
    Director::getInstance()->runWithScene(scene);
    // One second covers the walk-in, so the chef's position can be compared exactly with
    // kChefPlace.
    runSeconds(1);
    return layer;
  }
  void visitCameraAndReturn() {
    Director::getInstance()->pushScene(Scene::create());
    runFrames(2);
    Director::getInstance()->popScene();
    runFrames(2);
  }
};

TEST_F(GamePeopleLayerTest, TheChefStandsTopRightAndEverySuccessCheersWithOneCustomer) {
  // The loop covers the four dressed chefs. The remainder by 4 gives the chef's own plain child, 5
  // % 4 = 1 for example, which must not come as the customer.
  for (int chef = 4; chef <= 7; ++chef) {
    PeopleData::setCurrentPeople(chef);
    GamePeopleLayer* layer = show();
    ASSERT_NE(layer->getCurrentModel(), nullptr);
    EXPECT_EQ(layer->getCurrentModel()->getPeopleIndex(), chef);
    EXPECT_EQ(layer->getCurrentModel()->getPosition(), GamePeopleLayer::kChefPlace);
    layer->happyAnimal();
    LQ_Model* other = layer->getOtherModel();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->getPeopleIndex(), chef % 4);
    EXPECT_LT(other->getPeopleIndex(), 4);
    runSeconds(1);
    layer->happyAnimal();
    EXPECT_EQ(layer->getOtherModel(), other) << "the second success only jumps again";
    EXPECT_EQ(other->getAnimation()->getCurrentMovementID(), "6");
    // The reset drops this chef's scene so the next pass starts with a new layer. The recorded
    // sounds are kept, which is why the total below is 4 chefs times 2 successes = 8.
    Director::getInstance()->reset();
  }
  EXPECT_EQ(played("sound/cheer_star.mp3"), 8u);
}

// A tap on the chef's body (not the face, which asks for a photo) makes the chef hop with the button
// sound: the body took the touch and nothing happened.
TEST_F(GamePeopleLayerTest, TappingTheChefsBodyMakesHerHopWithASound) {
  PeopleData::setCurrentPeople(5);
  GamePeopleLayer* layer = show();
  LQ_Model* chef = layer->getCurrentModel();
  ASSERT_NE(chef, nullptr);
  runSeconds(1);
  const size_t before = played("sound/general/button_general.mp3");
  Bone* leg = chef->getBone("legL");
  ASSERT_NE(leg, nullptr);
  tapAt(chef->convertToWorldSpace(leg->getDisplayBoundingBox().center()));
  EXPECT_EQ(played("sound/general/button_general.mp3"), before + 1);
  EXPECT_EQ(chef->getAnimation()->getCurrentMovementID(), "6");
}

TEST_F(GamePeopleLayerTest, BackFromTheCameraTheChefWearsThePhotoOrTheDrawnFace) {
  PeopleData::setCurrentPeople(5);
  GamePeopleLayer* layer = show();
  LQ_Model* chef = layer->getCurrentModel();
  // The drawn face's frame is noted before a photo exists. Both later checks compare against it:
  // it must be gone while the photo is stored and be back once the photo is removed.
  SpriteFrame* drawn = chef->getFace()->getDisplayNode()->getSpriteFrame();
  ASSERT_TRUE(savePhoto(5, 64, 1.0f));
  visitCameraAndReturn();
  EXPECT_FALSE(chef->getFace()->getDisplayNode()->isFrameDisplayed(drawn));
  EXPECT_EQ(chef->getFace()->getScale().x, 0.8f);
  PeopleData::removePeopleFace(5);
  visitCameraAndReturn();
  EXPECT_TRUE(chef->getFace()->getDisplayNode()->isFrameDisplayed(drawn));
  // Changing the face twice must leave its touch callback in place, or the chef's face would no
  // longer answer a tap.
  EXPECT_TRUE(chef->faceTouchCall != nullptr);
}

}  // namespace
}  // namespace frosting::test
