// The item strip played with a finger: taps, scrolls, pull-outs, drops and glides back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/framework/kds/CupAdapter.h"
#include "game/framework/kds/MoveSprite.h"
#include "game/framework/kds/MyScollView.h"
#include "tests/game/framework/kds/KdsTestSupport.h"

namespace kds_test {
namespace {

using whisk::effects_test::PrintTo;

using KDS::EventSprite;
using KDS::MyBaseAdapter;
using KDS::MyScollView;
using whisk::Color4B;
using whisk::Rect;

constexpr Color4B kRed{255, 0, 0, 255};

// One call of the adapter's click handler, kept so that tests can check both how many clicks came
// and which item they named.
struct Click {
  EventSprite* item;
  unsigned int index;
};

// A 400 × 82 horizontal strip centred at (320, 200): its view spans x 120..520, y 159..241. Items are
// 100 × 60, so their centres sit at strip x 70, 200, 330, ... (world 190, 320, 450, ...), world y 200.
class StripTest : public KdsTest {
 protected:
  void SetUp() override {
    KdsTest::SetUp();
    writePicture("item.png", 100, 60, kRed);
    list = MyScollView::create(400, 82);
    list->setSpace(15);
    list->setMarginLeft(20);
    list->setDirection(MyScollView::Direction::horizontal);
    list->setPosition(320, 200);
    scene->addChild(list);
  }

  // Installs the recording click handler before the strip takes the adapter, then runs a frame so
  // that the items are in place for touches. The handler also checks that the strip passed to it
  // is this one.
  void show(MyBaseAdapter* adapter) {
    adapter->setItemClick([this](EventSprite* item, unsigned int index, MyScollView* strip) {
      EXPECT_EQ(strip, list);
      clicks.push_back({item, index});
    });
    list->changeAdapter(adapter);
    runFrames(1);
  }
  std::vector<std::string> paths(int count) { return std::vector<std::string>(count, "item.png"); }
  // Goes through the item's current parent, so it gives the right place both inside the scrolling
  // container and on the top layer, where a pulled-out item lives.
  Vec2 worldOf(EventSprite* item) { return item->getParent()->convertToWorldSpace(item->getPosition()); }
  // Holds only for 100-wide items while the strip is not scrolled: the strip's left edge, 120,
  // plus 70 gives 190 for item 0, and each further item adds 130.
  Vec2 itemCentre(int i) { return {190.0f + 130.0f * i, 200}; }

  MyScollView* list = nullptr;
  std::vector<Click> clicks;
};

TEST_F(StripTest, LaysItemsOutWithTwoSpacesBetweenNeighbours) {
  show(MyBaseAdapter::create(paths(6)));
  ASSERT_EQ(list->getItems().size(), 6u);
  for (int i = 0; i < 6; ++i) {
    // The first centre is the left margin 20 plus half a width, 50. Each step is a width plus the
    // space on both sides, 100 + 2 × 15 = 130, so item 2 sits at 330.
    EXPECT_FLOAT_EQ(list->getItems()[i]->getPositionX(), 70.0f + 130.0f * i);
    // Items are centred across the strip: half of its height 82 is 41.
    EXPECT_FLOAT_EQ(list->getItems()[i]->getPositionY(), 41.0f);
    EXPECT_EQ(list->getItems()[i]->getParent(), list->getInnerContainer());
  }
  // x after the last item is 20 + 6 × 130; the last spacing value is given back.
  EXPECT_EQ(list->getInnerContainerSize(), whisk::Size(20 + 6 * 130 - 15, 41 + 30));
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(StripTest, AnEmptyAdapterLeavesOnlyTheMargins) {
  list->setMarginRight(7);
  list->setMarginTop(3);
  list->setMarginBottom(2);
  show(MyBaseAdapter::create({}));
  EXPECT_TRUE(list->getItems().empty());
  // With no items the final spacing is still taken off, so the width is 20 + 7 - 15 = 12. The
  // height is the two margins around the centre line, 2 + 41 + 3 = 46.
  EXPECT_EQ(list->getInnerContainerSize(), whisk::Size(20 + 7 - 15, 2 + 41 + 3));
}

TEST_F(StripTest, AVerticalStripStacksTheFirstItemOnTop) {
  list->setDirection(MyScollView::Direction::vertical);
  show(MyBaseAdapter::create(paths(3)));
  const auto& items = list->getItems();
  EXPECT_FLOAT_EQ(items[2]->getPositionY(), 30);
  EXPECT_FLOAT_EQ(items[1]->getPositionY(), 30 + 60 + 15);
  EXPECT_FLOAT_EQ(items[0]->getPositionY(), 30 + 2 * (60 + 15));
  whisk::Size content = list->getInnerContainerSize();
  EXPECT_FLOAT_EQ(content.height, 3 * 60 + 2 * 15);
  EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 82 - content.height);
}

TEST_F(StripTest, ChangingTheAdapterReplacesEveryItem) {
  show(MyBaseAdapter::create(paths(4)));
  show(MyBaseAdapter::create(paths(2)));
  EXPECT_EQ(list->getItems().size(), 2u);
  EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 2u);
  // Calling updateButton by hand after a change must not add the items a second time, so the child
  // count stays at two.
  list->updateButton();
  EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 2u);
}

