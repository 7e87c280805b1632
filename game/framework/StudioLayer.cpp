/*
 * Loads an editor file into a layer, plays its animations and sounds, swaps its pictures and
 * routes its touches. load() builds the node tree and, when the file has one, the timeline that
 * playAction() later drives. Once the entering transition has finished, the widgets below the
 * layer report to touchBtn(), which animates presses and passes releases to clickBtn() and then
 * clickCallback. isChange_ gates this path: touches are dropped while it is set, and the start of
 * the leaving transition sets it.
 */
#include "game/framework/StudioLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene2d/Sprite.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/studio/AudioComponent.h"
#include "engine/studio/SceneReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/CocosHelper.h"

using namespace whisk;

namespace {
constexpr int kPressActionTag = 521;
constexpr unsigned kNoSound = 4294967295u;

// The squash and stretch of a pressed button: (seconds, x scale, y scale).
struct SquashStep {
  float duration, scaleX, scaleY;
};
// The zero-length first step resets the scale, so a press that interrupts another starts from 1.
// The dips then alternate between y and x and grow shallower (0.8, 0.82, 0.86, 0.88, 0.89) before
// returning to 1 after 0.696 s in total. ScaleTo sets absolute scales, so the steps suit widgets
// whose resting scale is 1.
constexpr SquashStep kSquash[] = {{0, 1.0f, 1.0f},      {0.156f, 1.0f, 0.8f},  {0.132f, 0.82f, 1.0f},
                                  {0.12f, 1.0f, 0.86f}, {0.108f, 0.88f, 1.0f}, {0.096f, 1.0f, 0.89f},
                                  {0.084f, 1.0f, 1.0f}};

// The sound sits on a direct child named "Audio", as a component of the same name; null when the
// node, the child or the component is missing.
studio::AudioComponent* audioOf(Node* node) {
  Node* holder = node ? node->getChildByName("Audio") : nullptr;
  return holder ? dynamic_cast<studio::AudioComponent*>(holder->getComponent("Audio")) : nullptr;
}
}  // namespace

std::string StudioLayer::generalBtnSound = "sound/general/button_general.mp3";

StudioLayer* StudioLayer::create(const std::string& file) {
  return createAutoreleasedBy<StudioLayer>(
      [&](StudioLayer* layer) { return layer->Layer::init() && layer->initWithFile(file); });
}

StudioLayer* StudioLayer::create() { return create(""); }

StudioLayer* StudioLayer::createNoLayout(const std::string& file) {
  return createAutoreleasedBy<StudioLayer>(
      [&](StudioLayer* layer) { return layer->Layer::init() && layer->initWithFileNoLayout(file); });
}

bool StudioLayer::initWithFile(const std::string& file) { return load(file, true); }

bool StudioLayer::initWithFileNoLayout(const std::string& file) { return load(file, false); }

bool StudioLayer::load(const std::string& file, bool layout) {
  fileName_ = file;
  action_ = nullptr;
  // Loading again replaces the earlier tree; its timeline has just been let go above.
  if (root_) {
    root_->removeFromParent();
    root_ = nullptr;
  }
  if (file.empty()) return true;
  // A file that cannot be loaded leaves the layer empty (the reader has logged why).
  Node* root = studio::SceneReader::getInstance().createNode(file);
  if (!root) return true;
  if (layout) {
    // The root takes the visible size first, because doLayout places its children against that
    // size.
    root->setContentSize(Director::getInstance()->getVisibleSize());
    ui::Helper::doLayout(root);
  } else {
    // Without a layout the layer takes the size of the file's root instead of stretching the root
    // to the screen.
    setContentSize(root->getContentSize());
  }
  addChild(root);
  root_ = root;
  // Many screens have no animations: only a file that has a timeline gets one.
  auto scene = studio::SceneReader::getInstance().loadScene(file);
  studio::ActionTimeline* timeline =
      scene && scene->timeline ? studio::SceneReader::getInstance().createTimeline(file) : nullptr;
  if (timeline) {
    action_ = timeline;
    root->runAction(timeline);
    // Holds the first frame's pose until playAction() starts an animation.
    timeline->gotoFrameAndPause(0);
  }
  return true;
}

Node* StudioLayer::getNodeByName(const std::string& name) { return seekByName(name); }

Vec2 StudioLayer::getPosinWord(const std::string& name) {
  Node* node = getNodeByName(name);
  // The AR conversion measures from the anchor point, so this is where the anchor lies in the
  // world. A name that is not found gives (0, 0), which a caller cannot tell from a node at the
  // origin.
  return node ? node->convertToWorldSpaceAR({0, 0}) : Vec2();
}

// Without a timeline nothing plays and `done` is never called, so a caller must not rely on it to
// release a lock unless the file is animated. A new `done` replaces one still pending, which is
// then not called. With `loop` set, `done` still runs once, at the end of the first pass.
void StudioLayer::playAction(const std::string& name, std::function<void()> done, bool loop) {
  if (!action_) return;
  if (done) {
    actionEndCallback_ = std::move(done);
    studio::ActionTimeline* timeline = action_.get();
    // One shot: the call-back clears itself, then takes the kept function out of the layer and calls it.
    timeline->setLastFrameCallFunc([this, timeline] {
      timeline->clearLastFrameCallFunc();
      // The function leaves the member before it runs, so a callback may call playAction() with a
      // new `done` without having it wiped afterwards. The explicit null is needed because a
      // moved-from std::function has an unspecified value.
      std::function<void()> callback = std::move(actionEndCallback_);
      actionEndCallback_ = nullptr;
      // As every call-back of a screen: nothing starts from a layer on its way out.
      if (callback && isOnStage()) callback();
    });
  }
  action_->play(name, loop);
}

