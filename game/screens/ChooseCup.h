// ChooseCup: the cup liners screen of a normal cupcake. The muffin tin slides in and the player drags a
// paper liner from the strip into each of its six cups; a liner let go over a filled cup or between cups
// glides back. With every cup lined, the strip leaves and the mixing bowl comes in: tilting the device
// (or tapping the bowl) pours the batter from cup to cup, tilting back pauses the pour, and when the last
// cup is full the tin comes forward, the customers cheer, the liners are saved and baking follows.
// Depends on: BaseDecorationLayer and CupAdapter (the strip), TouchAccleRoteComponent (the tilt),
// FrameStatus (the bowl's places over the cups, from the editor timeline), FoodData, GamePeopleLayer.
// Does not: bake or decorate (BakeLayer and later screens read the saved liners).
#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "game/framework/BaseDecorationLayer.h"

class GamePeopleLayer;
class LQComponent;
class OperateListner;
class TouchAccleRoteComponent;

class ChooseCup : public BaseDecorationLayer {
 public:
  static constexpr const char* kScene = "ChooseCup.csb";
  static constexpr const char* kCategory = "nomalCup";
  static constexpr int kCupCount = 6;
  static constexpr const char* kLinerVoice = "sound/Voice Over/pick cupcake liner.mp3";
  static constexpr const char* kPourVoice = "sound/Voice Over/normal_pour batter to the pan.mp3";
  static constexpr const char* kDropSound = "sound/choose.mp3";
  static constexpr const char* kSparkleSound = "sound/general/draw_success.mp3";
  static constexpr const char* kResetSound = "sound/7.reset.mp3";
  static constexpr const char* kSparkles = "particles/decorateParticle.plist";
  static constexpr const char* kLinerMask = "PNG/4/cup_mask1.png";
  static constexpr const char* kBatterMask = "PNG/4/cup_mask.png";
  static constexpr const char* kNextScreen = "BakeLayer";

  // A liner counts for the cup whose box, raised by this much, holds the liner's centre.
  static constexpr float kDropRaise = 30;
  static constexpr float kStripHeight = 123;
  static constexpr float kStartDelay = 0.8f;
  static constexpr float kEnterSeconds = 0.65f;
  static constexpr float kBackThreshold = 20;
  static constexpr float kMagnification = 120;
  // One batter layer: a wait, the layer rising in, a wait; two layers a cup, a short move between cups.
  static constexpr float kLayerWait = 0.4f;
  static constexpr float kMoveSeconds = 0.3f;
  // The whole pour, which the batter surface in the bowl takes to slide away.
  static constexpr float kPourSeconds = kCupCount * 4 * kLayerWait + (kCupCount - 1) * kMoveSeconds;
  static constexpr float kCheerSeconds = 2.5f;

  static ChooseCup* create();
  bool init() override;

  // --- entrance -----------------------------------------------------------------------------------
  void onEnterTransitionDidFinish() override;

  // --- the liner strip ----------------------------------------------------------------------------
  KDS::MyBaseAdapter* createAdapter(const std::string& category) override;
  // A liner let go inside the tin: into the first free cup under its centre, or back to the strip.
  void freeClick(KDS::EventSprite* item, unsigned int index, KDS::MyScollView* list) override;
  void addParicle(const whisk::Vec2& worldPoint);
  std::vector<std::string> getIconPath(const std::string& category);

  // --- the pour -----------------------------------------------------------------------------------
  void roteEnd(LQComponent* sender, OperateListner* listener);
  void roteBack(LQComponent* sender, OperateListner* listener);

  // --- buttons ------------------------------------------------------------------------------------
  void reset() override;

  // --- state --------------------------------------------------------------------------------------
  const std::vector<int>& getCupLiners() const { return cupLiners_; }
  int getFilledCups() const { return filledCups_; }
  int getCupCount() const { return static_cast<int>(cupLiners_.size()); }
  float getPourAngle() const { return pourAngle_; }
  TouchAccleRoteComponent* getTilt() const { return tilt_; }
  GamePeopleLayer* getCustomers() const { return customers_; }

 private:
  void bringBowl();
  void fillBowlWithBatter();
  void preparePour();
  void startInclineHint();
  void fillCup(int cup, int layer);
  void finishPour();
  // The pour sequence and the batter surface run together, only while the bowl is tilted.
  void setPouring(bool pouring);

  std::vector<whisk::Node*> cups_;     // the tin's cup nodes, in cup order
  std::vector<whisk::Rect> dropAreas_;  // per cup, in world coordinates; empty once filled
  std::vector<int> cupLiners_;
  std::vector<whisk::Vec2> bowlPlaces_;  // the bowl over each cup, in its parent's space
  int filledCups_ = 0;
  float pourAngle_ = 0;
  whisk::Node* bowl_ = nullptr;
  whisk::Node* batter_ = nullptr;  // the batter surface inside the bowl
  TouchAccleRoteComponent* tilt_ = nullptr;
  GamePeopleLayer* customers_ = nullptr;
};
