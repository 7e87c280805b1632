// ChoosePeople: the screen after home. Four children stand on a stage: the chosen chef in front, the
// three others on the bench behind. Tapping one behind makes that child walk to the front and become the
// chef; the photo frame ("faceTouch") opens the camera for the chef's face; a child with a photo turns
// into a chef with a dress and a hat flying in. "btn_next" goes on to the cupcake type.
// Depends on: LQ_Model, PeopleData, StudioLayer ("ChoosePeople.csb"), the permission bridge, SceneFlow.
#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "game/framework/BaseStepLayer.h"

namespace whisk {
class Sprite;
}  // namespace whisk

class LQ_Model;
class SSCMoreGameButton;

class ChoosePeople : public BaseStepLayer {
 public:
  static constexpr const char* kScene = "ChoosePeople.csb";
  static constexpr const char* kFingerPromptKey = "fingerPrompt";
  // Where the children stand, as fractions of the stage's size.
  static const whisk::Vec2 kChefPlace;
  static const whisk::Vec2 kBackRow[3];

  static ChoosePeople* create();
  bool init() override;

  // --- entrance
  void onEnterTransitionDidFinish() override;

  // --- choosing
  void touchBoneEnd(LQ_Model* model, whisk::Touch* touch);
  void showHat();

  // --- buttons and the camera
  void touchEnd(whisk::ui::Widget* widget) override;
  void onPermissionGrantedResult(int requestCode, bool granted);
  void openCamera();
  void faceClick(LQ_Model* model);

  LQ_Model* getChosen() const { return chosen_; }
  const std::vector<LQ_Model*>& getPeople() const { return people_; }

 private:
  void firstEntry();
  void refreshChosenFace();
  void walkInBackRow(int person, int slot);
  // A child of the stage's form `index`, wearing the person's photo, or the photo frame when there is none.
  LQ_Model* makePerson(int index);
  whisk::Vec2 stagePoint(const whisk::Vec2& fraction) const;
  void replacePerson(LQ_Model* old, LQ_Model* replacement);
  void enablePeople(bool enabled);
  void setFaceTouchEnabled(bool enabled);
  void bindTouch(LQ_Model* model);
  void dressLanded(whisk::Sprite* dress, LQ_Model* plain, LQ_Model* chef, const whisk::Vec2& plainScale);
  void flyHat();
  void addSparkles(const whisk::Vec2& point);

  whisk::Node* optionLayer_ = nullptr;  // in the studio layer
  std::vector<LQ_Model*> people_;       // children of the stage
  LQ_Model* chosen_ = nullptr;
};