unsigned StudioLayer::playNodeSound(const std::string& name) {
  studio::AudioComponent* audio = audioOf(getNodeByName(name));
  return audio ? audio->playEffect() : kNoSound;
}

// --- pictures --------------------------------------------------------------------------------------

void StudioLayer::changeNode(const std::string& name, Texture2D* texture) {
  Node* node = getNodeByName(name);
  if (!node || !texture) return;
  if (auto* button = dynamic_cast<ui::Button*>(node)) {
    // Buttons load their pictures by path, and both states get the same one, so a press does not
    // bring the old picture back.
    button->loadTextureNormal(texture->path());
    button->loadTexturePressed(texture->path());
  } else if (auto* image = dynamic_cast<ui::ImageView*>(node)) {
    image->setSpriteFrame(SpriteFrame::createWithTexture(texture));
  } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
    sprite->setTexture(texture);
  }
}

void StudioLayer::changeNode(const std::string& name, SpriteFrame* frame) {
  Node* node = getNodeByName(name);
  if (!node || !frame) return;
  if (auto* button = dynamic_cast<ui::Button*>(node)) {
    // Goes through the texture overload, since a button is loaded by path.
    changeNode(name, frame->getTexture());
    (void)button;
  } else if (auto* image = dynamic_cast<ui::ImageView*>(node)) {
    image->setSpriteFrame(frame);
  } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
    sprite->setSpriteFrame(frame);
  }
}

void StudioLayer::changeNode(const std::string& name, Sprite* sprite) {
  if (sprite) changeNode(name, sprite->getSpriteFrame());
}

void StudioLayer::changeNode(const std::string& name, const std::string& path) {
  // A file on disk wins over a cached sprite frame of the same name; when neither exists the node
  // keeps its picture.
  if (FileUtils::getInstance().isFileExist(path)) {
    changeNode(name, TextureCache::getInstance().addImage(path));
  } else if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(path)) {
    changeNode(name, frame);
  }
}

// --- buttons ---------------------------------------------------------------------------------------

void StudioLayer::registLisnter(Node* node) {
  // Covers the widgets present at this moment; one added later needs its own call.
  CocosHelper::visitAllNode(node, [this](Node* n) {
    if (auto* widget = dynamic_cast<ui::Widget*>(n)) {
      widget->addTouchEventListener([this](Ref* sender, TouchPhase type) { touchBtn(sender, type); });
    }
  });
}

void StudioLayer::removeLesner(Node* node) {
  CocosHelper::visitAllNode(node, [](Node* n) {
    if (auto* widget = dynamic_cast<ui::Widget*>(n)) widget->addTouchEventListener(nullptr);
  });
}

void StudioLayer::touchBtn(Ref* sender, TouchPhase type) {
  if (isChange_) return;
  auto* widget = dynamic_cast<ui::Widget*>(sender);
  if (!widget) return;
  bool isButton = dynamic_cast<ui::Button*>(widget) != nullptr;
  bool isCheckBox = dynamic_cast<ui::CheckBox*>(widget) != nullptr;
  if (type == TouchPhase::began && (isButton || isCheckBox)) {
    // Stops the squash of an earlier tap, so that two sequences do not fight over the scale.
    widget->stopActionByTag(kPressActionTag);
    std::vector<FiniteTimeAction*> steps;
    for (const SquashStep& s : kSquash) steps.push_back(ScaleTo::create(s.duration, s.scaleX, s.scaleY));
    Action* squash = Sequence::create(steps);
    squash->setTag(kPressActionTag);
    widget->runAction(squash);
  } else if (type == TouchPhase::ended) {
    RefPtr<StudioLayer> keep(this);  // a handler may remove the layer
    RefPtr<ui::Widget> keepWidget(widget);
    // The handler runs before the sound, so the widget may already be detached when its "Audio"
    // child is looked up; keepWidget keeps that valid. Check boxes squash like buttons but get no
    // sound here.
    clickBtn(widget);
    if (isButton) {
      if (studio::AudioComponent* audio = audioOf(widget)) {
        audio->playEffect();
      } else {
        SoundPlayer::getInstance()->playEffect(generalBtnSound);
      }
    }
    if (clickCallback) clickCallback(widget);
  }
}

// --- lifecycle -------------------------------------------------------------------------------------

void StudioLayer::onEnterTransitionDidFinish() {
  Layer::onEnterTransitionDidFinish();
  // Registering only now keeps the widgets from reporting here while the screen is first coming
  // in. A subclass that wants to start locked must set the flag after calling this method.
  registLisnter(this);
  isChange_ = false;
}

void StudioLayer::onExitTransitionDidStart() {
  Layer::onExitTransitionDidStart();
  // Locks as soon as the leaving transition starts, so a late tap cannot trigger a second screen
  // change.
  isChange_ = true;
}
