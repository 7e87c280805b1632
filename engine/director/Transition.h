// Transitions: scenes that carry a new scene in over the old one.
//
// While a transition runs it is the director's running scene and draws both scenes itself (they are
// not its children); it holds an input lock ("transition") from its start until it hands over, is cut
// short or is destroyed, so touch input is off meanwhile. The old scene is told its exit transition started when the
// transition begins and exits when it ends; the new scene enters when the transition begins and is
// told its entry transition finished when it ends, at which point it becomes the running scene.
// Progress is driven by the scheduler, so it follows the virtual clock exactly.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/events/InputLock.h"
#include "engine/math/Color.h"
#include "engine/scene/Scene.h"

namespace whisk {

class TransitionScene : public Scene {
 public:
  Scene* getInScene() const { return inScene_.get(); }
  Scene* getOutScene() const { return outScene_.get(); }
  float getDuration() const { return duration_; }
  bool isFinished() const { return finished_; }

  void onEnter() override;
  void update(float dt) override;
  void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

  // Director side: the scene being left, set when the transition starts.
  void setOutScene(Scene* scene) { outScene_ = scene; }
  // The transition is over: the old scene exits, the new one finishes its entry.
  void handOver(bool cleanupOutScene);
  // Another scene change cut the transition short: both scenes leave the stage.
  void abort(bool cleanupOutScene, bool cleanupInScene);

 protected:
  bool initWithDuration(float duration, Scene* scene);
  // Places the scenes for progress t in 0..1.
  virtual void apply(float t) = 0;
  // Which scene draws on top; the other draws first.
  virtual bool inSceneOnTop() const { return true; }
  void restoreScenes();

  RefPtr<Scene> inScene_;
  RefPtr<Scene> outScene_;

 private:
  InputLock inputLock_;
  float duration_ = 0;
  double elapsed_ = 0;
  bool finished_ = false;
};

// The new scene slides in from the right edge while the old one slides out to the left.
class TransitionSlideInR : public TransitionScene {
 public:
  static TransitionSlideInR* create(float duration, Scene* scene);
  using TransitionScene::init;  // the base's init() stays visible beside this one
  bool init(float duration, Scene* scene) { return initWithDuration(duration, scene); }

 protected:
  void apply(float t) override;
};

// The old scene fades out to a colour, then the new scene fades in from it.
class TransitionFade : public TransitionScene {
 public:
  static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
  using TransitionScene::init;  // the base's init() stays visible beside this one
  bool init(float duration, Scene* scene, const Color3B& color);
  // The colour cover drawn over the scenes; its opacity rises to 255 at half time and falls again.
  Node* getCover() const { return cover_; }

 protected:
  void apply(float t) override;

 private:
  Node* cover_ = nullptr;
};

}  // namespace whisk
