// EatLayer: the eating screen, pushed over the decoration screen when the player chooses to eat. The
// chef and a friend walk in, then the finished cupcake flies onto the plate: the cup, the baked top and
// the decorated cream the decoration screen saved ("fileImage.png"). Every tap takes a bite (crumbs, a
// chomp, a darker rim). Once more than 85 % is gone the people cheer and "eat_again" (a whole cupcake
// again) and "btn_next" (the next cupcake, from choosing people) come in; biting can go on. "btn_camer"
// opens the album pop-up with a picture of the screen.
// The first eating or serving screen after a new cupcake asks for a rating before anything comes in.
// Depends on: EatSprite and CheckEatPercent (bites and the eaten fraction), FoodData (cup and cupcake
// pictures), GamePeopleLayer, AblumLayer, SceneFlow, MyDialog (the rating question).
// Does not: write anything but isFirstEat, or decide what the decoration screen saves.
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vec2.h"
#include "game/framework/BaseStepLayer.h"

class CheckEatPercent;
class EatSprite;
class GamePeopleLayer;

class EatLayer : public BaseStepLayer {
 public:
  static constexpr const char* kScene = "EatLayer.csb";
  static constexpr const char* kMusic = "sound/bg/BG_START.mp3";
  static constexpr const char* kScreenEvent = "food0.0_cupcake_eatserve";
  static constexpr const char* kBitePicture = "PNG/eat.png";
  static constexpr const char* kBiteSound = "sound/eat 2.mp3";
  static constexpr const char* kCheer = "sound/cheer_star.mp3";
  static constexpr const char* kHappyVoice = "sound/Voice Over/eat & serve finish.mp3";
  static constexpr const char* kRateDialog = "RateUsDialog.csb";
  static constexpr const char* kCameraSound = "sound/camera.mp3";

  static constexpr float kArriveDelay = 0.9f;
  static constexpr float kFlySeconds = 0.8f;
  static constexpr float kGrowSeconds = 0.65f;
  static constexpr float kButtonSeconds = 0.75f;
  // More than this fraction eaten finishes the cupcake.
  static constexpr float kEatenEnough = 0.85f;
  // The baked top's centre in a cup without a front part.
  static constexpr float kCupcakeY = 236;
  // The cream's centre above the cup's top edge for a picture of the reference height (the rainbow
  // top is lower); a taller picture is raised by part of its extra height. The saved picture has a
  // margin of 100 over the cream itself.
  static constexpr float kNormalCreamRaise = 30;
  static constexpr float kRainbowCreamRaise = -20;
  static constexpr float kPictureMargin = 100;
  static constexpr float kReferenceHeight = 252;
  static constexpr float kHeightRaise = 0.65f;
  // The title ribbon's centre above the table's back edge picture's centre: its top then covers the
  // people's legs behind the table and its bottom stops above the cupcake's top.
  static constexpr float kTitleOverEdge = -10;

  // Cleared by the first eating or serving screen that asks for a rating; the ingredients screen sets
  // it again for every new cupcake.
  inline static bool isFirstEat = true;

  static EatLayer* create();
  bool init() override;

  virtual bool getHasPeople() { return hasPeople_; }
  virtual void setHasPeople(bool hasPeople) { hasPeople_ = hasPeople; }

  // --- entrance -----------------------------------------------------------------------------------
  void onEnterTransitionDidFinish() override;

  // --- finishing and buttons ----------------------------------------------------------------------
  // Once per screen: the cheer, "eat_again" and "btn_next".
  void checkEnd();
  void touchEnd(whisk::ui::Widget* widget) override;
  // A picture of the screen in the album pop-up.
  void saveAbumle();

  // --- shared with the serving screen -------------------------------------------------------------
  // The rating question, only on the first eating or serving screen since a new cupcake; `then` runs
  // after the answer, or at once when there is no question.
  static void askRateOnce(whisk::Node* screen, std::function<void()> then);
  // "btn_home", "btn_camer", "btn_pre" and the more-games button ("moreGames", added hidden by the
  // screen) come in together to their places from the sides.
  static void flyInButtons(StudioLayer* studio, const std::vector<whisk::Vec2>& places);
  // "btn_pre" (back to decoration), "btn_camer" (the album pop-up) and "btn_next" (the next cupcake).
  static void sharedButton(whisk::ui::Widget* widget, const std::function<void()>& saveAlbum);
  // The places of "btn_home", "btn_camer" and "btn_pre" in the scene file, and of the more-games button
  // (call it once that has been put down).
  static std::vector<whisk::Vec2> buttonPlaces(StudioLayer* studio);

  // --- state --------------------------------------------------------------------------------------
  CheckEatPercent* getEatCheck() const { return eatCheck_; }
  EatSprite* getCupcakeBites() const { return cupcakeBites_; }
  EatSprite* getCreamBites() const { return creamBites_; }
  GamePeopleLayer* getCustomers() const { return customers_; }
  bool isFinished() const { return finished_; }

 private:
  // The title ribbon is placed over the table's back edge, clear of the people's faces.
  void hangTitleOverTable();
  void setUp();
  void cupcakeArrives();
  void cupcakeLanded();
  // The cup, its front part and the baked top under "cupdec"; the top bites.
  void buildCupcake(whisk::Node* cup);
  // The decorated cream over the top, when the decoration screen saved one.
  void buildCream(whisk::Node* cup);

  bool hasPeople_ = false;
  bool finished_ = false;
  whisk::Vec2 againPlace_;
  whisk::Vec2 nextPlace_;
  std::vector<whisk::Vec2> buttonPlaces_;
  CheckEatPercent* eatCheck_ = nullptr;   // a component of this screen
  EatSprite* cupcakeBites_ = nullptr;     // children of "cupdec"
  EatSprite* creamBites_ = nullptr;
  GamePeopleLayer* customers_ = nullptr;  // in "OptionLayer"
};
