// EatSprite: food that the player eats bite by bite. It holds one or more food pictures and, wherever
// a finger lifts after touching down on one, cuts a bite-shaped hole into them; a darker copy underneath
// loses only the inner 85 % of each bite, so a rim shows around it. Each bite also shows a particle
// effect and plays a bite sound. It can measure itself every 2 s: the eaten fraction is
// 1 − (visible pixels now / visible pixels at the first measurement).
//
// Drawing: a food clip (z 3) shows the food except where the bite stencil has marks, a rim clip (z 2)
// shows the darker copies except where the rim stencil has marks; both are inverted clips with alpha
// threshold 0.05, so only the opaque parts of a bite picture cut.
// Measuring draws the node by itself as it would stand in a frame of its content size (its parents'
// transforms do not apply) into an off-screen target of the food's bounds in that frame, reads it back
// and counts pixels with alpha > 10 that are not pure black.
// Depends on: effects (ClippingNode, RenderTexture, ParticleSystem, pixel count), audio, events.
// Does not: decide when the food is finished (the percent call-back's owner does).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/resources/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene2d/Sprite.h"
#include "game/framework/eat/EatCount.h"

namespace whisk {
class ClippingNode;
}

class EatSprite : public whisk::Node {
 public:
  static constexpr float kCheckSeconds = 2.0f;
  static constexpr float kRimScale = 0.85f;
  static constexpr float kDarker = 0.8f;

  static EatSprite* create();
  bool init() override;
  ~EatSprite() override;

  // --- what a bite uses (set directly) --------------------------------------------------------------
  std::string bitePicture = "eat.png";
  std::string biteParticle = "biting.plist";
  std::string biteSound = "eat.mp3";
  // The eaten fraction after each measurement but the first.
  std::function<void(float)> percentCallback;
  // A bite starts (a finger touched down on the food).
  std::function<void()> biteCallback;

  // --- food -----------------------------------------------------------------------------------------
  // The sprite's position is in this node's coordinates.
  virtual void addSprite(whisk::Sprite* sprite);
  // A darker picture shown under the food (through the rim clip) and not bitten itself; null is ignored.
  virtual void addDownSprite(whisk::Sprite* sprite);
  // Adds a darker copy of every food sprite under the food; call after the food is added.
  void CloneSprite();

  // --- measuring ------------------------------------------------------------------------------------
  virtual void checkEatStatus(float dt);
  // Removes every bite, forgets the counts and restarts the self-measurement when it is on.
  virtual void reset();
  virtual bool getEnable() { return enable_; }
  virtual void setEnable(bool enable) { enable_ = enable; }
  virtual bool getCheckEnable() { return checkEnable_; }
  virtual void setCheckEnable(bool enable) { checkEnable_ = enable; }
  // 1 − current / initial; 0 before the first measurement.
  float getEatPercentage() const;
  // Pixels with alpha above 10 whose colour is not pure black.
  int calcute(const whisk::Image& image) const;
  // Where the food, its darker copies and anything hung on them can show (their rectangles), in the
  // parent's space (this node's own transform applied): what a measurement needs to draw. Empty without
  // food.
  whisk::Rect drawnBounds() const;

  // --- touches --------------------------------------------------------------------------------------
  virtual void onTouchEnded(whisk::Touch* touch, whisk::Event* event);
  virtual bool onTouchBegin(whisk::Touch* touch, whisk::Event* event);

  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;

  const std::vector<whisk::RefPtr<whisk::Sprite>>& getFoodSprites() const { return foodSprites_; }
  whisk::Node* getBiteStencil() const { return biteStencil_.get(); }
  whisk::Node* getRimStencil() const { return rimStencil_.get(); }
  whisk::ClippingNode* getFoodClip() const { return foodClip_; }
  whisk::ClippingNode* getRimClip() const { return rimClip_; }
  unsigned int getInitialCount() const { return counts_.initial; }
  unsigned int getCurrentCount() const { return counts_.current; }

 private:
  FoodPictureReader reader_;  // target and picture kept between measurements
  void scheduleCheck();
  // Adds a bite mark at `point` (this node's space) to a stencil.
  void stamp(whisk::Node* stencil, const whisk::Vec2& point, float scale);

  bool enable_ = true;
  bool checkEnable_ = true;
  whisk::RefPtr<whisk::Node> biteStencil_;
  whisk::RefPtr<whisk::Node> rimStencil_;
  std::vector<whisk::RefPtr<whisk::Sprite>> foodSprites_;
  whisk::RefPtr<whisk::EventListenerTouchOneByOne> listener_;
  EatCounts counts_;
  whisk::ClippingNode* foodClip_ = nullptr;  // a child
  whisk::ClippingNode* rimClip_ = nullptr;   // a child
};