struct TapCase {
  const char* name;
  float along;  // how far the finger slides along the strip before it lifts
  bool clicked;
};

class StripTapTest : public StripTest, public ::testing::WithParamInterface<TapCase> {};

// The slide takes two moves and stays parallel to the strip. Nine units still click and eleven do
// not; the case of -11 shows that the distance counts in either direction.
TEST_P(StripTapTest, AFingerThatSlidesMoreThanTenUnitsScrollsInsteadOfClicking) {
  show(MyBaseAdapter::create(paths(6)));
  Vec2 start = itemCentre(1);
  Vec2 end = start + Vec2(GetParam().along, 0);
  press(start);
  slide(start, end, 2);
  release(end);
  // The count is asserted before clicks[0] is read, since the list may be empty.
  ASSERT_EQ(clicks.size(), GetParam().clicked ? 1u : 0u);
  if (GetParam().clicked) {
    EXPECT_EQ(clicks[0].index, 1u);
    EXPECT_EQ(clicks[0].item, list->getItems()[1].get());
  }
}

INSTANTIATE_TEST_SUITE_P(Thresholds, StripTapTest,
                         ::testing::Values(TapCase{"still", 0, true}, TapCase{"nine_units", 9, true},
                                           TapCase{"eleven_units", 11, false}, TapCase{"back_left", -11, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The view ends at x 520, so item 3 at 580 lies wholly outside it. The item still exists there as
// a node, and only the strip's refusal keeps the tap from reaching it.
TEST_F(StripTest, ATapOutsideTheClippedViewIsRefused) {
  show(MyBaseAdapter::create(paths(6)));
  Vec2 hidden = itemCentre(3);  // world x 580: scrolled out of the view on the right
  press(hidden);
  release(hidden);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(StripTest, DraggingAlongTheStripScrollsIt) {
  show(MyBaseAdapter::create(paths(6)));
  // Twenty moves of 10 units to the left. The container's x falls as later items come into view.
  drag(itemCentre(2), itemCentre(2) - Vec2(200, 0), 20);
  // Two seconds let any motion after the lift play out. The check is therefore a loose bound and
  // not an exact position.
  runFrames(120);
  EXPECT_LT(list->getInnerContainerPosition().x, -100);
  EXPECT_TRUE(clicks.empty());
}

class DropStripTest : public StripTest {
 protected:
  // Category and limit are given to the adapter before show, which is when the strip gets its
  // items from it.
  void SetUp() override {
    StripTest::SetUp();
    auto* adapter = CupAdapter::create(paths(6));
    adapter->setCurrentcategory("liner");
    adapter->setLimit(target);
    show(adapter);
  }
  // The unchecked cast relies on the strip being filled by a CupAdapter, whose items are
  // MoveSprites. It must not be used after showing a plain MyBaseAdapter.
  KDS::MoveSprite* item(int i) { return static_cast<KDS::MoveSprite*>(list->getItems()[i].get()); }

  // Covers x 150..450 and y 500..700, well above the strip's top edge at 241, so an item has to be
  // pulled out to reach it.
  Rect target{150, 500, 300, 200};  // world
};

TEST_F(DropStripTest, ItemsAreNamedAfterTheirPicturesAndTestedOnRelease) {
  EXPECT_EQ(item(0)->getName(), "item.png");
  EXPECT_EQ(item(0)->getMoveType(), KDS::kMoveCheckOnEnd);
}

// A pull at right angles to the strip takes the item out: after 40 units it has moved to the top
// layer, and from then on it follows the finger. The drop at (300, 600) is inside the target,
// which is what makes the release count as a click.
TEST_F(DropStripTest, AnItemPulledStraightUpAndDroppedOnTheTargetIsClicked) {
  Vec2 start = itemCentre(1);
  press(start);
  slide(start, start + Vec2(0, 40), 4);
  EXPECT_EQ(item(1)->getParent(), list->getTopLayer());
  slide(start + Vec2(0, 40), {300, 600}, 10);
  EXPECT_TRUE(worldOf(item(1)).distance({300, 600}) < 0.5f);
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));  // the strip held still
  release({300, 600});
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].index, 1u);
  // It stays out until the screen sends it back.
  runFrames(30);
  EXPECT_EQ(item(1)->getParent(), list->getTopLayer());
}

