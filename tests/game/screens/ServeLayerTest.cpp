// The serving screen, played with real drags on the headless GL context: customers one after another,
// the plate onto the customer's spot or back, and a customer's photo through the permission.
#include "game/screens/ServeLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/director/Director.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene2d/Sprite.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/TouchMoveComponent.h"
#include "game/people/LQ_Model.h"
#include "tests/game/screens/EndScreensTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

constexpr Color4B kCupcake{0xff, 0x8f, 0xb1, 255};

// Adds the serving steps to the shared fixture. The waits are sums of the layer's own phase
// constants plus 0.2 s of slack, so they follow when a phase is retimed.
class ServeLayerTest : public EndScreensTest {
 protected:
  // The chef in, the plate on the counter and the first customer standing.
  ServeLayer* showServe() {
    // The picture must be there before the scene starts, since the plate takes its texture and its
    // 300 by 480 size from it. The test without a saved picture leaves this step out and gets
    // another cup.
    putPicture("fileImageCup.png", 300, 480, kCupcake);
    SceneFlow::runFirst("ServeLayer");
    runFrames(1);
    ServeLayer* layer = screen<ServeLayer>();
    EXPECT_NE(layer, nullptr);
    // The check above is an EXPECT because GoogleTest's fatal ASSERT needs a function returning
    // void; a missing layer therefore gets this far and is returned as null for the caller to
    // assert on.
    if (layer) runSeconds(ServeLayer::kWalkSeconds + ServeLayer::kPlateSeconds + ServeLayer::kInputDelay + 0.2f);
    return layer;
  }
  Node* node(ServeLayer* layer, const std::string& name) { return layer->getStudioLayer()->getNodeByName(name); }
  // Picks the plate up at its present centre, so it has to be standing on the counter and
  // accepting input when this is called.
  void dragPlateTo(ServeLayer* layer, Vec2 to) { dragBetween(worldCentre(node(layer, "cupdec")), to); }
  // Serves one customer and waits through the leaving, the next plate's arrival and the input
  // delay, after which another drag can begin.
  void serveOne(ServeLayer* layer) {
    dragPlateTo(layer, worldCentre(node(layer, "limit")));
    runSeconds(ServeLayer::kLeaveSeconds + ServeLayer::kPlateSeconds + ServeLayer::kInputDelay + 0.2f);
  }
};

