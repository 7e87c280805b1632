// Choosing the chef, played in process: the children walk in, a bench child swaps with the chef (taps
// during the swap do nothing), and a photo taken for the chef brings the dress and the hat exactly once.
#include <cmath>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/storage/KeyValueStore.h"
#include "game/people/LQ_Model.h"
#include "game/screens/ChoosePeople.h"
#include "tests/game/people/PeopleTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

// Each test builds its screen with show(), which returns once the walk-in is over. The raw
// pointers the tests keep rely on the running scene holding the screen alive.
class ChoosePeopleTest : public PeopleTest {
 protected:
  void SetUp() override {
    PeopleTest::SetUp();
    // The finger prompt flag lives in the key-value store, so a value written by one test would
    // reach the next. Deleting it makes reads fall back to their default of true.
    KeyValueStore::getInstance().deleteValueForKey(ChoosePeople::kFingerPromptKey);
  }
  ChoosePeople* show() {
    ChoosePeople* screen = ChoosePeople::create();
    EXPECT_NE(screen, nullptr);
    Scene* scene = Scene::create();
    scene->addChild(screen);
    Director::getInstance()->runWithScene(scene);
    // The walk-in has to finish first: the tests compare final scales and tap the children where
    // they have come to rest.
    runSeconds(2.5f);
    return screen;
  }
  static LQ_Model* benchChild(ChoosePeople* screen) {
    for (LQ_Model* model : screen->getPeople()) {
      if (model != screen->getChosen()) return model;
    }
    return nullptr;
  }
  void tapModel(LQ_Model* model) {
    // The tap lands on the left leg, away from the face, which has a click handler of its own. The
    // bone's box is in the model's space, so its centre is converted to world space before the
    // tap.
    tapAt(model->convertToWorldSpace(model->getBone("legL")->getDisplayBoundingBox().center()));
  }
  // Comes back from a pushed screen, as the camera screen's close does.
  void visitCameraAndReturn() {
    // Pushing an empty scene takes the screen off stage and popping it brings the screen back. The
    // two frames after each call let the scene change take effect.
    Director::getInstance()->pushScene(Scene::create());
    runFrames(2);
    Director::getInstance()->popScene();
    runFrames(2);
  }
};

TEST_F(ChoosePeopleTest, TheChefWalksInAndTheOtherThreeFollowOntoTheBench) {
  PeopleData::setCurrentPeople(6);
  ChoosePeople* screen = show();
  ASSERT_EQ(screen->getPeople().size(), 4u);
  // The stored chef is 6, a dressed form. Its plain form is four lower, 6 - 4 = 2, and that is the
  // model that walks in while no photo exists.
  EXPECT_EQ(screen->getChosen()->getPeopleIndex(), 2) << "no photo yet: the plain form";
  std::vector<int> persons;
  for (LQ_Model* model : screen->getPeople()) persons.push_back(model->getPeopleIndex());
  EXPECT_EQ(persons, (std::vector<int>{2, 0, 1, 3}));
  EXPECT_EQ(screen->getPeople()[1]->getScaleX(), -0.7f);
  EXPECT_TRUE(screen->getFinger()->isVisible());
  EXPECT_EQ(played("sound/Voice Over/tap to choose chef.mp3"), 1u);
}

TEST_F(ChoosePeopleTest, ABenchChildSwapsWithTheChefAndTapsDuringTheSwapDoNothing) {
  ChoosePeople* screen = show();
  LQ_Model* chef = screen->getChosen();
  LQ_Model* tapped = benchChild(screen);
  ASSERT_TRUE(chef && tapped);
  const size_t sounds = played("sound/general/button_general.mp3");
  tapModel(chef);
  EXPECT_EQ(screen->getChosen(), chef) << "tapping the chef changes nothing";
  EXPECT_EQ(played("sound/general/button_general.mp3"), sounds + 1) << "but she hops with a sound";
  EXPECT_EQ(chef->getAnimation()->getCurrentMovementID(), "6");
  tapModel(tapped);
  EXPECT_EQ(PeopleData::getCurrentPeople(), tapped->getPeopleIndex() + 4);
  LQ_Model* other = screen->getPeople()[2];
  tapModel(other);  // during the swap
  runSeconds(1.5f);
  EXPECT_EQ(screen->getChosen(), tapped);
  EXPECT_EQ(PeopleData::getCurrentPeople(), tapped->getPeopleIndex() + 4);
  EXPECT_EQ(chef->getScaleX(), -0.7f);
  EXPECT_EQ(tapped->getScaleX(), 1.0f);
}

