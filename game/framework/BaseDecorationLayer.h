// BaseDecorationLayer: the base of the step screens where the player picks things from a strip of
// pictures (cup liners, cream, rainbow colours and cups, decorations). It keeps the screen's category
// names and one item strip: showing a category rebuilds the strip from that category's adapter and slides
// it in after the editor file's "showIcon" animation; an item click puts the highlight behind the item,
// plays the click sound and hands the item to the screen's freeClick. The reset button calls reset().
// Depends on: BaseStepLayer, KDS::MyScollView and its adapters, ActionHelper, SoundPlayer, FilePathUtil.
// Does not: create or place the strip (each screen does, with its own sizes), or render nodes to files.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/framework/BaseStepLayer.h"

namespace whisk {
class Sprite;
}
namespace KDS {
class EventSprite;
class MyBaseAdapter;
class MyScollView;
}  // namespace KDS

class BaseDecorationLayer : public BaseStepLayer {
 public:
  // How far the strip's items wait off their places until the strip slides in, and how long it slides.
  static constexpr float kSlideDistance = 400;
  static constexpr float kSlideDuration = 0.5f;

  ~BaseDecorationLayer() override;

  // --- entering -----------------------------------------------------------------------------------
  // The step base's handling, then "btn_next" holds still.
  void onEnterTransitionDidFinish() override;

  // --- the strip ----------------------------------------------------------------------------------
  // Shows category `index` in the strip, its items waiting off their places; the index must exist.
  virtual void creatIcon(unsigned int index);
  // The adapter of a category; the base's shows the pictures of "icon_category/<category>/".
  virtual KDS::MyBaseAdapter* createAdapter(const std::string& category);
  // Plays "showIcon", then slides the items in and bounces them; showEnd() as the slide starts.
  void showCatagore();
  // Plays "hideIcon"; hideEnd() when it ends.
  void hideCatagore();
  virtual void showEnd() {}
  virtual void hideEnd() {}

  // --- choosing -----------------------------------------------------------------------------------
  // The item click of every adapter creatIcon installs: highlight, click sound, freeClick.
  virtual void catagoreClick(KDS::EventSprite* item, unsigned int index, KDS::MyScollView* list);
  // The screen's reaction to a chosen item.
  virtual void freeClick(KDS::EventSprite* item, unsigned int index, KDS::MyScollView* list) = 0;

  // --- buttons and prompts ------------------------------------------------------------------------
  // The reset button calls reset(); screens call this first from their own touchEnd.
  void touchEnd(whisk::ui::Widget* widget) override;
  virtual void reset() {}
  // The finger stops, and the pointer "down" stops and hides.
  void stopPrompt() override;

  // --- state --------------------------------------------------------------------------------------
  const std::string& getCurrentCategory() const { return currentCategory_; }
  const std::vector<std::string>& getCategories() const { return categories_; }
  KDS::MyScollView* getItemStrip() const { return itemStrip_.get(); }
  whisk::Sprite* getHighlight() const { return highlight_.get(); }

 protected:
  void setItemStrip(KDS::MyScollView* strip);
  // The cream and decoration screens' strip: horizontal, 82 high, as wide as the shelf node `shelf` of the
  // scene but at most the visible width less 15, items 15 apart from 20 in, at the shelf's middle 60.1 up.
  // False (logged) when the scene has no such node.
  bool addShelfStrip(const std::string& shelf);
  // Makes the screen's horizontal strip: a view of `view` units with the items `space` apart after a left
  // margin, no clipping, drawn at `scale` (a strip built large and scaled to its shelf) and centred in
  // `shelf`, then takes it as the item strip. Logs and returns null without a shelf.
  KDS::MyScollView* addStrip(whisk::Node* shelf, const whisk::Size& view, float space, float margin,
                             float scale = 1);
  // The tin of the liner screens flies in from the left, growing from 0.4 to its size; when it has landed
  // its shadow "shade" fades in and the hint hand drags from the strip to it.
  void bringTin(whisk::Node* tin);
  // The liner screens' entrance: after `delay`, the first category's strip, the liner voice and the tin
  // "mould" flying in.
  void enterLinerStep(float delay, const char* voice);
  // Names every item of the strip after its icon's path, so a script can tap it by name.
  void nameStripItemsByIcon();
  // The burst of stars where a thing was put (a liner into its cup, a full cup), with its sound.
  void addSparkles(const whisk::Vec2& worldPoint);
  // The hint hand's drag from the strip's shelf "icon_bg" (100 right of its centre) to `target`, in 1.3 s.
  void hintFromStrip(whisk::Node* target);
  void setHighlight(whisk::Sprite* highlight);

  std::string showIconAction_ = "showIcon";
  std::string hideIconAction_ = "hideIcon";
  std::string resetButtonName_ = "btn_reset";
  std::vector<std::string> categories_;  // in button order; filled by the screen

 private:
  // The direction the strip's container slides in: +x for a horizontal strip, -y for a vertical one.
  whisk::Vec2 slideIn() const;

  whisk::RefPtr<KDS::MyScollView> itemStrip_;
  std::string currentCategory_;
  whisk::RefPtr<whisk::Sprite> highlight_;
};
