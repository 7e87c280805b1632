// RainbowChooseCup: the filling screen of the rainbow cupcake. The four-cup tin flies in and the player
// drags a rainbow liner from the strip into each place of the tin; then the strip turns into one piping bag
// per colour mixed on the colouring screen. A bag held over a cup streams batter from its nozzle and the
// cup fills in four steps (RainbowInCup, one per cup); whatever colour pours during a step becomes the next
// band of that cup, so moving between bags gives a cup rainbow bands. One stream picture serves each row of
// two cups. When every cup is full the bands and the liners are saved, the tin comes forward, the customers
// cheer and rainbow baking follows. A bag is never dropped: let go, it glides back into the strip.
// Depends on: BaseDecorationLayer and CupAdapter (the strip), RainbowInCup, FoodData, GamePeopleLayer.
// Does not: bake (BakeRainbowLayer reads the saved bands and liners).
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "game/app/FoodData.h"
#include "game/framework/BaseDecorationLayer.h"

class GamePeopleLayer;
class RainbowInCup;

class RainbowChooseCup : public BaseDecorationLayer {
 public:
  static constexpr const char* kScene = "RainbowChooseCup.csb";
  static constexpr const char* kLinerCategory = "rainbowCup";
  static constexpr const char* kBagCategory = "rainbowChooseFlavor";
  static constexpr int kMaxCups = 6;
  static constexpr const char* kLinerVoice = "sound/Voice Over/pick cupcake liner.mp3";
  static constexpr const char* kBatterVoice = "sound/Voice Over/rainbow_add batter.mp3";
  static constexpr const char* kDropSound = "sound/choose.mp3";
  static constexpr const char* kResetSound = "sound/7.reset.mp3";
  static constexpr const char* kNextScreen = "BakeRainbowLayer";
  static constexpr int kStreamTag = 10110;
  static constexpr float kDropRaise = 30;
  static constexpr float kPourAreaWidth = 170;
  static constexpr float kBagHeldScale = 1.7f;
  static constexpr float kCheerSeconds = 2.2f;

  static RainbowChooseCup* create();
  bool init() override;
  void onEnterTransitionDidFinish() override;

  // --- the strip ----------------------------------------------------------------------------------
  KDS::MyBaseAdapter* createAdapter(const std::string& category) override;
  // A liner let go over the tin: into the first free place under its centre, or back to the strip.
  void freeClick(KDS::EventSprite* item, unsigned int index, KDS::MyScollView* list) override;
  void addParicle(const whisk::Vec2& worldPoint) { addSparkles(worldPoint); }

  // --- buttons ------------------------------------------------------------------------------------
  void reset() override;

  // --- state --------------------------------------------------------------------------------------
  const std::vector<int>& getLiners() const { return liners_; }
  const std::vector<std::vector<RainbowCupcake>>& getLayers() const { return layers_; }
  const std::vector<RainbowInCup*>& getFillers() const { return fillers_; }
  const std::vector<whisk::Rect>& getPourAreas() const { return pourAreas_; }
  const std::vector<whisk::Node*>& getStreams() const { return streams_; }
  int getCounter() const { return counter_; }
  GamePeopleLayer* getCustomers() const { return customers_; }

 private:
  void offerBags();
  void bagMoved(unsigned int bag, KDS::EventSprite* item);
  void bagLetGo(KDS::EventSprite* item);
  void recordBand(int cup, float level);
  void cupFull(int cup);
  void allFull();

  GamePeopleLayer* customers_ = nullptr;
  std::vector<whisk::Rect> slotAreas_;
  int counter_ = 0;
  std::vector<int> liners_;
  std::vector<whisk::Rect> pourAreas_;
  std::vector<whisk::Node*> streams_;
  std::vector<whisk::Node*> cups_;
  std::vector<RainbowInCup*> fillers_;
  std::string currentBatter_;
  std::vector<std::vector<RainbowCupcake>> layers_;
  std::string currentColour_;
  KDS::EventSprite* heldBag_ = nullptr;
};
