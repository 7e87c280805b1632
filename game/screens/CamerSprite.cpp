/*
 * Lets the player drag a picture with one finger and turn and zoom it with two. The touch handlers
 * keep up to two fingers in touches_ and turn their movement into steps for move(), rote() and
 * scale(). Each step is measured from the last recorded point, distance and vector, so these must
 * be renewed whenever the number of fingers changes. Turning and zooming shift the anchor to the
 * pivot first; the first touch therefore records the starting pose for resetSprite().
 */
#include "game/screens/CamerSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"

using namespace whisk;

CamerSprite* CamerSprite::create(const std::string& file) { return createAutoreleased<CamerSprite>(file); }

CamerSprite* CamerSprite::createWithTex(Texture2D* texture) {
  if (!texture) return nullptr;
  return createWithTex(texture, Rect({0, 0}, texture->contentSize()));
}

CamerSprite* CamerSprite::createWithTex(Texture2D* texture, const Rect& rect) {
  if (!texture) return nullptr;
  return createAutoreleased<CamerSprite>(texture, rect);
}

bool CamerSprite::init(Texture2D* texture, const Rect& rect) {
  if (!EventSprite::init(texture, rect)) return false;
  // The visible area limits the picture's centre in move(), not its edges, so part of the picture
  // may hang outside.
  moveRect_ = Rect({0, 0}, Director::getInstance()->getVisibleSize());
  return true;
}

bool CamerSprite::init(const std::string& file) {
  if (!EventSprite::init(file)) return false;
  moveRect_ = Rect({0, 0}, Director::getInstance()->getVisibleSize());
  return true;
}

// --- fingers ----------------------------------------------------------------------------------------

bool CamerSprite::onTouchBegan(Touch* touch, Event*) {
  if (!isVisible() || !enabled_) return false;
  // A touch outside the focus area is claimed only while another finger is held. It is not stored,
  // so its movement changes nothing.
  if (!focusRect_.containsPoint(touch->getLocation())) return !touches_.empty();
  if (touches_.size() >= 2) return true;  // a third finger: claimed, so nothing under it reacts, but ignored
  touches_.emplace_back(touch);
  if (touches_.size() == 1) {
    // Recorded once, before the first step can alter the pose. The position is kept in world
    // units, so it can be converted back through the parent later.
    if (!started_) {
      started_ = true;
      startWorld_ = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
      startAnchor_ = getAnchorPoint();
      startScale_ = getScaleX();
    }
    lastPoint_ = touch->getLocation();
  } else {
    // The second finger sets a fresh base: with fingers at (100, 200) and (300, 200) the midpoint
    // is (200, 200) and the distance 200. Without it the first step would be measured from an
    // older gesture and the picture would jump.
    Vec2 a = touches_[0]->getLocation(), b = touches_[1]->getLocation();
    lastPoint_ = (a + b) * 0.5f;
    lastDistance_ = a.distance(b);
    lastVector_ = a - b;
  }
  return true;
}

void CamerSprite::onTouchMoved(Touch* touch, Event*) {
  bool tracked = false;
  for (auto& finger : touches_) tracked = tracked || finger.get() == touch;
  if (!tracked) return;
  if (touches_.size() == 1) {
    Vec2 delta = touch->getLocation() - lastPoint_;
    lastPoint_ = touch->getLocation();
    move(delta);
    return;
  }
  Vec2 a = touches_[0]->getLocation(), b = touches_[1]->getLocation();
  lastPoint_ = (a + b) * 0.5f;  // two fingers turn and zoom, they do not pan
  float distance = a.distance(b);
  float distanceChange = distance - lastDistance_;
  lastDistance_ = distance;
  Vec2 v = a - b;
  float angle = 0;
  float lengths = v.length() * lastVector_.length();
  // Rounding can push the cosine slightly past 1, where acos gives no number, hence the clamp.
  // Fingers on the same point have no direction, so the angle stays 0.
  if (lengths > 0) angle = std::acos(std::clamp(v.dot(lastVector_) / lengths, -1.0f, 1.0f));
  // acos gives only the size of the turn; the cross product gives its direction. From (1, 0) to
  // (0, 1) it is -1, so the turn becomes -90 degrees.
  if (v.x * lastVector_.y - v.y * lastVector_.x < 0) angle = -angle;
  lastVector_ = v;
  log("ro==%f,dis==%f", angle, distanceChange);
  rote(angle / float(M_PI) * 180.0f);
  scale(distanceChange);
}

