// StudioLayer: one editor scene file as a layer — loaded and laid out for the visible screen, its
// timeline ready to play, and every button and check box turned into a call of the screen's handler,
// with a squash-and-stretch press and a click sound. Nothing reacts while the layer is entering or
// leaving ("isChange").
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/ui/Widget.h"

namespace whisk {
class Sprite;
class SpriteFrame;
class Texture2D;
}  // namespace whisk

class StudioLayer : public whisk::Layer {
 public:
  // The sound of a released button that has no sound of its own.
  static std::string generalBtnSound;

  static StudioLayer* create(const std::string& file);
  static StudioLayer* create();
  // Loaded without relayout: the layer takes the file's own size.
  static StudioLayer* createNoLayout(const std::string& file);

  virtual bool initWithFile(const std::string& file);
  virtual bool initWithFileNoLayout(const std::string& file);

  bool getIsChange() const { return isChange_; }
  void setIsChange(bool isChange) { isChange_ = isChange; }

  // Depth-first search by name over the layer and everything below it.
  whisk::Node* getNodeByName(const std::string& name);
  // World position of the named node's anchor point; (0, 0) when there is no such node.
  whisk::Vec2 getPosinWord(const std::string& name);
  whisk::studio::ActionTimeline* getAction() const { return action_.get(); }
  // Plays a named timeline animation; `done` runs once at its last frame. Nothing without a timeline.
  void playAction(const std::string& name, std::function<void()> done = nullptr, bool loop = false);
  // Plays the effect of the named node's "Audio" child; 4294967295 when there is none.
  unsigned playNodeSound(const std::string& name);

  // Replaces the picture of the named node (sprite, image view or button).
  void changeNode(const std::string& name, whisk::Texture2D* texture);
  void changeNode(const std::string& name, whisk::SpriteFrame* frame);
  void changeNode(const std::string& name, whisk::Sprite* sprite);
  // A file when the path names an existing file, else a frame of the frame cache; else nothing.
  void changeNode(const std::string& name, const std::string& path);

  // Gives every widget of the subtree a touch handler that calls touchBtn; removeLesner takes them away.
  void registLisnter(whisk::Node* node);
  void removeLesner(whisk::Node* node);
  virtual void touchBtn(whisk::Ref* sender, whisk::TouchPhase type);
  virtual void clickBtn(whisk::ui::Widget* /*widget*/) {}

  // Called after every released button; the step base installs its dispatcher here.
  std::function<void(whisk::ui::Widget*)> clickCallback;

  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;

 protected:
  bool load(const std::string& file, bool layout);

 private:
  bool isChange_ = true;
  std::function<void()> actionEndCallback_;
  whisk::Node* root_ = nullptr;  // a child of the layer
  whisk::RefPtr<whisk::studio::ActionTimeline> action_;
  std::string fileName_;
};