TEST_F(ServeLayerTest, TheChefComesInOnTheLeftThenThePlateAndACustomerFromTheRight) {
  ServeLayer* layer = showServe();
  ASSERT_NE(layer, nullptr);
  LQ_Model* chef = layer->getChef();
  ASSERT_NE(chef, nullptr);
  EXPECT_EQ(chef->getPeopleIndex(), 5);
  EXPECT_EQ(chef->getPosition(), ServeLayer::kChefPlace);
  EXPECT_LT(chef->getScaleX(), 0) << "facing the customers";
  LQ_Model* customer = layer->getCustomer();
  ASSERT_NE(customer, nullptr);
  EXPECT_LT(customer->getPeopleIndex(), 4);
  // The remainder is 1, so together with the check above the customer can be 0, 2 or 3.
  EXPECT_NE(customer->getPeopleIndex(), 5 % 4) << "never the chef's own child";
  // At its place, or as near as keeps the whole child on the screen (its arm reached past the edge).
  EXPECT_EQ(customer->getPositionY(), ServeLayer::kCustomerPlace.y);
  EXPECT_LE(customer->getPositionX(), ServeLayer::kCustomerPlace.x);
  // The shift that keeps the child on the screen may only go left, and by less than 60 units.
  EXPECT_GT(customer->getPositionX(), ServeLayer::kCustomerPlace.x - 60);
  const Rect body = CocosHelper::worldBoundingBox(customer);
  EXPECT_LE(body.getMaxX(), Director::getInstance()->getVisibleOrigin().x + Director::getInstance()->getVisibleSize().width);
  Node* cup = node(layer, "cupdec");
  EXPECT_TRUE(cup->isVisible());
  auto* picture = dynamic_cast<Sprite*>(cup);
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(picture->getTexture()->path().find("fileImageCup.png"), std::string::npos);
  EXPECT_EQ(cup->getContentSize(), Size(300, 480));
  EXPECT_FLOAT_EQ(cup->getChildByName("plate")->getPositionX(), 150) << "the plate stays under the cupcake";
  EXPECT_NE(layer->getPlateDrag(), nullptr);
  // showServe has already waited out the input delay, so only the difference remains. Together
  // they reach the prompt delay after the plate's arrival, still with the 0.2 s of slack.
  runSeconds(ServeLayer::kPhotoPromptDelay - ServeLayer::kInputDelay);
  EXPECT_TRUE(layer->getFinger()->isVisible()) << "the photo prompt on the customer's face";
  {
    // The hand points up at the face from under the chin: the face frame it is about stays in sight.
    Node* finger = layer->getFinger();
    const Rect hand = CocosHelper::worldBoundingBox(finger);
    // The face box is in the customer's own space while the hand's is in world space, so two
    // opposite corners are converted before the boxes are compared.
    const Rect local = customer->getFace()->getDisplayBoundingBox();
    const Vec2 low = customer->convertToWorldSpace({local.getMinX(), local.getMinY()});
    const Vec2 high = customer->convertToWorldSpace({local.getMaxX(), local.getMaxY()});
    const Rect face(low.x, low.y, high.x - low.x, high.y - low.y);
    // The top of the hand has a narrow window around the chin. For a face 100 high whose lower
    // edge is at 500, it may lie from 490 to 515.
    EXPECT_LE(hand.getMaxY(), face.getMinY() + 0.15f * face.size.height) << "the hand covers the face";
    EXPECT_GE(hand.getMaxY(), face.getMinY() - 10) << "the hand points at the face";
    // This and the next check make the hand straddle the middle of the face, so it cannot pass by
    // standing to one side.
    EXPECT_GT(hand.getMaxX(), face.getMidX());
    EXPECT_LT(hand.getMinX(), face.getMidX());
  }
  EXPECT_EQ(played(ServeLayer::kComingVoice), 1u);
  EXPECT_EQ(played(ServeLayer::kPhotoVoice), 1u);
  for (const char* name : {"btn_home", "btn_camer", "btn_pre"}) EXPECT_TRUE(node(layer, name)->isVisible()) << name;
  EXPECT_FALSE(node(layer, "btn_next")->isVisible());
  EXPECT_EQ(calls("screen food0.0_cupcake_eatserve"), 1u);
}

TEST_F(ServeLayerTest, CustomersAreServedOneAfterAnotherAndNextComesWithTheFirst) {
  ServeLayer* layer = showServe();
  ASSERT_NE(layer, nullptr);
  for (int served = 1; served <= 3; ++served) {
    RefPtr<LQ_Model> customer(layer->getCustomer());  // kept to look at after it has left
    ASSERT_NE(customer, nullptr);
    // The drag is made without serveOne's waits, because the checks below look at the moments
    // between the drop, the departure and the next arrival.
    dragPlateTo(layer, worldCentre(node(layer, "limit")));
    EXPECT_EQ(layer->getServed(), served);
    EXPECT_FALSE(node(layer, "cupdec")->isVisible()) << "the customer has taken the cupcake";
    EXPECT_EQ(customer->getAnimation()->getCurrentMovementID(), "10");
    studio::Bone* hand = customer->getBone("cupcake");
    ASSERT_NE(hand, nullptr);
    EXPECT_FLOAT_EQ(hand->getScale().x, ServeLayer::kHeldScale);
    // With the callback cleared, touching the face of a customer who is leaving can no longer ask
    // for a photo.
    EXPECT_EQ(customer->faceTouchCall, nullptr);
    runSeconds(ServeLayer::kLeaveSeconds + 0.1f);
    EXPECT_EQ(customer->getParent(), nullptr) << "gone out of the door";
    EXPECT_TRUE(node(layer, "cupdec")->isVisible()) << "the next cupcake comes";
    runSeconds(ServeLayer::kPlateSeconds);
    ASSERT_NE(layer->getCustomer(), nullptr);
    EXPECT_NE(layer->getCustomer(), customer.get()) << "the next one walks in";
    EXPECT_TRUE(node(layer, "btn_next")->isVisible());
    // Finishes the input delay, so the next pass can drag the new plate.
    runSeconds(ServeLayer::kInputDelay + 0.2f);
  }
  EXPECT_EQ(played(ServeLayer::kCheer), 3u);
  EXPECT_EQ(played(ServeLayer::kThanksVoice), 3u);
}

