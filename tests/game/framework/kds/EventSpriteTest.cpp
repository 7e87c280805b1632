// The touch sprite every strip item is: which of its functions a finger reaches, and when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextureCache.h"
#include "game/framework/kds/EventSprite.h"
#include "game/framework/kds/MyBaseAdapter.h"
#include "tests/game/framework/kds/KdsTestSupport.h"

namespace kds_test {
namespace {

using KDS::EventSprite;

// A 100 × 100 item centred at (200, 200): it covers (150, 150)–(250, 250).
class TouchSpriteTest : public KdsTest {
 protected:
  // The base SetUp goes first because it makes the scene the item is added to. The three handlers
  // write into heard in the order they fire, so a test can compare the whole sequence; the moved
  // entry also carries the tag, 7.
  void SetUp() override {
    KdsTest::SetUp();
    writePicture("item.png", 100, 100, {0, 255, 0, 255});
    item = EventSprite::create("item.png");
    ASSERT_NE(item, nullptr);
    item->setPosition(200, 200);
    item->setTag(7);
    item->touchMovedFunction = [this](EventSprite*, int tag, whisk::Touch*) {
      heard.push_back("moved " + std::to_string(tag));
    };
    item->touchEndedFunction = [this](EventSprite*, int, whisk::Touch*) { heard.push_back("ended"); };
    item->touchCancelFunction = [this](EventSprite*, int, whisk::Touch*) { heard.push_back("cancel"); };
    EXPECT_FALSE(item->isEnable());  // no listener before the item is on stage
    scene->addChild(item);
    runFrames(1);
  }

  EventSprite* item = nullptr;
  std::vector<std::string> heard;
};

// The item's right edge is at x 250. The move to 240 is inside it and is heard as "moved 7", the
// move to 300 is outside and silent, and the lift at 300 gives "cancel" in place of "ended".
TEST_F(TouchSpriteTest, MovesAreReportedOnlyOverTheItemAndALiftOffItIsACancel) {
  EXPECT_TRUE(item->isEnable());
  press({200, 200});
  moveTo({240, 200});
  moveTo({300, 200});  // off the item: not reported
  release({300, 200});
  EXPECT_EQ(heard, (std::vector<std::string>{"moved 7", "cancel"}));
}

TEST_F(TouchSpriteTest, ALockedMoveIsNotReportedAndTheLiftUnlocksIt) {
  press({200, 200});
  // The lock is set after the press, so it silences the moves of a touch already under way, but
  // the lift is still reported. The lift also clears the flag, so a lock lasts for one touch and
  // must be set again for the next.
  item->setLockMove(true);
  moveTo({210, 200});
  release({210, 200});
  EXPECT_EQ(heard, std::vector<std::string>{"ended"});
  EXPECT_FALSE(item->isLockMove());
}

// The three ways to refuse a touch are tried one at a time, each undone before the next, so every
// empty result has a single cause. A refused press also silences its release: neither "ended" nor
// "cancel" is heard. The last tap shows that the item answers again once all three are undone.
TEST_F(TouchSpriteTest, TheBeganFunctionDecidesAndAHiddenOrDisabledItemIsNotTouched) {
  item->touchBeganFunction = [](EventSprite*, int, whisk::Touch*) { return false; };
  press({200, 200});
  release({200, 200});
  EXPECT_TRUE(heard.empty());
  item->touchBeganFunction = nullptr;
  item->setVisible(false);
  press({200, 200});
  release({200, 200});
  EXPECT_TRUE(heard.empty());
  item->setVisible(true);
  item->setEnable(false);
  press({200, 200});
  release({200, 200});
  EXPECT_TRUE(heard.empty());
  item->setEnable(true);
  press({200, 200});
  release({200, 200});
  EXPECT_EQ(heard, std::vector<std::string>{"ended"});
}

TEST_F(TouchSpriteTest, AFixedPriorityListenerStillReachesTheItem) {
  item->setTouchProtity(-5);
  EXPECT_EQ(item->getListener()->getFixedPriority(), -5);
  press({200, 200});
  release({200, 200});
  // This swaps the fixed-priority listener for one tied to the item as its node. The two "ended"
  // entries at the end, one for each tap, show that each kind of listener hears a touch once and
  // that the swap leaves no second listener behind.
  item->reAddListner();
  EXPECT_EQ(item->getListener()->getAssociatedNode(), item);
  press({200, 200});
  release({200, 200});
  EXPECT_EQ(heard, (std::vector<std::string>{"ended", "ended"}));
}

TEST_F(TouchSpriteTest, APictureLoadedWithoutTheCacheIsNotCached) {
  writePicture("private.png", 10, 10, {0, 0, 255, 255});
  EventSprite* own = EventSprite::createWithNoCache("private.png");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->getContentSize(), whisk::Size(10, 10));
  // Looking the file up by its own name finds nothing, although the sprite has its picture and
  // size.
  EXPECT_EQ(whisk::TextureCache::getInstance().getTextureForKey("private.png"), nullptr);
  EXPECT_EQ(EventSprite::createWithNoCache("missing.png"), nullptr);
}

TEST_F(TouchSpriteTest, AnAdapterMakesOneItemAPathAndRefusesOthers) {
  KDS::MyBaseAdapter* adapter = KDS::MyBaseAdapter::create({"item.png", "item.png"});
  EXPECT_EQ(adapter->getCount(), 2u);
  EXPECT_NE(adapter->getItem(1), nullptr);
  // Valid indexes run from 0 to getCount() - 1, so with two paths 2 is the first bad one. It gives
  // null and a log entry, and the caller has to check for null.
  EXPECT_EQ(adapter->getItem(2), nullptr);
  EXPECT_TRUE(loggedContaining("item 2"));
}

}  // namespace
}  // namespace kds_test
