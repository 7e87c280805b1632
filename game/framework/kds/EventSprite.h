// KDS::EventSprite: a picture that answers touches through its own one-by-one listener and reports
// them to function members — every item of a strip is one, and the movable pieces build on it.
//
// The listener is made when the item's entry transition first finishes and is registered with
// scene-graph priority. It stays registered while the item lives: the engine pauses it while the item is
// off stage and resumes it when the item enters again, so a touch claimed before the item is moved to
// another parent (an item pulled out of a strip) keeps reaching it.
// Depends on: scene2d (Sprite), events (EventDispatcher, Touch). Does not: move, scale or turn itself.
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene2d/Sprite.h"

namespace KDS {

class EventSprite : public whisk::Sprite {
 public:
  // The tag passed along is the item's node tag.
  using BeganFunction = std::function<bool(EventSprite* item, int tag, whisk::Touch* touch)>;
  using TouchFunction = std::function<void(EventSprite* item, int tag, whisk::Touch* touch)>;
  using BackFunction = std::function<void(EventSprite* item)>;

  // --- creation -------------------------------------------------------------------------------------
  static EventSprite* create(const std::string& path);
  static EventSprite* createWithTex(whisk::Texture2D* texture);
  static EventSprite* createWithSpriteFrame(whisk::SpriteFrame* frame);
  // The picture goes into a texture of its own, not entered in the texture cache.
  static EventSprite* createWithNoCache(const std::string& path);
  EventSprite() = default;
  ~EventSprite() override;

  // --- what the owner hears -------------------------------------------------------------------------
  // Asked whether the item claims a touch that begins on it; without one the touch is claimed.
  BeganFunction touchBeganFunction;
  // While a claimed touch moves over the item (not while the move is locked).
  TouchFunction touchMovedFunction;
  // A claimed touch ended on the item.
  TouchFunction touchEndedFunction;
  // A claimed touch was cancelled, or ended off the item.
  TouchFunction touchCancelFunction;
  // A MoveSprite finished gliding back to its origin.
  BackFunction backEndFunction;
  // Where a MoveSprite's origin lies now, in its parent's space, asked on every frame of its glide back:
  // the strip holding a pulled-out item answers with the item's own place as the strip stands, so an
  // item let go while the strip still slides glides to its place, not to where it was when pulled out.
  // Without one the origin is taken as it is.
  std::function<whisk::Vec2()> originFunction;

  // --- touch switches -------------------------------------------------------------------------------
  void setSwallowTouches(bool swallow);
  virtual void setEnable(bool enable);
  // The listener's enabled flag; false before the listener exists.
  bool isEnable() const;
  void setLockMove(bool lock) { lockMove_ = lock; }
  bool isLockMove() const { return lockMove_; }
  // Registers the listener again with a fixed priority instead of scene-graph priority.
  void setTouchProtity(int priority);
  void removeListener();
  // Registers the listener again with scene-graph priority.
  void reAddListner();

  // --- behaviour hooks (subclasses refine them) -----------------------------------------------------
  // Whether the item wants to follow the finger now (a strip then stops scrolling).
  virtual bool isRequsetMove() { return false; }
  virtual void savePosition() {}
  // The touch, in the item's own space, lies in (0, 0, width, height).
  virtual bool isContain(whisk::Touch* touch);
  virtual bool onTouchBegan(whisk::Touch* touch, whisk::Event* event);
  virtual void onTouchMoved(whisk::Touch* touch, whisk::Event* event);
  virtual void onTouchEnded(whisk::Touch* touch, whisk::Event* event);
  virtual void onTouchCancle(whisk::Touch* touch, whisk::Event* event);
  virtual void createListner();

  void onEnterTransitionDidFinish() override;

  whisk::EventListenerTouchOneByOne* getListener() const { return listener_.get(); }

 protected:
  // Loads the picture into a private texture; false (logged) when it cannot be read.
  bool initWithNoCache(const std::string& path);

  whisk::RefPtr<whisk::EventListenerTouchOneByOne> listener_;
  bool swallowTouches_ = false;
  bool enabled_ = true;
  bool lockMove_ = false;
};

}  // namespace KDS