// A served customer leaves with the cupcake clear of the buttons: off to the upper left it walked behind
// the top row (home, back, more games) for most of its four seconds; it goes back out by the door.
TEST_F(ServeLayerTest, AServedCustomerLeavesClearOfTheButtons) {
  for (const auto& [width, height] : std::vector<std::pair<float, float>>{{640, 960}, {1080, 1920}, {768, 1024}}) {
    // The frame size is set before the screen is built, so the buttons and the customer are laid
    // out for it.
    setFrame(width, height);
    ServeLayer* layer = showServe();
    ASSERT_NE(layer, nullptr);
    LQ_Model* customer = layer->getCustomer();
    ASSERT_NE(customer, nullptr);
    dragPlateTo(layer, worldCentre(node(layer, "limit")));
    std::vector<std::pair<std::string, Rect>> buttons;
    for (const char* name : {"btn_home", "btn_pre", "moreGames", "btn_camer"}) {
      // A name that is not found is skipped here and shows up in the count below, so a renamed
      // button cannot quietly drop out of the check.
      if (Node* button = node(layer, name)) buttons.push_back({name, CocosHelper::worldBoundingBox(button)});
    }
    ASSERT_EQ(buttons.size(), 4u);
    std::ostringstream behind;
    // Samples every 6 frames, a tenth of a second, and stops just short of the departure's end.
    // With 4 s to leave, the samples run from 0 to 228. The parent is tested on each pass because
    // the conversions below go through it.
    for (int frames = 0; frames < 60 * ServeLayer::kLeaveSeconds - 6 && customer->getParent(); frames += 6) {
      const Rect box = customer->getBoundingBox();
      const Vec2 a = customer->getParent()->convertToWorldSpace(box.origin);
      const Vec2 b = customer->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
      // A mirrored node can swap the converted corners, so the smaller coordinate becomes the
      // origin and the size is made positive: corners at x 300 and 200 give a box at 200, 100
      // wide.
      const Rect body(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
      for (const auto& [name, button] : buttons) {
        if (body.intersectsRect(button)) behind << " " << name << " after " << frames << " frames;";
      }
      runFrames(6);
    }
    // Overlaps are gathered as text and compared once, so a failure lists each button and the
    // frame count for that screen size.
    EXPECT_EQ(behind.str(), "") << width << " x " << height;
    // Lets the departure finish before the next size starts the screen afresh.
    runSeconds(1);
  }
}

TEST_F(ServeLayerTest, APlateDroppedAwayFromTheCustomerSlidesBackAndServesNobody) {
  ServeLayer* layer = showServe();
  ASSERT_NE(layer, nullptr);
  Node* cup = node(layer, "cupdec");
  const Vec2 start = cup->getPosition();
  dragPlateTo(layer, {320, 820});
  runSeconds(0.5f);
  EXPECT_EQ(layer->getServed(), 0);
  EXPECT_TRUE(cup->isVisible());
  // The slide back may end a fraction off, so the plate is allowed to be up to one unit from its
  // start.
  EXPECT_LT(cup->getPosition().distance(start), 1);
  EXPECT_EQ(node(layer, "plates_shadow")->getOpacity(), 255) << "the shadow is back under it";
  EXPECT_FALSE(node(layer, "btn_next")->isVisible());
}

TEST_F(ServeLayerTest, ACustomersFaceTakesAPhotoOnlyAfterThePermissionIsGranted) {
  ServeLayer* layer = showServe();
  ASSERT_NE(layer, nullptr);
  LQ_Model* customer = layer->getCustomer();
  ASSERT_NE(customer->faceTouchCall, nullptr);
  // A real tap at the centre of the face, converted to world space, covers the touch handling as
  // well as the callback.
  tapAt(customer->convertToWorldSpace({customer->getFace()->getDisplayBoundingBox().getMidX(),
                                       customer->getFace()->getDisplayBoundingBox().getMidY()}));
  EXPECT_EQ(calls("permissions 1 8388612"), 1u);
  // The answer carries the same 1 as the request counted above. Refusing must leave the serving
  // scene alone on the stack.
  host.permissionAnswer(1, false);
  runFrames(3);
  EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u) << "refused: no camera";
  // Called directly this time. It works only because the refusal left the callback in place, so
  // the customer can be asked again.
  customer->faceTouchCall(customer);
  host.permissionAnswer(1, true);
  runFrames(3);
  EXPECT_EQ(SceneFlow::currentScreen(), "CamerLayer");
  // The camera screen learns whose photo it takes from this shared index, which must be the
  // customer who was touched.
  EXPECT_EQ(PeopleData::getCamerPeopele(), customer->getPeopleIndex());
  EXPECT_EQ(customer->faceTouchCall, nullptr);
  EXPECT_FALSE(layer->getFinger()->isVisible());
}

