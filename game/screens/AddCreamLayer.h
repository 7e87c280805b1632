// AddCreamLayer: the cream screen, shared by the normal and the rainbow cupcake. The baked cupcake comes
// in standing in its cup; the player picks a cream from the strip and the piping bag comes in the first
// time. The cream appears from the bottom up only while the bag's nozzle moves over the cupcake, and
// holds where it is whenever the nozzle leaves the cupcake or the finger lifts. A complete cream brings
// the next button and a cheer; another cream discards the one on the cupcake and hides the button until
// the new one is complete. The next button goes on to decoration.
// Depends on: BaseDecorationLayer (the strip), ShadeMaskSprite (the reveal), TouchMoveComponent (the
// bag), FoodData (cup, cupcake, cream pictures; the chosen cream is saved there), GamePeopleLayer.
// Does not: decorate, or keep a cream across visits (the decoration screen reads the saved index).
#pragma once

#include "engine/math/Vec2.h"
#include "game/framework/BaseDecorationLayer.h"

class GamePeopleLayer;
class ShadeMaskSprite;
class TouchMoveComponent;

class AddCreamLayer : public BaseDecorationLayer {
 public:
  static constexpr const char* kScene = "AddCreamLayer.csb";
  static constexpr const char* kCategory = "cream";
  static constexpr const char* kHighlight = "ui/decorate/boad_icon1.png";
  static constexpr const char* kMask = "PNG/iceCreamMask.png";
  static constexpr const char* kVoice = "sound/Voice Over/pick as you like.mp3";
  static constexpr const char* kNextScreen = "DecorationLayer";

  static constexpr float kStartDelay = 0.8f;
  static constexpr float kCupSeconds = 0.65f;
  static constexpr float kBagSeconds = 0.75f;
  // Let go, the bag glides back to its place beside the cupcake.
  static constexpr float kBagRestSeconds = 0.35f;
  static constexpr int kBagRestTag = 7301;
  static constexpr float kNextSeconds = 0.75f;
  // Units a second the cream rises while the nozzle is over the cupcake.
  static constexpr float kRevealSpeed = 70;
  // The nozzle pipes inside the cream's box raised by this much.
  static constexpr float kTargetRaise = 40;

  static AddCreamLayer* create();
  bool init() override;

  // --- entrance -----------------------------------------------------------------------------------
  void onEnterTransitionDidFinish() override;

  // --- choosing a cream ---------------------------------------------------------------------------
  // The base's strip, each cream named by its picture's path.
  void creatIcon(unsigned int index) override;
  KDS::MyBaseAdapter* createAdapter(const std::string& category) override;
  void freeClick(KDS::EventSprite* item, unsigned int index, KDS::MyScollView* list) override;

  // --- buttons ------------------------------------------------------------------------------------
  void touchEnd(whisk::ui::Widget* widget) override;

  // --- state --------------------------------------------------------------------------------------
  ShadeMaskSprite* getCream() const { return cream_; }
  GamePeopleLayer* getCustomers() const { return customers_; }
  TouchMoveComponent* getBagDrag() const { return bagDrag_; }

 private:
  void showCupcake();
  void rockPrompt();
  // Piping pauses unless the nozzle is over the cupcake.
  void makeBagDraggable();
  void bagMoved();
  void creamComplete();

  whisk::Vec2 cupPlace_;   // where each arrives, read from the scene before anything moves them
  whisk::Vec2 bagPlace_;
  whisk::Vec2 nextPlace_;
  ShadeMaskSprite* cream_ = nullptr;  // a child of "cupdec"
  GamePeopleLayer* customers_ = nullptr;
  TouchMoveComponent* bagDrag_ = nullptr;  // on "tool", once it has first arrived
};
