// ChooseLayer: the flavour screen of a normal cupcake. The flavour jars jump onto the shelf one after
// another while the voice asks for a flavour; touches stay off until the second jar has landed. The
// chosen jar sets the flavour, the others leave the shelf to either side, and the chosen one comes to
// the middle, grows and sparkles before the game moves on to adding the ingredients.
#pragma once

#include <vector>

#include "game/framework/BaseStepLayer.h"

class GamePeopleLayer;
namespace whisk::ui {
class ScrollView;
}

class ChooseLayer : public BaseStepLayer {
 public:
  static constexpr const char* kScene = "ChooseLayer.csb";
  static constexpr const char* kVoice = "sound/Voice Over/choose a flavor.mp3";
  static constexpr const char* kFlySound = "sound/general/ingredients_fly_in.mp3";
  // The jars that fly in on a phone; a wider shelf shows (and flies in) one more.
  static constexpr int kShownItems = 4;
  // A phone's shelf: a jar every 150 units, the first 95 from the left edge (0.633 of a spacing).
  static constexpr float kJarSpacing = 150;
  static constexpr float kJarEdge = 95.0f / 150.0f;
  static constexpr int kMoreGameZOrder = 15;
  static constexpr float kStartDelay = 0.6f;
  static constexpr float kItemInterval = 0.4f;
  static constexpr float kJumpSeconds = 0.5f;
  static constexpr float kFadeSeconds = 0.2f;
  static constexpr float kSlideSecondsPerUnit = 0.0007f;
  static constexpr float kLeaveSeconds = 0.6f;
  static constexpr float kCentreSeconds = 0.7f;
  static constexpr float kChosenScale = 1.2f;
  static constexpr float kCelebrationSeconds = 1.5f;

  static ChooseLayer* create();
  bool init() override;

  // --- the jars fly in
  void onEnterTransitionDidFinish() override;

  // --- the choice
  void touchEnd(whisk::ui::Widget* widget) override;

  const std::vector<whisk::Node*>& getItems() const { return items_; }

 private:
  int fitShelfToScreen(whisk::ui::ScrollView* shelf);
  void flyIn(int index);
  void removeDecorations(whisk::ui::Widget* widget);
  void sendAway(whisk::Node* chosen);

  std::vector<whisk::Node*> items_;  // the shown jars, children of the studio layer's tree
  bool itemsFlown_ = false;
  GamePeopleLayer* customers_ = nullptr;  // a child of "optionLayer", made on the first entry
};