// The end point is about 113 units to the left and 41 down. That is as far across the strip as the
// 40-unit pull that takes an item out, so what decides is the angle of the path and not the
// distance across.
TEST_F(DropStripTest, AnItemDraggedAtTwentyDegreesStaysInTheScrollingStrip) {
  Vec2 start = itemCentre(1);
  Vec2 end = start + Vec2(std::cos(20 * 3.14159265f / 180), std::sin(20 * 3.14159265f / 180)) * -120;
  press(start);
  slide(start, end, 12);
  EXPECT_EQ(item(1)->getParent(), list->getInnerContainer());
  EXPECT_LT(list->getInnerContainerPosition().x, -60);
  release(end);
  EXPECT_TRUE(clicks.empty());
}

// The drop at (190, 400) is below the target's lower edge at 500, so there is no click. The way
// back takes 0.2 s, or 12 frames: after 6 the item is half way between 400 and 200, after 11 it is
// not yet done, and the twelfth puts it back in the container.
TEST_F(DropStripTest, AnItemDroppedOutsideTheTargetGlidesBackIntoItsPlace) {
  Vec2 start = itemCentre(0);
  press(start);
  slide(start, {190, 400}, 10);
  release({190, 400});
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(item(0)->isBackFinished());
  runFrames(5);  // with the release's frame, 0.1 s: half way back
  EXPECT_NEAR(worldOf(item(0)).y, 300, 0.5f);
  runFrames(5);
  EXPECT_FALSE(item(0)->isBackFinished());
  runFrames(1);  // 0.2 s
  EXPECT_TRUE(item(0)->isBackFinished());
  EXPECT_EQ(item(0)->getParent(), list->getInnerContainer());
  // The position is again in the container's own units, (70, 41), exactly where the layout first
  // put the item.
  EXPECT_EQ(item(0)->getPosition(), Vec2(70, 41));
  EXPECT_EQ(item(0)->getLocalZOrder(), 0);
  EXPECT_TRUE(clicks.empty());
  // Back in the strip, a tap on a drop item only glides it back again.
  press(start);
  release(start);
  EXPECT_TRUE(clicks.empty());
}