void CamerSprite::lifted(Touch* touch) {
  for (auto it = touches_.begin(); it != touches_.end(); ++it) {
    if (it->get() != touch) continue;
    touches_.erase(it);
    // The last point was the midpoint of two fingers. Without this, lifting one of (100, 200) and
    // (300, 200) would make the next drag jump by 100.
    if (touches_.size() == 1) lastPoint_ = touches_[0]->getLocation();
    return;
  }
}

void CamerSprite::onTouchEnded(Touch* touch, Event*) { lifted(touch); }
void CamerSprite::onTouchCancle(Touch* touch, Event*) { lifted(touch); }

// --- the picture's moves ----------------------------------------------------------------------------

void CamerSprite::move(const Vec2& delta) {
  Node* parent = getParent();
  if (!parent) return;
  Size size = getContentSize();
  // Measured from the middle of the content, because the position follows the anchor, which
  // anchorAt() moves about.
  Vec2 centre = convertToWorldSpace({size.width / 2, size.height / 2});
  // Only steps that lead further out are refused, so a centre already outside can come back. A
  // refused step is dropped whole: with a top limit of 960 and a centre at 955, a step of (5, 10)
  // does not move sideways either.
  if (delta.y > 0 && centre.y + delta.y > moveRect_.getMaxY()) return;
  if (delta.y < 0 && centre.y + delta.y < moveRect_.getMinY()) return;
  if (delta.x > 0 && centre.x + delta.x > moveRect_.getMaxX()) return;
  if (delta.x < 0 && centre.x + delta.x < moveRect_.getMinX()) return;
  // The delta is in world units; the window the picture lies in is not scaled.
  Vec2 world = parent->convertToWorldSpace(getPosition()) + delta;
  setPosition(parent->convertToNodeSpace(world));
}

// A fixed centre point wins if one is set; otherwise it is the midpoint that onTouchMoved() has
// just stored.
Vec2 CamerSprite::pivot() const { return centerPoint_ ? *centerPoint_ : lastPoint_; }

void CamerSprite::anchorAt(const Vec2& worldPivot) {
  Node* parent = getParent();
  Size size = getContentSize();
  if (!parent || size.width <= 0 || size.height <= 0) return;
  Vec2 inNode = convertToNodeSpace(worldPivot);
  // The anchor becomes the pivot's fraction of the size, and the position that same pivot, so the
  // picture stays put while its turning point changes. In a 200 by 400 picture, the point (50,
  // 100) gives the anchor (0.25, 0.25).
  setAnchorPoint({inNode.x / size.width, inNode.y / size.height});
  setPosition(parent->convertToNodeSpace(worldPivot));
}

void CamerSprite::rote(float degrees) {
  anchorAt(pivot());
  setRotation(getRotation() + degrees);
}

void CamerSprite::scale(float distanceChange) {
  Size size = getContentSize();
  float diagonal = std::sqrt(size.width * size.width + size.height * size.height);
  if (diagonal <= 0) return;
  float current = getScaleX();
  // Finger travel counts relative to the unscaled diagonal: a 300 by 400 picture has 500, so
  // spreading the fingers by 50 adds 0.1.
  float next = current + distanceChange / diagonal;
  // A step that would leave 0.4..1.5 is refused; one that comes back towards it is not: a camera picture
  // fitted to a tall screen's height starts above 1.5 and must still zoom out.
  if ((next > kMaxScale && next > current) || (next < kMinScale && next < current)) return;
  anchorAt(pivot());
  setScale(next);
}

void CamerSprite::resetSprite() {
  if (!started_) return;
  // The recorded position belongs to the recorded anchor, so both are put back together; with the
  // anchor of the last gesture the picture would land elsewhere.
  setAnchorPoint(startAnchor_);
  setPosition(getParent() ? getParent()->convertToNodeSpace(startWorld_) : startWorld_);
  setScale(startScale_);
  setRotation(0);
}
