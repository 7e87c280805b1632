// AddIngredients: the first making step, for both cupcakes. The containers come in three batches
// (sugar, butter, flour, raising powder; vanilla, water and the two eggs; the flavour bottle for the
// normal cupcake only), each flies in from the right and is dragged over the bowl. Most are poured by
// tilting the device (or tapping the container); the butter is cut and the eggs are cracked by a tap.
// Each pour shows the ingredient's picture growing in the bowl, hearts rise, and once everything is in
// the customers cheer and the game slides on to the mixing screen.
// Touch input is off (the screen's "pour" lock) from the start of a tilt pour until shortly after its
// end, so one pour runs at a time; a screen left mid-pour gives the lock back with its exit.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/WeakNode.h"
#include "game/framework/BaseMakeLayer.h"

namespace whisk {
class ParticleSystem;
}  // namespace whisk

class DragFall;
class GamePeopleLayer;

class AddIngredients : public BaseMakeLayer {
 public:
  static constexpr const char* kScene = "AddIngredients.csb";
  static constexpr const char* kMusic = "sound/bg/BG_MAKE.mp3";
  static constexpr const char* kVoice = "sound/Voice Over/Add ingredients.mp3";
  static constexpr const char* kFlySound = "sound/ingredients_fly_in.mp3";
  static constexpr const char* kGeneralFlySound = "sound/general/ingredients_fly_in.mp3";
  static constexpr const char* kHeartSound = "sound/general/loading_3.mp3";
  static constexpr const char* kHeartPicture = "ui/public/heart.png";
  static constexpr int kContainerZOrder = 30;
  static constexpr int kMoreGameZOrder = 15;
  static constexpr int kHeartZOrder = 10;
  static constexpr int kCelebrationZOrder = 20;
  static constexpr float kBowlDelay = 0.8f;
  static constexpr float kFirstBatchDelay = 1.1f;
  static constexpr float kFlyInterval = 0.15f;
  static constexpr float kFlySeconds = 0.65f;
  static constexpr float kTouchBackDelay = 0.6f;
  static constexpr float kWaterTouchBackDelay = 0.85f;
  static constexpr float kLeaveSeconds = 0.6f;
  static constexpr float kCelebrationDelay = 0.9f;
  static constexpr float kNextScreenDelay = 2.5f;

  // One container of a batch: its node name, whether it is poured by tilting, and the container that
  // comes up beside it once it has landed and is poured too (the second egg), if any.
  struct Ingredient {
    const char* name;
    bool needGravity;
    const char* second = nullptr;
  };
  static const std::vector<std::vector<Ingredient>>& batches();
  // The pours of the batches before `batch` (a container with a second counts twice): the next batch
  // flies in when that many pours have ended.
  static int poursBefore(size_t batch);

  static AddIngredients* create();
  bool init() override;

  // --- entrance: music, the customers, the bowl, the first batch
  void onEnterTransitionDidFinish() override;

  // --- the pours
  void startFall(LQComponent* component, OperateListner* listener) override;
  void fallEnd(LQComponent* component, OperateListner* listener) override;
  // Buttons other than the global ones do nothing here.
  void touchEnd(whisk::ui::Widget*) override {}

  // --- state
  GamePeopleLayer* getCustomers() const { return customers_; }
  bool isFinished() const { return finished_; }
  whisk::Node* node(const std::string& name) const { return findNode(name); }

 private:
  // --- batches and their containers
  void startBatch(size_t batch);
  void flyIn(whisk::Node* container, DragFall* fall);
  void arrived(whisk::Node* container, DragFall* fall);
  void addSecond(const char* name);
  void dressFlavorBottle();
  void startFingerDemonstration();

  // --- the three kinds of pour
  void pointFingerAt(whisk::Node* container);
  void crackEgg(DragFall* fall, whisk::Node* egg, whisk::Node* inBowl);
  void openEgg(DragFall* fall, whisk::Node* egg, const whisk::WeakNode<>& inBowl);
  void cutButter(DragFall* fall, whisk::Node* butter, whisk::Node* inBowl);
  void slideButterIn(DragFall* fall, whisk::Node* butter, whisk::ParticleSystem* sparkle, whisk::Node* inBowl);
  void pourIntoBowl(DragFall* fall, whisk::Node* container, whisk::Node* inBowl);

  // --- after each pour
  void sendContainerAway(whisk::Node* container);
  void riseHearts();
  void celebrateWhenAllIn();

  GamePeopleLayer* customers_ = nullptr;  // a child of "OpotionLayer", made on the first entry
  bool finished_ = false;                 // the celebration has started
};