// The drop lands on the target, so item 0 stays out and keeps the strip blocked until moveBack is
// called. A screen that never calls it would leave the strip deaf to touches.
TEST_F(DropStripTest, WhileAnItemIsOutTheStripRefusesOtherTouches) {
  Vec2 start = itemCentre(0);
  press(start);
  slide(start, {300, 600}, 10);
  release({300, 600});
  ASSERT_EQ(clicks.size(), 1u);
  // Another item cannot be pulled, and the strip cannot be scrolled.
  press(itemCentre(1));
  slide(itemCentre(1), itemCentre(1) + Vec2(0, 100), 5);
  release(itemCentre(1) + Vec2(0, 100));
  EXPECT_EQ(item(1)->getParent(), list->getInnerContainer());
  drag(itemCentre(2), itemCentre(2) - Vec2(150, 0), 10);
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
  EXPECT_EQ(clicks.size(), 1u);
  // Sent back by the screen, it returns and the strip answers again.
  item(0)->moveBack();
  // One frame more than the 12 that the glide takes.
  runFrames(13);
  EXPECT_EQ(item(0)->getParent(), list->getInnerContainer());
  drag(itemCentre(2), itemCentre(2) - Vec2(150, 0), 10);
  EXPECT_LT(list->getInnerContainerPosition().x, -50);
}

// The pulled-out item is at y 600 while the view ends at 241, so it can only be seen if it is
// drawn outside the clipping. Item 3 at x 580 has stayed in the strip, and its place is empty.
TEST_F(DropStripTest, APulledOutItemIsDrawnOutsideTheStripClipping) {
  Vec2 start = itemCentre(0);
  press(start);
  slide(start, {300, 600}, 10);
  release({300, 600});
  whisk::PixelImage frame = drawAlone(scene, 640, 960);
  EXPECT_TRUE(colorNear(pixelAt(frame, 300, 600), kRed));   // the pulled-out item, far above the strip
  EXPECT_TRUE(colorNear(pixelAt(frame, 320, 200), kRed));   // an item inside the view
  EXPECT_TRUE(colorNear(pixelAt(frame, 580, 200), {0, 0, 0, 0}));  // an item clipped off on the right
}

// With no limit set there is no place where a drop could succeed, so the release is heard as a
// cancel and the piece goes back.
TEST_F(StripTest, AMoveItemOfReleaseTypeWithoutALimitAlwaysGlidesBack) {
  writePicture("piece.png", 40, 40, kRed);
  auto* piece = KDS::MoveSprite::create("piece.png");
  piece->setMoveType(KDS::kMoveCheckOnEnd);
  piece->setPosition(100, 700);
  // Records (100, 700) as the place the glide returns to, so it has to follow setPosition.
  piece->savePosition();
  int cancels = 0;
  piece->touchCancelFunction = [&](EventSprite*, int, whisk::Touch*) { ++cancels; };
  scene->addChild(piece, 3);
  runFrames(1);
  press({100, 700});
  // While held, the piece is lifted above its neighbours. Its own order, 3, is restored once the
  // glide has ended.
  EXPECT_EQ(piece->getLocalZOrder(), KDS::MoveSprite::kTopZOrder);
  slide({100, 700}, {300, 650}, 5);
  EXPECT_EQ(piece->getPosition(), Vec2(300, 650));
  release({300, 650});
  EXPECT_EQ(cancels, 1);
  runFrames(13);
  EXPECT_EQ(piece->getPosition(), Vec2(100, 700));
  EXPECT_EQ(piece->getLocalZOrder(), 3);
  // No touch can catch it while it glides.
  press({300, 650});
  slide({300, 650}, {320, 650}, 2);
  release({320, 650});
  EXPECT_EQ(cancels, 1);
}

// The finger goes on to 400 in moves of 10, while the limit ends at x 250. The piece stops between
// 240 and 250, so it is the centre that is held inside: keeping the whole 40-wide picture in would
// stop it at 230.
TEST_F(StripTest, AMoveItemOfStepTypeNeverLeavesItsLimit) {
  writePicture("piece.png", 40, 40, kRed);
  auto* piece = KDS::MoveSprite::create("piece.png");
  piece->setMoveType(KDS::kMoveCheckAlways);
  piece->setRect(LQRect::create(Rect(50, 650, 200, 100)));
  piece->setPosition(100, 700);
  scene->addChild(piece);
  runFrames(1);
  press({100, 700});
  slide({100, 700}, {400, 700}, 30);
  EXPECT_LE(piece->getPositionX(), 250);
  EXPECT_GE(piece->getPositionX(), 240);
  release({400, 700});
}

}  // namespace
}  // namespace kds_test
