/*
 * Takes a choosing screen built on BaseDecorationLayer through its cycle: creatIcon fills the
 * strip with a category's pictures, showCatagore plays "showIcon" and then slides the items in, a
 * tap on an item arrives at freeClick, and hideCatagore plays "hideIcon". The fixture writes the
 * scene and the pictures before a screen is made, because init loads the scene and creatIcon looks
 * for the pictures. The screens record the callbacks they receive in public fields, and the tests
 * compare these after running frames for as long as the animations last.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene2d/Sprite.h"
#include "game/framework/BaseDecorationLayer.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/kds/MyBaseAdapter.h"
#include "game/framework/kds/MyScollView.h"
#include "game/platform/FilePathUtil.h"
#include "tests/game/framework/stepbases/StepBaseTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

// The strip's background (moved by the "showIcon" and "hideIcon" animations), the prompt pointer, the
// finger and three buttons.
const char* const kDecorationScene = R"({
  "format": "whisk-scene", "version": 1, "designSize": [640, 960],
  "root": {"name": "root", "size": [640, 960], "children": [
    {"kind": "sprite", "name": "icon_bg", "position": [320, 120], "picture": {"file": "fixture/strip.png"}},
    {"kind": "sprite", "name": "down", "position": [320, 600], "picture": {"file": "fixture/dot.png"}},
    {"kind": "sprite", "name": "finger", "position": [400, 600], "picture": {"file": "hand.png"}},
    {"kind": "button", "name": "btn_reset", "position": [80, 880], "normal": {"file": "ui/btn_ok.png"}},
    {"kind": "button", "name": "btn_next", "position": [560, 880], "normal": {"file": "ui/btn_next.png"}},
    {"kind": "button", "name": "btn_other", "position": [320, 880], "normal": {"file": "ui/btn_ok.png"}}
  ]},
  "timeline": {"frameRate": 60, "duration": 60,
    "animations": [{"name": "showIcon", "start": 0, "end": 30}, {"name": "hideIcon", "start": 40, "end": 60}],
    "tracks": [{"node": "icon_bg", "property": "position", "frames": [{"frame": 0, "value": [320, -100]},
      {"frame": 30, "value": [320, 120]}, {"frame": 40, "value": [320, 120]}, {"frame": 60, "value": [320, -100]}]}]}
})";

// One call of freeClick: the item's index and the category that was current at that moment.
struct Choice {
  unsigned index;
  std::string category;
};

// A choosing screen as the game's make theirs: categories, a strip inside "icon_bg", maybe a highlight.
class ChoosingScreen : public BaseDecorationLayer {
 public:
  // The two options have to be stored before init runs, because init reads them while it builds
  // the strip. A screen whose init fails is deleted here and null is returned.
  static ChoosingScreen* create(bool withHighlight, ui::ScrollView::Direction direction) {
    auto* screen = new ChoosingScreen();
    screen->withHighlight_ = withHighlight;
    screen->direction_ = direction;
    if (screen->init()) {
      screen->autorelease();
      return screen;
    }
    delete screen;
    return nullptr;
  }
  bool init() override {
    if (!BaseDecorationLayer::init()) return false;
    studioLayer_ = StudioLayer::create("fixture/decoration.csb");
    addChild(studioLayer_);
    finger_ = studioLayer_->getNodeByName("finger");
    // The names double as folder names: index 0 leads to icon_category/candy, where the fixture
    // puts its pictures.
    categories_ = {"candy", "cream"};
    Node* background = studioLayer_->getNodeByName("icon_bg");
    // The strip measures 560 by 100 and is placed at the middle of the 600 by 120 background. As a
    // child of "icon_bg" it travels with that node when the timeline moves it.
    KDS::MyScollView* strip = KDS::MyScollView::create(560, 100);
    strip->setSpace(15);
    strip->setMarginLeft(20);
    strip->setDirection(direction_);
    strip->setPosition(300, 60);
    background->addChild(strip);
    setItemStrip(strip);
    if (withHighlight_) setHighlight(Sprite::create("fixture/dot.png"));
    return true;
  }
  // Checks that the three arguments agree: the list is the screen's own strip, and the item is the
  // one found in it at the given index.
  void freeClick(KDS::EventSprite* item, unsigned int index, KDS::MyScollView* list) override {
    EXPECT_EQ(list, getItemStrip());
    EXPECT_EQ(item, list->getItems().at(index).get());
    chosen.push_back({index, getCurrentCategory()});
  }
  // Keeps the container's position at the moment of the call, which lets a test tell whether the
  // slide had already moved it.
  void showEnd() override { containerAtShowEnd.push_back(getItemStrip()->getInnerContainer()->getPosition()); }
  void hideEnd() override { ++hideEnds; }
  void reset() override { ++resets; }

  std::vector<Choice> chosen;
  std::vector<Vec2> containerAtShowEnd;
  int hideEnds = 0;
  int resets = 0;

 private:
  bool withHighlight_ = false;
  ui::ScrollView::Direction direction_ = ui::ScrollView::Direction::horizontal;
};

class BaseDecorationLayerTest : public StepBaseTest {
 protected:
  void SetUp() override {
    StepBaseTest::SetUp();
    whisk::testing::putFile(scratch / "fixture/decoration.csb", kDecorationScene);
    picture("fixture/strip.png", 600, 120);
    picture("fixture/dot.png", 8, 8, 255);
    // Three candy pictures and two cream ones, so the number of items alone tells which category
    // is loaded.
    for (int i = 0; i < 3; ++i) picture("icon_category/candy/candy" + std::to_string(i) + ".png", 80, 80);
    for (int i = 0; i < 2; ++i) picture("icon_category/cream/cream" + std::to_string(i) + ".png", 90, 90);
    // Cleared once the pictures are written and again in TearDown, so that paths found in one test
    // do not carry over into the next.
    FilePathUtil::clearCache();
  }
  void TearDown() override {
    FilePathUtil::clearCache();
    StepBaseTest::TearDown();
  }
  ChoosingScreen* show(bool withHighlight, ui::ScrollView::Direction direction = ui::ScrollView::Direction::horizontal) {
    ChoosingScreen* screen = ChoosingScreen::create(withHighlight, direction);
    runScreen(screen);
    return screen;
  }
  // The category shown and slid in, as the screens do it.
  void showCategory(ChoosingScreen* screen, unsigned index) {
    screen->creatIcon(index);
    screen->showCatagore();
    // Half a second for "showIcon", which is 30 frames at 60 a second, half a second for the
    // slide, and a tenth to spare.
    runSeconds(0.5f + 0.5f + 0.1f);
  }
  Node* node(ChoosingScreen* screen, const std::string& name) { return screen->getStudioLayer()->getNodeByName(name); }
};

struct SlideCase {
  const char* name;
  ui::ScrollView::Direction direction;
  Vec2 away;  // where the items wait, from their places
};

class StripSlideTest : public BaseDecorationLayerTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(StripSlideTest, TheItemsWaitOffTheirPlacesUntilTheShowAnimationAndTheSlideHaveRun) {
  const SlideCase& c = GetParam();
  ChoosingScreen* screen = show(false, c.direction);
  screen->creatIcon(0);
  KDS::MyScollView* strip = screen->getItemStrip();
  ASSERT_EQ(strip->getItems().size(), 3u) << "the category's three pictures";
  EXPECT_EQ(strip->getAdapter()->getFilePath()[2], "icon_category/candy/candy2.png");
  EXPECT_EQ(screen->getCurrentCategory(), "candy");
  Node* container = strip->getInnerContainer();
  // Read before anything moves. The later checks are relative to this point, so the test does not
  // depend on where the strip lays out its container.
  const Vec2 waiting = container->getPosition();

  screen->showCatagore();
  // 27 of the 30 frames of "showIcon" have passed, so the slide must not have begun.
  runSeconds(0.45f);
  EXPECT_EQ(container->getPosition(), waiting) << "still waiting while \"showIcon\" plays";
  EXPECT_TRUE(screen->containerAtShowEnd.empty());
  // 0.55 s in all: the animation is over and showEnd has been called, with the container recorded
  // before its first step.
  runSeconds(0.1f);
  ASSERT_EQ(screen->containerAtShowEnd.size(), 1u) << "showEnd as the slide starts";
  EXPECT_EQ(screen->containerAtShowEnd[0], waiting);
  // 1.05 s in all, just past the slide's end at 1.0 s. The offset away leads from the place to the
  // waiting point, so subtracting it gives the place: with away at -400, the container has moved
  // 400 to the right.
  runSeconds(0.5f);
  EXPECT_EQ(container->getPosition(), waiting - c.away) << "slid back onto the places";
  EXPECT_GT(strip->getItems()[0]->getNumberOfRunningActions(), 0u) << "the items bounce";

  screen->creatIcon(1);  // another category waits off its places again, by the same distance
  EXPECT_EQ(strip->getItems().size(), 2u);
  // Measured anew, since two pictures of 90 may leave the container elsewhere than three of 80
  // did.
  const Vec2 waitingAgain = container->getPosition();
  screen->showCatagore();
  runSeconds(1.1f);
  EXPECT_EQ(container->getPosition(), waitingAgain - c.away);
}

INSTANTIATE_TEST_SUITE_P(
    BothStrips, StripSlideTest,
    ::testing::Values(SlideCase{"horizontal", ui::ScrollView::Direction::horizontal, {-400, 0}},
                      SlideCase{"vertical", ui::ScrollView::Direction::vertical, {0, 400}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class ItemClickTest : public BaseDecorationLayerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ItemClickTest, ATappedItemSoundsAndReachesFreeClickWithOrWithoutAHighlight) {
  const bool withHighlight = GetParam();
  ChoosingScreen* screen = show(withHighlight);
  // The items must have slid in before the tap; until then they wait 400 units to the side of
  // their places.
  showCategory(screen, 0);
  KDS::EventSprite* item = screen->getItemStrip()->getItems()[1].get();
  tap(item);
  ASSERT_EQ(screen->chosen.size(), 1u);
  EXPECT_EQ(screen->chosen[0].index, 1u);
  EXPECT_EQ(screen->chosen[0].category, "candy");
  EXPECT_EQ(played("sound/other/category_selection_1.mp3"), 1u);
  if (withHighlight) {
    Sprite* highlight = screen->getHighlight();
    EXPECT_EQ(highlight->getParent(), item);
    EXPECT_EQ(highlight->getLocalZOrder(), -1) << "behind the item's picture";
    // The middle of an 80 by 80 candy picture.
    EXPECT_EQ(highlight->getPosition(), (Vec2{40, 40}));
    tap(screen->getItemStrip()->getItems()[2].get());
    EXPECT_EQ(highlight->getParent(), screen->getItemStrip()->getItems()[2].get()) << "it moves to the new choice";
    // The old items are replaced here, so the highlight has to leave its item. It is still used
    // afterwards without a parent, so something other than the node tree must keep it alive.
    screen->creatIcon(1);
    EXPECT_EQ(highlight->getParent(), nullptr) << "a new category starts unmarked";
  }
}

INSTANTIATE_TEST_SUITE_P(Highlight, ItemClickTest, ::testing::Bool(),
                         [](const auto& testCase) { return testCase.param ? "withHighlight" : "withoutHighlight"; });

TEST_F(BaseDecorationLayerTest, AnIndexBeyondTheCategoriesIsAnError) {
  ChoosingScreen* screen = show(false);
  // Moving to the second category first makes "nothing changed" provable: cream with its two items
  // differs from what index 0 would give. With two categories, 2 is the first index out of range.
  screen->creatIcon(1);
#ifdef NDEBUG
  screen->creatIcon(2);
  EXPECT_TRUE(loggedContaining("creatIcon: the category index is out of range"));
  EXPECT_EQ(screen->getCurrentCategory(), "cream") << "nothing changed";
  EXPECT_EQ(screen->getItemStrip()->getItems().size(), 2u);
#else
  // The call runs in a child process, so the failed assertion ends that process and not the test
  // run.
  EXPECT_DEATH(screen->creatIcon(2), "");
#endif
}

TEST_F(BaseDecorationLayerTest, OnlyTheResetButtonResets) {
  ChoosingScreen* screen = show(false);
  // The two other buttons are tapped first, so that the count of 1 at the end belongs to
  // "btn_reset" alone.
  tap(node(screen, "btn_other"));
  tap(node(screen, "btn_next"));
  EXPECT_EQ(screen->resets, 0);
  tap(node(screen, "btn_reset"));
  EXPECT_EQ(screen->resets, 1);
}

// A screen that keeps the base's reset, as the cream screen does.
class PlainResetScreen : public BaseDecorationLayer {
 public:
  static PlainResetScreen* create() { return createAutoreleased<PlainResetScreen>(); }
  bool init() override {
    if (!BaseDecorationLayer::init()) return false;
    studioLayer_ = StudioLayer::create("fixture/decoration.csb");
    addChild(studioLayer_);
    categories_ = {"candy"};
    return true;
  }
  void freeClick(KDS::EventSprite*, unsigned int, KDS::MyScollView*) override { ++clicks; }
  int clicks = 0;
};

TEST_F(BaseDecorationLayerTest, TheBaseResetDoesNothingAndAStriplessScreenStillKnowsItsCategory) {
  PlainResetScreen* screen = PlainResetScreen::create();
  runScreen(screen);
  screen->creatIcon(0);
  EXPECT_EQ(screen->getCurrentCategory(), "candy");
  tap(screen->getStudioLayer()->getNodeByName("btn_reset"));
  EXPECT_EQ(screen->clicks, 0);
  EXPECT_EQ(screen->getParent()->getChildrenCount(), 1u) << "the screen is still there, unchanged";
  EXPECT_EQ(played(StudioLayer::generalBtnSound), 1u) << "only the button's own click";
}

TEST_F(BaseDecorationLayerTest, HidingTheStripEndsWithHideEnd) {
  ChoosingScreen* screen = show(false);
  showCategory(screen, 0);
  screen->hideCatagore();
  // "hideIcon" covers frames 40 to 60, a third of a second: 0.25 s falls before its end, and 0.45
  // s after it.
  runSeconds(0.25f);
  EXPECT_EQ(screen->hideEnds, 0);
  runSeconds(0.2f);
  EXPECT_EQ(screen->hideEnds, 1);
  EXPECT_EQ(node(screen, "icon_bg")->getPosition(), (Vec2{320, -100}));
}

TEST_F(BaseDecorationLayerTest, TheNextButtonHoldsStillAndStopPromptHidesThePointer) {
  ChoosingScreen* screen = show(false);
  Node* next = node(screen, "btn_next");
  EXPECT_EQ(next->getNumberOfRunningActions(), 0u);
  runSeconds(3.0f);
  EXPECT_EQ(next->getScaleX(), 1.0f) << "no pulse on a choosing screen";

  Node* down = node(screen, "down");
  // This action would not end by itself, so a count of zero below proves that stopPrompt stopped
  // it.
  down->runAction(RepeatForever::create(ScaleBy::create(0.5f, 1.1f)));
  // Shown on purpose; a finger that was hidden already would pass the last check whatever
  // stopPrompt did.
  screen->getFinger()->setVisible(true);
  screen->stopPrompt();
  EXPECT_FALSE(down->isVisible());
  EXPECT_EQ(down->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(screen->getFinger()->isVisible());
}

}  // namespace
}  // namespace frosting::test
