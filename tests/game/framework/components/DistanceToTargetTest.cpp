// This file replaces the global operator new and delete with malloc and free; GCC then sees the two
// paired across inlined code and warns about a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "game/framework/components/DistanceToTarget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "tests/game/framework/components/ComponentTestSupport.h"

// Counts every allocation of the test program while `countingAllocations` is set, to prove that the
// per-frame measuring allocates nothing but the event's payload. The sanitizer build keeps its own
// allocator (which checks every new against its delete), so there the count is not taken.
#if defined(__SANITIZE_ADDRESS__)
#define WHISK_COUNTING_ALLOCATOR 0
#else
#define WHISK_COUNTING_ALLOCATOR 1
#endif

namespace {
bool countingAllocations = false;
long allocations = 0;
}  // namespace

#if WHISK_COUNTING_ALLOCATOR
void* operator new(std::size_t size) {
  if (countingAllocations) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

using namespace ComponentEvents;
using whisk::Vec2;

class DistanceToTargetTest : public ComponentTest {
 protected:
  DistanceToTarget* attach(whisk::Node* node) {
    auto* distance = DistanceToTarget::create();
    distance->setTargetRect({400, 0, 200, 200});  // centre (500, 100)
    node->addComponent(distance);
    percents.reserve(1024);
    distance->addListners(MoveDistancePercent, [this](LQComponent*, OperateListner* self) {
      percents.push_back(self->getData().value<float>(-99));
    });
    return distance;
  }
  std::vector<float> percents;
};

TEST_F(DistanceToTargetTest, ThePercentRisesFromZeroAtTheStartToOneAtTheRectangle) {
  whisk::Node* spoon = box({100, 100});  // 300 from the left edge
  DistanceToTarget* distance = attach(spoon);
  distance->startUpdate();
  ASSERT_EQ(percents.size(), 1u) << "the first measure is at once";
  EXPECT_FLOAT_EQ(distance->getReferenceDistance(), 300);
  struct Case {
    Vec2 at;
    float percent;
  };
  const Case cases[] = {{{250, 100}, 0.5f}, {{400, 100}, 1.0f}, {{450, 150}, 1.0f}, {{-200, 100}, -1.0f}};
  for (const Case& c : cases) {
    spoon->setPosition(c.at);
    runFrames(1);
    EXPECT_NEAR(percents.back(), c.percent, 1e-5) << c.at.x;
  }
  distance->pauseUpdate();
  size_t count = percents.size();
  runFrames(5);
  EXPECT_EQ(percents.size(), count);
}

TEST_F(DistanceToTargetTest, ATargetNodeIsFollowedAndTheCheckPointCounts) {
  whisk::Node* spoon = box({100, 100});
  whisk::Node* bowl = box({500, 100}, nullptr, "bowl");  // 450..550
  DistanceToTarget* distance = attach(spoon);
  distance->setTargetNode(bowl);
  distance->setCheckPoint({1, 0.5f});  // the spoon's right edge: x 150, 300 from the bowl
  distance->startUpdate();
  EXPECT_FLOAT_EQ(distance->getReferenceDistance(), 300);
  bowl->setPosition(350, 100);  // 300..400: now 150 away
  runFrames(1);
  EXPECT_NEAR(percents.back(), 0.5f, 1e-5);
}

TEST_F(DistanceToTargetTest, StartedInsideTheReferenceIsZeroAndNothingDividesByIt) {
  whisk::Node* spoon = box({500, 100});
  DistanceToTarget* distance = attach(spoon);
  distance->startUpdate();
  EXPECT_EQ(distance->getReferenceDistance(), 0);
  EXPECT_EQ(percents.back(), 1);
  spoon->setPosition(100, 100);
  runFrames(1);
  EXPECT_EQ(percents.back(), 0);
}

TEST_F(DistanceToTargetTest, RemovalStopsTheMeasuring) {
  whisk::Node* spoon = box({100, 100});
  DistanceToTarget* distance = attach(spoon);
  distance->startUpdate();
  spoon->removeComponent(distance);
  EXPECT_FALSE(distance->isUpdating());
}

TEST_F(DistanceToTargetTest, EachFrameAllocatesOnlyTheEventPayload) {
  if (!WHISK_COUNTING_ALLOCATOR) GTEST_SKIP() << "allocations are counted in the build without sanitizers";
  whisk::Node* spoon = box({100, 100});
  DistanceToTarget* distance = attach(spoon);
  distance->setTargetNode(box({500, 100}, nullptr, "bowl"));
  constexpr int kFrames = 120;
  auto allocationsOver = [&](bool measuring) {
    if (measuring) {
      distance->startUpdate();
    } else {
      distance->pauseUpdate();
    }
    runFrames(2);  // settle whatever the switch itself made
    allocations = 0;
    countingAllocations = true;
    for (int i = 0; i < kFrames; ++i) {
      spoon->setPosition(100 + i, 100);
      director()->mainLoop(1.0f / 60);
    }
    countingAllocations = false;
    return allocations;
  };
  long idle = allocationsOver(false);
  long measuring = allocationsOver(true);
  // A frame of a scene whose node has a component (its update pass runs) allocates nothing of its own.
  EXPECT_EQ(idle, 0L);
  // The payload: the event's value and its copy into the one listener.
  EXPECT_EQ(measuring - idle, 2L * kFrames);
}

}  // namespace
