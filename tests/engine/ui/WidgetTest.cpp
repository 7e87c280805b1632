// Widgets under a finger: ended only when released inside, the pressed picture while held, check
// boxes toggling, and scroll views that scroll, take touches over from their buttons, glide and bounce.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/studio/StudioTest.h"

namespace whisk::test {
namespace {

using ui::Widget;
using Type = TouchPhase;

// Adds the pictures and a recorder of touch phases to the studio fixture. Being 100 × 50, a button
// reaches 50 to each side of its position and 25 up and down.
class WidgetTest : public StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    putPicture("btn.png", 100, 50);
    putPicture("btn_p.png", 100, 50);
    putPicture("box.png", 40, 40);
    putPicture("tick.png", 30, 30);
  }

  // The listener writes to the fixture's member and not to a local, so it stays valid for as long
  // as the button can be touched in the test.
  ui::Button* button(Vec2 at) {
    ui::Button* b = ui::Button::create("btn.png", "btn_p.png");
    b->setPosition(at);
    b->addTouchEventListener([this](Ref*, Type type) { seen.push_back(type); });
    return b;
  }

  std::vector<Type> seen;
};

TEST_F(WidgetTest, ReleasedInsideEndsReleasedOutsideCancels) {
  ui::Button* b = button({200, 200});  // covers 150..250 × 175..225
  scene->addChild(b);
  press({200, 200});
  // The picture changes with the press itself, before any frame has run.
  EXPECT_EQ(b->getShownRenderer(), b->getRendererClicked());
  move({210, 205});
  release({210, 205});
  EXPECT_EQ(seen, (std::vector<Type>{Type::began, Type::moved, Type::ended}));
  EXPECT_EQ(b->getShownRenderer(), b->getRendererNormal());

  // Cleared so that the second touch is compared on its own.
  seen.clear();
  press({200, 200});
  move({400, 400});
  EXPECT_EQ(b->getShownRenderer(), b->getRendererNormal());  // the finger left: no longer pressed
  release({400, 400});
  EXPECT_EQ(seen, (std::vector<Type>{Type::began, Type::moved, Type::cancelled}));
}

// Each block undoes the previous setting before it makes the next, so only one reason at a time
// keeps the touch away. One check at the end is enough, because not even a began may arrive.
TEST_F(WidgetTest, TouchesOutsideDisabledOrHiddenWidgetsAreNotClaimed) {
  ui::Button* b = button({200, 200});
  scene->addChild(b);
  press({10, 10});
  release({10, 10});
  b->setEnabled(false);
  press({200, 200});
  release({200, 200});
  b->setEnabled(true);
  b->setVisible(false);
  press({200, 200});
  release({200, 200});
  b->setVisible(true);
  b->setTouchEnabled(false);
  press({200, 200});
  release({200, 200});
  EXPECT_TRUE(seen.empty());
}

TEST_F(WidgetTest, ACheckBoxTogglesOnReleaseInside) {
  ui::CheckBox* box = ui::CheckBox::create("box.png", "", "tick.png", "", "");
  ASSERT_TRUE(box);
  box->setPosition(100, 100);
  scene->addChild(box);
  std::vector<ui::CheckBox::EventType> boxEvents;
  box->addEventListener([&](Ref*, ui::CheckBox::EventType type) { boxEvents.push_back(type); });
  press({100, 100});
  // The press alone must not toggle the box, or sliding off could no longer call it off.
  EXPECT_FALSE(box->isSelected());
  release({100, 100});
  EXPECT_TRUE(box->isSelected());
  press({100, 100});
  release({300, 300});  // outside: no change
  EXPECT_TRUE(box->isSelected());
  press({100, 100});
  release({100, 100});
  EXPECT_FALSE(box->isSelected());
  // Three touches but two events: the one released outside reports nothing.
  EXPECT_EQ(boxEvents, (std::vector<ui::CheckBox::EventType>{ui::CheckBox::EventType::selected,
                                                          ui::CheckBox::EventType::unselected}));
}

class ScrollViewTest : public WidgetTest {
 protected:
  // Content 1200 wide in a view of 400 can move by 800, so the inner container's x runs from 0 at
  // the left end to -800 at the right. The button covers 50..150 × 75..125, which decides whether
  // a test's press lands on it.
  void SetUp() override {
    WidgetTest::SetUp();
    view = ui::ScrollView::create();
    view->setDirection(ui::ScrollView::Direction::horizontal);
    view->setContentSize({400, 200});
    view->setInnerContainerSize({1200, 200});
    view->setPosition(0, 0);
    item = button({100, 100});
    view->addChild(item);
    scene->addChild(view);
  }