TEST_F(ServeLayerTest, BackFromTheCameraTheCustomerWearsTheNewPhotoAndThePlateHintShows) {
  ServeLayer* layer = showServe();
  ASSERT_NE(layer, nullptr);
  LQ_Model* customer = layer->getCustomer();
  // Holding a reference keeps the frame alive while the face changes, so the later comparison is
  // against the same object.
  RefPtr<SpriteFrame> frame(customer->getFace()->getDisplayNode()->getSpriteFrame());  // the photo frame
  customer->faceTouchCall(customer);
  host.permissionAnswer(1, true);
  runFrames(3);
  // The photo is put in place under the customer's own index while the camera is still on top,
  // because the face is expected to have changed within three frames of the pop.
  putPicture("myHead" + std::to_string(customer->getPeopleIndex()) + ".png", 64, 64, {40, 90, 200, 255});
  SceneFlow::pop();
  runFrames(3);
  EXPECT_FALSE(customer->getFace()->getDisplayNode()->isFrameDisplayed(frame.get())) << "the photo, not the frame";
  EXPECT_TRUE(layer->getFinger()->isVisible()) << "the drag hint from the plate to the customer";
}

TEST_F(ServeLayerTest, WithoutASavedPictureTheCupAndBakedTopAreServedNotAnEmptyCup) {
  // Starts the screen directly, since showServe would save a picture first; the wait is the same
  // sum.
  SceneFlow::runFirst("ServeLayer");
  runSeconds(ServeLayer::kWalkSeconds + ServeLayer::kPlateSeconds + ServeLayer::kInputDelay + 0.2f);
  ServeLayer* layer = screen<ServeLayer>();
  ASSERT_NE(layer, nullptr);
  auto* cup = dynamic_cast<Sprite*>(node(layer, "cupdec"));
  ASSERT_NE(cup, nullptr);
  EXPECT_EQ(cup->getTexture()->path().find("cup0.png"), std::string::npos);
  // The cup (280 × 300) with the top's crown over its rim: 236 + half the 200-high top.
  EXPECT_EQ(cup->getContentSize(), Size(280, 336));
  dragPlateTo(layer, worldCentre(node(layer, "limit")));
  EXPECT_EQ(layer->getServed(), 1);
}

TEST_F(ServeLayerTest, BackToDecorationAndOnToTheNextCupcake) {
  ServeLayer* layer = showServe();
  ASSERT_NE(layer, nullptr);
  // The button to go on is hidden until a customer has been served, so one has to be served before
  // the tap.
  serveOne(layer);
  tap(node(layer, "btn_next"));
  runSeconds(1);
  EXPECT_EQ(SceneFlow::currentScreen(), "ChoosePeople");
}

}  // namespace
}  // namespace frosting::test
