/*
 * Turns the movement of one or two fingers into dragging, turning and scaling of a piece. One
 * finger is watched for a few samples until its path counts as a drag or a turn; two fingers turn
 * and scale at once. Each resulting change goes through move(), rote() or scale(), which refuse it
 * whole if a point of the outline would leave the limit. The first touch ever also records the
 * placement that resetSprite() brings back.
 */
#include "game/framework/kds/MultiSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"

namespace KDS {

using whisk::Event;
using whisk::Touch;
using whisk::Vec2;

namespace {

// Rotates `p` about `centre` clockwise by `degrees` (the engine's rotation sense).
Vec2 rotateClockwise(Vec2 p, Vec2 centre, float degrees) {
  // The usual rotation formula turns counter-clockwise, hence the minus: 90 degrees takes (1, 0)
  // about the origin to (0, -1).
  float radians = -degrees * 3.14159265f / 180.0f;
  float c = std::cos(radians), s = std::sin(radians);
  Vec2 d = p - centre;
  return centre + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

}  // namespace

MultiSprite* MultiSprite::create(const std::string& path) {
  MultiSprite* piece = whisk::createAutoreleased<MultiSprite>(path);
  // Runs after creation because the focus area and outline are derived from the picture's size.
  if (piece) piece->pictureLoaded();
  return piece;
}

MultiSprite* MultiSprite::createWithTex(whisk::Texture2D* texture) {
  if (!texture) {
    whisk::logOnce("MultiSprite::createWithTex: the texture is null");
    return nullptr;
  }
  return createWithTex(texture, whisk::Rect({0, 0}, texture->contentSize()));
}

MultiSprite* MultiSprite::createWithTex(whisk::Texture2D* texture, const whisk::Rect& rect) {
  if (!texture) {
    whisk::logOnce("MultiSprite::createWithTex: the texture is null");
    return nullptr;
  }
  MultiSprite* piece = whisk::createAutoreleased<MultiSprite>(texture, rect);
  if (piece) piece->pictureLoaded();
  return piece;
}

void MultiSprite::pictureLoaded() {
  const whisk::Size& size = getContentSize();
  focusRect_ = whisk::Rect(0, 0, size.width, size.height);
  moveRect_ = whisk::Rect({0, 0}, whisk::Director::getInstance()->getWinSize());
  polygon_ = LQPolygon::create({{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}});
}

// --- geometry ------------------------------------------------------------------------------------------

std::vector<Vec2> MultiSprite::worldCheckPoints() const {
  std::vector<Vec2> points;
  if (!polygon_) return points;
  for (const Vec2& p : polygon_->getPoints()) points.push_back(convertToWorldSpace(p));
  return points;
}

bool MultiSprite::allInsideLimit(const std::vector<Vec2>& worldPoints) const {
  // Reads limit_ unchecked, so callers test it first. An empty list counts as inside, so a piece
  // without an outline is not held back.
  return std::all_of(worldPoints.begin(), worldPoints.end(),
                     [this](const Vec2& p) { return limit_->containsPoint(p); });
}

Vec2 MultiSprite::worldCentre() const {
  const whisk::Size& size = getContentSize();
  return convertToWorldSpace({size.width / 2, size.height / 2});
}

// The delta is in world units, so the position makes a round trip through world space: under a
// parent scaled by 2, a delta of 10 changes the position by 5.
void MultiSprite::move(const Vec2& delta) {
  if (limit_) {
    std::vector<Vec2> points = worldCheckPoints();
    for (Vec2& p : points) p += delta;
    if (!allInsideLimit(points)) return;
  }
  if (whisk::Node* parent = getParent()) {
    Vec2 world = parent->convertToWorldSpace(getPosition());
    setPosition(parent->convertToNodeSpace(world + delta));
  } else {
    setPosition(getPosition() + delta);
  }
}

void MultiSprite::rote(float degrees) {
  if (limit_) {
    Vec2 centre = worldCentre();
    std::vector<Vec2> points = worldCheckPoints();
    // The turned points are worked out before the rotation is set, so a refused turn leaves the
    // piece untouched.
    for (Vec2& p : points) p = rotateClockwise(p, centre, degrees);
    if (!allInsideLimit(points)) return;
  }
  setRotation(getRotation() + degrees);
}

void MultiSprite::scale(float delta) {
  const whisk::Size& size = getContentSize();
  float diagonal = std::sqrt(size.width * size.width + size.height * size.height);
  if (diagonal <= 0) return;
  float old = getScaleX();
  // The change in finger distance is measured against the picture's diagonal: for a 300 x 400
  // picture the diagonal is 500, so fingers 50 further apart add 0.1 to the scale.
  float next = old + delta / diagonal;
  if (next < minScale_ || next > maxScale_) return;
  setScale(next);
  // Unlike a move or turn, the scale is applied first and then tested on the real outline, and
  // taken back if a point falls outside.
  if (limit_ && !allInsideLimit(worldCheckPoints())) setScale(old);
}

void MultiSprite::resetSprite() {
  // Nothing is saved before the first touch, and then the call has no effect. The position was
  // saved in world space, so it still holds under another parent. Rotation goes to 0, not to a
  // saved value.
  if (savedState_.size() < 2) return;
  setPosition(getParent() ? getParent()->convertToNodeSpace(savedState_[0]) : savedState_[0]);
  setAnchorPoint(savedState_[1]);
  setScale(savedScale_);
  setRotation(0);
}

void MultiSprite::setCenterPoint(const Vec2& anchor) {
  const whisk::Size& size = getContentSize();
  Vec2 local(anchor.x * size.width, anchor.y * size.height);
  // Must be worked out before the anchor changes, since the conversion depends on it. Setting the
  // position to the same spot afterwards keeps the picture from jumping.
  Vec2 inParent = getParent() ? getParent()->convertToNodeSpace(convertToWorldSpace(local))
                              : convertToWorldSpace(local);
  setAnchorPoint(anchor);
  setPosition(inParent);
}

// --- touches -------------------------------------------------------------------------------------------

bool MultiSprite::onTouchBegan(Touch* touch, Event*) {
  bool inFocus = focusRect_.containsPoint(convertToNodeSpace(touch->getLocation()));
  // Only the first finger has to land in the focus area; once it is held, further fingers may land
  // anywhere.
  if (!inFocus && touches_.empty()) return false;
  if (std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) touches_.push_back(touch);
  if (touches_.size() == 1) {
    // Filled once and kept, so later gestures do not overwrite the first placement.
    if (savedState_.empty()) {
      savedState_ = {getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition(),
                     getAnchorPoint()};
      savedScale_ = getScaleX();
    }
    lastPoint_ = touch->getLocation();
    samples_.clear();
    gestureKind_ = kUndecided;
  } else if (touches_.size() == 2) {
    // The second finger sets the distance and direction against which the next two-finger step is
    // measured.
    Vec2 a = touches_[0]->getLocation(), b = touches_[1]->getLocation();
    lastPoint_ = (a + b) / 2;
    fingerDistance_ = a.distance(b);
    fingerVector_ = a - b;
  }
  return true;
}

void MultiSprite::onTouchMoved(Touch* touch, Event*) {
  auto found = std::find(touches_.begin(), touches_.end(), touch);
  if (found == touches_.end()) return;
  whisk::RefPtr<MultiSprite> keepAlive(this);
  if (touches_.size() == 1) {
    oneFingerMoved(touch->getLocation());
  } else if (found - touches_.begin() < 2) {
    // Only the first two fingers steer; moves of a third are ignored.
    twoFingersMoved();
  }
}

void MultiSprite::oneFingerMoved(const Vec2& location) {
  Vec2 previous = lastPoint_;
  lastPoint_ = location;
  switch (gestureKind_) {
    case kUndecided: {
      // Tested on the first sample only: a finger starting near the centre means a drag at once,
      // as a turn there would have almost no lever.
      if (samples_.empty()) {
        const whisk::Size& size = getContentSize();
        Vec2 fromCentre = convertToNodeSpace(location) - Vec2(size.width / 2, size.height / 2);
        float halfDiagonal = std::sqrt(size.width * size.width / 4 + size.height * size.height / 4);
        if (fromCentre.length() < kCentreFraction * halfDiagonal) gestureKind_ = kDrag;
      }
      if (samples_.size() < kSamples) samples_.push_back(location);
      if (gestureKind_ == kUndecided && samples_.size() >= kSamples) {
        float turning = 0;
        for (size_t i = 1; i + 1 < samples_.size(); ++i) {
          // Sums the signed bends between successive steps, so a shaky straight path cancels out
          // while an arc adds up. Three samples in a line contribute 0, a right-angled corner
          // about 1.57 in size.
          turning += (samples_[i] - samples_[i - 1]).angleTo(samples_[i + 1] - samples_[i]);
        }
        gestureKind_ = std::fabs(turning) < kStraightTurning ? kDrag : kTurn;
      }
      break;
    }
    case kTurn: {
      // The path covered while undecided is dropped here, whereas a drag catches it up.
      samples_.clear();
      Vec2 centre = worldCentre();
      float radians = (previous - centre).angleTo(location - centre);
      // Converts radians to degrees and flips the sign because rote() counts clockwise: 0.1
      // becomes about -5.7.
      rote(-radians * 57.29578f);
      break;
    }
    case kDrag: {
      Vec2 delta = location - previous;
      // The way covered while the kind was undecided is caught up now.
      if (!samples_.empty()) delta = location - samples_.front();
      samples_.clear();
      move(delta);
      break;
    }
  }
}

void MultiSprite::twoFingersMoved() {
  Vec2 a = touches_[0]->getLocation(), b = touches_[1]->getLocation();
  lastPoint_ = (a + b) / 2;
  float distance = a.distance(b);
  Vec2 vector = a - b;
  float angle = 0;
  // Fingers on the same spot give no direction, and the division below would be by zero; the angle
  // then stays 0.
  if (vector.length() > 0 && fingerVector_.length() > 0) {
    // Rounding can push the quotient just past 1, where acos has no result.
    float cosine = std::clamp(vector.dot(fingerVector_) / (vector.length() * fingerVector_.length()), -1.0f, 1.0f);
    angle = std::acos(cosine);
    // acos gives no direction, so the cross product supplies it: from (1, 0) to (0, -1) it is
    // positive, a clockwise 90.
    if (vector.cross(fingerVector_) < 0) angle = -angle;
  }
  float oldDistance = fingerDistance_;
  // Updated even if the turn or scale is then refused, so the next step counts only new finger
  // movement.
  fingerDistance_ = distance;
  fingerVector_ = vector;
  rote(angle / 3.1415926f * 180.0f);
  scale(distance - oldDistance);
}

void MultiSprite::fingerLifted(Touch* touch) {
  touches_.erase(std::remove(touches_.begin(), touches_.end(), touch), touches_.end());
  if (touches_.size() == 1) {
    // After a two-finger step lastPoint_ is the midpoint; without this the piece would jump when
    // the remaining finger moves.
    lastPoint_ = touches_[0]->getLocation();
  } else if (touches_.empty()) {
    samples_.clear();
  }
}

// The base handler is not called, so the owner's end function does not run; the same holds for a
// cancel.
void MultiSprite::onTouchEnded(Touch* touch, Event*) {
  lockMove_ = false;
  fingerLifted(touch);
}

void MultiSprite::onTouchCancle(Touch* touch, Event*) {
  lockMove_ = false;
  fingerLifted(touch);
}

}  // namespace KDS