  ui::ScrollView* view = nullptr;
  ui::Button* item = nullptr;
};

TEST_F(ScrollViewTest, ADragOnAButtonScrollsAndCancelsTheButton) {
  press({100, 100});
  // Twelve steps of 5 move the finger 60 to the left. Less the 8 that detect the drag, some 50
  // remain, so the bound of -40 leaves room.
  for (int x = 95; x >= 40; x -= 5) {
    move({float(x), 100});
    runFrames(1);
  }
  release({40, 100});
  // The button gets the touch first and loses it once the view recognises a drag, so it must see
  // cancelled and never ended.
  EXPECT_EQ(seen.front(), Type::began);
  EXPECT_EQ(seen.back(), Type::cancelled);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), Type::ended), 0);
  // The first 8 units only decide that this is a drag; the rest moved the content.
  EXPECT_LT(view->getInnerContainerPosition().x, -40);
  EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0);
}

TEST_F(ScrollViewTest, ReleasedWithSpeedItGlidesAndSlowsDown) {
  // Beside the button, so the view itself takes the touch.
  press({300, 150});
  for (int x = 290; x >= 200; x -= 10) {
    move({float(x), 150});
    runFrames(1);
  }
  release({200, 150});
  float released = view->getInnerContainerPosition().x;
  runFrames(10);
  float after10 = view->getInnerContainerPosition().x;
  runFrames(10);
  float after20 = view->getInnerContainerPosition().x;
  EXPECT_LT(after10, released);
  // The finger moved 10 per frame, or 600 a second, which makes at most 100 in ten frames.
  EXPECT_LT(released - after10, 600.0f * 10 / 60);  // never faster than the finger
  // Compares the distances covered in two spans of ten frames each.
  EXPECT_LT(after10 - after20, released - after10);  // slowing down
  runFrames(300);
  EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, PulledPastTheStartItBouncesBack) {
  std::vector<ui::ScrollView::EventType> scrollEvents;
  view->addEventListener([&](Ref*, ui::ScrollView::EventType type) { scrollEvents.push_back(type); });
  press({200, 150});
  for (int x = 210; x <= 300; x += 10) {
    move({float(x), 150});
    runFrames(1);
  }
  // A positive x means that the content is pulled beyond its left end.
  EXPECT_GT(view->getInnerContainerPosition().x, 0);
  EXPECT_LT(view->getInnerContainerPosition().x, 90);  // at half the finger's speed past the end
  release({300, 150});
  // One second, enough for the content to return and for the closing event to be sent.
  runFrames(60);
  EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0);
  EXPECT_NE(std::find(scrollEvents.begin(), scrollEvents.end(), ui::ScrollView::EventType::bounceLeft), scrollEvents.end());
  EXPECT_NE(std::find(scrollEvents.begin(), scrollEvents.end(), ui::ScrollView::EventType::autoscrollEnded), scrollEvents.end());
}

TEST_F(ScrollViewTest, PercentJumpsAndTimedScrolls) {
  view->jumpToPercentHorizontal(50);
  // Half of the 800 that can be scrolled, negative because the content moves left.
  EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -400);
  view->jumpToRight();
  EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -800);
  view->scrollToPercentHorizontal(0, 0.5f, false);
  runFrames(15);
  // 15 frames are 0.25 s, half the time, so at even speed the content is halfway from -800 to 0.
  EXPECT_NEAR(view->getInnerContainerPosition().x, -400, 1);
  // Makes 35 frames in all, past the 30 that the scroll takes.
  runFrames(20);
  EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0);
  EXPECT_FLOAT_EQ(view->getScrolledPercentHorizontal(), 0);
}

TEST_F(ScrollViewTest, AButtonScrolledOutOfTheViewCannotBeTouched) {
  // The button now covers 550..650, so the press at 560 would hit it if the view did not limit
  // touches to its own 400.
  item->setPosition(600, 100);  // beyond the 400-wide view
  press({560, 100});  // on the button, outside the view
  release({560, 100});
  EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace whisk::test