// The bench runs level with the corner buttons, so its children pop up on their spots instead of walking
// in behind the buttons. One tapped while it is still growing trades the size it was growing to: the chef
// sits down at the bench's size, and the child stands at the chef's.
TEST_F(ChoosePeopleTest, ABenchChildTappedWhileItPopsUpSwapsAtFullSize) {
  ChoosePeople* screen = ChoosePeople::create();
  ASSERT_NE(screen, nullptr);
  Scene* scene = Scene::create();
  scene->addChild(screen);
  Director::getInstance()->runWithScene(scene);
  LQ_Model* growing = nullptr;
  for (int frame = 0; frame < 120 && !growing; ++frame) {
    runFrames(1);
    LQ_Model* child = benchChild(screen);
    if (child && std::abs(child->getScaleY()) > 0.3f && std::abs(child->getScaleY()) < 0.6f) growing = child;
  }
  ASSERT_NE(growing, nullptr) << "a bench child popping up";
  LQ_Model* chef = screen->getChosen();
  tapModel(growing);
  runSeconds(1.5f);
  EXPECT_EQ(screen->getChosen(), growing);
  EXPECT_FLOAT_EQ(chef->getScaleX(), -0.7f);
  EXPECT_FLOAT_EQ(chef->getScaleY(), 0.7f);
  EXPECT_FLOAT_EQ(growing->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(growing->getScaleY(), 1.0f);
}

TEST_F(ChoosePeopleTest, APhotoForThePlainChefBringsTheDressAndTheHatOnce) {
  ChoosePeople* screen = show();
  screen->faceClick(screen->getChosen());
  EXPECT_EQ(PeopleData::getCamerPeopele(), 4);
  EXPECT_FALSE(KeyValueStore::getInstance().getBoolForKey(ChoosePeople::kFingerPromptKey, true));
  ASSERT_TRUE(savePhoto(4, 64, 1.0f));  // what the camera screen stores
  visitCameraAndReturn();
  EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isTouchLocked()) << "no input during the fly-in";
  runSeconds(3);
  EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isTouchLocked());
  LQ_Model* chef = screen->getChosen();
  EXPECT_EQ(chef->getPeopleIndex(), 4);
  EXPECT_NE(chef->getBone("hat")->getDisplayNode(), nullptr) << "the chef keeps the hat";
  EXPECT_EQ(played("sound/general/draw_success.mp3"), 2u);
  EXPECT_EQ(played("sound/Voice Over/you are the chef.mp3"), 1u);
  EXPECT_EQ(screen->getPeople().size(), 4u);

  visitCameraAndReturn();  // back again with the same photo: no second fly-in
  runSeconds(3);
  EXPECT_EQ(played("sound/Voice Over/you are the chef.mp3"), 1u);

  PeopleData::removePeopleFace(4);  // the photo was deleted on the camera screen
  visitCameraAndReturn();
  EXPECT_EQ(screen->getChosen()->getPeopleIndex(), 0);
  EXPECT_EQ(screen->getPeople().size(), 4u);
}

TEST_F(ChoosePeopleTest, OnlyAGrantedRequestOfCodeOneOpensTheCamera) {
  ChoosePeople* screen = show();
  // Two near misses: a grant with the wrong code, then the right code without a grant. Neither may
  // reach the camera path, so the prompt flag stays unwritten.
  screen->onPermissionGrantedResult(2, true);
  screen->onPermissionGrantedResult(1, false);
  runFrames(2);
  EXPECT_TRUE(loggedContaining("was not  granted,requestcode = 1"));
  EXPECT_FALSE(loggedContaining("was granted"));
  EXPECT_TRUE(KeyValueStore::getInstance().getBoolForKey(ChoosePeople::kFingerPromptKey, true));
}

}  // namespace
}  // namespace frosting::test
