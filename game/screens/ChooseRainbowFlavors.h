// ChooseRainbowFlavors: the colouring screen of the rainbow cupcake. The plain vanilla batter pours from the
// mixing bowl into the colouring bowl; the player drags a colour bottle from the strip onto the bowl, the
// colour pours in with its stream of drops, and the spoon comes in: dragged onto the bowl it stirs, and the
// batter takes the colour in four frames, 0.7 s each, but only while the spoon's bowl is over the batter
// ("limit"); the ripple runs only while it stirs. The coloured bowl leaves, a fresh one comes, and the next
// button is up from the end of the first colour until another bottle is dropped. The colours are kept in
// the order they were mixed, repeats and all, and saved when the next button takes the player on.
// Depends on: BaseDecorationLayer and CupAdapter (the bottle strip), TouchMoveComponent (the spoon),
// TimerChangeComponent (the mixing frames), NodeGrid and Liquid (the ripple), FrameStatus (the spoon's and
// bowl's poses), FoodData, GamePeopleLayer.
// Does not: fill the cups (RainbowChooseCup does, from the saved colours).
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "game/framework/BaseDecorationLayer.h"

class FrameStatus;
class GamePeopleLayer;
class TimerChangeComponent;
class TouchMoveComponent;

namespace whisk {
class ActionInterval;
class NodeGrid;
class Sprite;
}  // namespace whisk

class ChooseRainbowFlavors : public BaseDecorationLayer {
 public:
  static constexpr const char* kScene = "ChooseRainbowFlavors.csb";
  static constexpr const char* kCategory = "rainbowFlavor";
  static constexpr const char* kPickVoice = "sound/Voice Over/rainbow_pick one color.mp3";
  static constexpr const char* kMoreVoice = "sound/Voice Over/rainbow_add other colors.mp3";
  static constexpr const char* kNextScreen = "RainbowChooseCup";

  static constexpr float kStartDelay = 0.8f;
  static constexpr float kEnterSeconds = 0.65f;
  static constexpr float kMixFrameSeconds = 0.7f;
  static constexpr float kPourWait = 1.4f;
  // Where the bowl steps aside while the spoon comes in (then both take their stirring poses).
  static constexpr float kBowlAsideX = 185.81f;
  // The spoon's bowl, as fractions of its picture from the lower left: the point that must be over the batter.
  static constexpr float kSpoonTipX = 0.16f;
  static constexpr float kSpoonTipY = 0.24f;

  static ChooseRainbowFlavors* create();
  bool init() override;
  void onEnterTransitionDidFinish() override;

  // --- the bottle strip ---------------------------------------------------------------------------
  KDS::MyBaseAdapter* createAdapter(const std::string& category) override;
  // A bottle dropped onto the bowl: it pours, then the spoon comes in.
  void freeClick(KDS::EventSprite* item, unsigned int index, KDS::MyScollView* list) override;
  void touchEnd(whisk::ui::Widget* widget) override;

  // --- state --------------------------------------------------------------------------------------
  // The colour indexes in the order they were poured, repeats included.
  const std::vector<int>& getChosenColours() const { return chosen_; }
  // The mixing frames of the colour being stirred; null while none is.
  TimerChangeComponent* getMixing() const { return mixing_; }
  TouchMoveComponent* getSpoonDrag() const { return spoonDrag_; }
  bool isStirring() const { return stirring_; }
  whisk::NodeGrid* getMixGrid() const { return mixGrid_; }
  GamePeopleLayer* getCustomers() const { return customers_; }

 private:
  void openBowl();
  void pourVanilla();
  void pour(unsigned int colour, KDS::EventSprite* item);
  void offerSpoon(unsigned int colour);
  void spoonMoved(unsigned int colour);
  void startStirring(unsigned int colour);
  void setStirring(bool stirring);
  void colourDone();
  void freshBowl();
  whisk::ActionInterval* pose(const char* node, const char* name, float seconds);

  whisk::Vec2 bottlePlace_;
  float bottleRotation_ = 0;
  GamePeopleLayer* customers_ = nullptr;
  whisk::Node* colourInBowl_ = nullptr;
  whisk::Sprite* bottle_ = nullptr;
  whisk::Node* spoon_ = nullptr;
  whisk::NodeGrid* mixGrid_ = nullptr;
  std::vector<int> chosen_;
  bool firstAdd_ = true;
  bool spoonOnBowl_ = false;
  bool stirring_ = false;
  whisk::RefPtr<FrameStatus> spoonPoses_;
  whisk::RefPtr<FrameStatus> bowlPoses_;
  TouchMoveComponent* spoonDrag_ = nullptr;
  TimerChangeComponent* mixing_ = nullptr;
};
