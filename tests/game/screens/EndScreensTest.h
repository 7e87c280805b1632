// A fixture for the eating and serving screens and the album pop-up: the game's screen table over a
// recording host, a writable folder of its own holding the decorated cupcake's pictures as the
// decoration screen would leave them (plain squares of one colour, so their pixels can be counted), and
// the chef, cupcake and rating flag back at their start values.
#pragma once

#include <string>
#include <vector>

#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "game/app/FoodData.h"
#include "game/people/PeopleData.h"
#include "game/screens/EatLayer.h"
#include "tests/engine/resources/TestSupport.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {

class EndScreensTest : public HomeFlowTest {
 protected:
  void SetUp() override {
    HomeFlowTest::SetUp();
    ASSERT_TRUE(whisk::FileUtils::getInstance().setWritablePath(scratch / "writable"));
    FoodData::setCakeType(CUPCAKE_NORMAL);
    FoodData::setFlavor("Strawberry");
    FoodData::saveDecorationCupindex(2);
    PeopleData::setCurrentPeople(5);
    EatLayer::isFirstEat = false;
  }
  void TearDown() override {
    FoodData::resetToDefaults();
    PeopleData::setCurrentPeople(4);
    EatLayer::isFirstEat = true;
    HomeFlowTest::TearDown();
  }

  // A picture of one opaque colour in the writable folder, as the decoration screen writes its own.
  void putPicture(const std::string& name, int width, int height, whisk::Color4B colour) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = colour.r;
      pixels[i + 1] = colour.g;
      pixels[i + 2] = colour.b;
      pixels[i + 3] = colour.a;
    }
    ASSERT_TRUE(whisk::Image(width, height, std::move(pixels)).saveToPNG(name, true));
  }
  whisk::Vec2 worldCentre(whisk::Node* node) {
    return node->convertToWorldSpace({node->getContentSize().width / 2, node->getContentSize().height / 2});
  }
  // A finger drags from one world point to another over a few frames.
  void dragBetween(whisk::Vec2 from, whisk::Vec2 to, int steps = 10) { dragFinger(from, to, steps); }

  whisk::testing::ScratchDirectory scratch;
};

}  // namespace frosting::test
