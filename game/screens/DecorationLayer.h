// DecorationLayer: the decoration screen, the last making step of both cupcakes. The cupcake flies in
// with the saved cup, baked top and cream; the category buttons pop up one by one (touch is off from the
// fly-in until the first of them grows). A category opens its strip: most items fly onto the cream on an
// arc as pieces the player drags, turns and pinches, their centre kept on the cream; candies are put
// where the cream is tapped; sprinkles fall in bursts where a finger lifts over it. "btn_reset" starts
// over undecorated; "btn_next" puts up the serve-or-eat chooser, whose choice writes the decorated
// cream ("fileImage.png", for eating) or the whole cupcake ("fileImageCup.png", for serving) into the
// writable folder and pushes that screen with a fade.
// Depends on: BaseDecorationLayer (the strip), CheckBoxListView (the categories), KDS::MultiSprite (the
// pieces), AddSprinkle, TouchNodeComponent (candy taps), ChooseServeEat, GamePeopleLayer, FoodData.
// Does not: eat or serve, or keep decorations across visits (reset and a new visit start undecorated).
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "game/framework/BaseDecorationLayer.h"
#include "game/framework/CheckBoxListView.h"

class AddSprinkle;
class ChooseServeEat;
class GamePeopleLayer;
namespace whisk {
class Sprite;
}
namespace whisk::ui {
class CheckBox;
}

class DecorationLayer : public BaseDecorationLayer {
 public:
  static constexpr const char* kScene = "DecorationLayer.csb";
  static constexpr const char* kHighlight = "ui/decorate/boad_icon1.png";
  static constexpr const char* kFrames = "scenefiles/PNG/decoration/Plist.plist";
  static constexpr const char* kMusic = "sound/bg/BG_MAKE.mp3";
  static constexpr const char* kBoard = "ui/ui_dec/dec_board%d.png";
  static constexpr const char* kParticle = "particles/decorateParticle.plist";
  static constexpr const char* kEatPicture = "fileImage.png";
  static constexpr const char* kServePicture = "fileImageCup.png";
  static constexpr const char* kCandy = "candy";
  static constexpr const char* kSprinkle = "sprinkle";
  // Every placed decoration is named its category followed by this.
  static constexpr const char* kPlacedSuffix = "dec";

  static constexpr float kCupSeconds = 0.65f;
  static constexpr float kCupGrowSeconds = 0.75f;
  static constexpr float kCupStartScale = 0.6f;
  static constexpr float kControlsDelay = 0.6f;
  static constexpr float kControlsSeconds = 0.75f;
  static constexpr float kCategoryGap = 0.15f;
  static constexpr float kCategoryGrowSeconds = 0.3f;
  // A piece flies from its strip item onto the cream.
  static constexpr float kFlightSeconds = 0.7f;
  static constexpr float kFlightStartScale = 0.2f;
  static constexpr float kPieceScale = 0.8f;
  static constexpr float kFlightRise = 300;
  static constexpr float kFlightLowestTop = 850;
  static constexpr int kLandingSpread = 25;
  // A piece smaller than this diagonal may be pinched up to it.
  static constexpr float kSmallDiagonal = 120;
  static constexpr float kFadeSeconds = 0.8f;

  static DecorationLayer* create();
  DecorationLayer();
  ~DecorationLayer() override;
  bool init() override;

  // --- entrance and exit --------------------------------------------------------------------------
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;

  // --- categories and items -----------------------------------------------------------------------
  void select(whisk::ui::CheckBox* box, unsigned index);
  void unSelect(whisk::ui::CheckBox* box, unsigned index);
  void creatIcon(unsigned int index) override;
  KDS::MyBaseAdapter* createAdapter(const std::string& category) override;
  void freeClick(KDS::EventSprite* item, unsigned int index, KDS::MyScollView* list) override;

  // --- prompts, buttons, starting over --------------------------------------------------------------
  void addParicle(const whisk::Vec2& point);
  void showTouchPrompt();
  void stopPrompt() override;
  void touchEnd(whisk::ui::Widget* widget) override;
  void reset() override;

  // Renders `node` with its lower-left corner at `corner` into a picture `extra` larger than the node
  // and writes it to the writable folder (the cached picture of that name is dropped first); false
  // (logged) when it could not be written.
  static bool savePicture(whisk::Node* node, const whisk::Vec2& corner, const whisk::Size& extra,
                          const std::string& name);

  // --- state ----------------------------------------------------------------------------------------
  void initPolygon();
  const std::vector<whisk::Vec2>& getCreamPolygon() const { return polygon_; }
  whisk::Sprite* getCream() const { return cream_; }
  AddSprinkle* getSprinkleLayer() const { return sprinkle_; }
  CheckBoxListView& getCategoryButtons() { return categoryButtons_; }
  GamePeopleLayer* getCustomers() const { return customers_; }
  bool isFirstEntry() const { return firstEntry_; }

 private:
  void flyCupcakeIn();
  void buildCupcake(whisk::Node* cup);
  void showControls();
  void setPiecesEnabled();
  // The decorations of that name on the cream.
  size_t placedCount(const std::string& name) const;
  void placeCandy(const whisk::Vec2& world, const std::string& picture);
  void chooseSprinkles(const std::vector<std::string>& paths);
  void flyPiece(KDS::EventSprite* item, const std::string& picture);
  void choiceMade(whisk::ui::Widget* widget);
  void playVoice(unsigned id);

  std::vector<whisk::Vec2> polygon_;
  bool firstEntry_ = true;
  whisk::Sprite* cream_ = nullptr;  // a child of "cupdec"; every decoration is its child
  CheckBoxListView categoryButtons_;
  GamePeopleLayer* customers_ = nullptr;
  unsigned voiceId_;
  AddSprinkle* sprinkle_ = nullptr;  // a child of the cream while the sprinkles are chosen
  ChooseServeEat* chooser_ = nullptr;
  whisk::Vec2 cupPlace_, nextPlace_, resetPlace_;
};
