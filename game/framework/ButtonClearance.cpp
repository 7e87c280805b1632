/*
 * Works on boxes in world space: buttonBoxes collects the obstacles, personBoxAt shifts the
 * person's present box to a trial place, and clearSpot, wayClear and clearRow compare the two. No
 * node is moved and nothing is kept between calls, so an answer holds only for the buttons and the
 * pose of that moment. Spots go in and come out in the space of the person's parent. The calls
 * that look up the buttons themselves climb from the person to its topmost ancestor, so the person
 * has to be in the screen's tree first.
 */
#include "game/framework/ButtonClearance.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/studio/Armature.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "game/framework/CocosHelper.h"
#include "game/platform/SSCMoreGameButton.h"

using namespace whisk;

namespace {
bool shownWithAncestors(const Node* node) {
  for (const Node* n = node; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

// The search may match at position 0 only, so "btn_next" counts and "my_btn_next" does not.
bool isNavigationButton(const Node* node) { return node->getName().rfind("btn_", 0) == 0; }

// Shown, or a navigation or more-games button whose ancestors are shown (it comes and goes itself: the
// eating screen's wait hidden until the cupcake comes).
bool counts(const Node* node) {
  const bool more = dynamic_cast<const SSCMoreGameButton*>(node) != nullptr;
  if (!more && !dynamic_cast<const ui::Button*>(node) && !dynamic_cast<const ui::CheckBox*>(node)) return false;
  if (shownWithAncestors(node)) return true;
  // Forgives only the button's own hidden flag: a hidden parent or higher ancestor still rules it
  // out.
  return (more || isNavigationButton(node)) && (!node->getParent() || shownWithAncestors(node->getParent()));
}

// The node's box in its parent's space; an armature has no content size, its shown parts make its box.
Rect parentBox(const Node* node) {
  if (auto* armature = dynamic_cast<const studio::Armature*>(node)) return armature->getBoundingBox();
  return node->getBoundingBox();
}

Rect worldBox(const Node* node) {
  const Node* parent = node->getParent();
  Rect box = parentBox(node);
  if (!parent) return box;
  Vec2 a = parent->convertToWorldSpace(box.origin);
  Vec2 b = parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
  // Under a mirrored parent the two converted corners change places; min and abs keep the origin
  // at the lower left and the size positive.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect visibleArea() {
  Director* director = Director::getInstance();
  return {director->getVisibleOrigin(), director->getVisibleSize()};
}

Rect cut(const Rect& a, const Rect& b) {
  float minX = std::max(a.getMinX(), b.getMinX()), maxX = std::min(a.getMaxX(), b.getMaxX());
  float minY = std::max(a.getMinY(), b.getMinY()), maxY = std::min(a.getMaxY(), b.getMaxY());
  // Boxes that miss each other or merely touch give an empty rectangle, which callers recognise by
  // its zero size.
  if (maxX <= minX || maxY <= minY) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

// The comparisons are strict, so a gap of exactly the margin is clear: with a button ending at x =
// 100 and a margin of 8, a person starting at 108 does not overlap it.
bool overlaps(const Rect& person, const Rect& button, float margin) {
  return person.getMinX() < button.getMaxX() + margin && button.getMinX() - margin < person.getMaxX() &&
         person.getMinY() < button.getMaxY() + margin && button.getMinY() - margin < person.getMaxY();
}

// Grows the resting box before testing: a box 200 wide and 300 high gains 16 on the left, 16 on
// the right and 39 on top, and nothing below.
bool clearOfAll(const Rect& still, const std::vector<Rect>& buttons) {
  Rect person = still;
  person.origin.x -= still.size.width * ButtonClearance::kSwingRoom;
  person.size.width += still.size.width * ButtonClearance::kSwingRoom * 2;
  person.size.height += still.size.height * ButtonClearance::kJumpRoom;
  return std::none_of(buttons.begin(), buttons.end(),
                      [&](const Rect& b) { return overlaps(person, b, ButtonClearance::kMargin); });
}
}  // namespace

std::vector<Rect> ButtonClearance::buttonBoxes(Node* root) {
  std::vector<Rect> boxes;
  if (!root) return boxes;
  const Rect area = visibleArea();
  CocosHelper::visitAllNode(root, [&](Node* node) {
    if (!counts(node)) return;
    Rect box = cut(worldBox(node), area);
    if (box.size.width > 0 && box.size.height > 0) boxes.push_back(box);
  });
  return boxes;
}

Rect ButtonClearance::personBoxAt(Node* person, const Vec2& spot) {
  if (!person) return {};
  Rect box = worldBox(person);
  Node* parent = person->getParent();
  // Only the distance between the two positions is converted, so the box keeps its own offset from
  // the person's position, whatever the anchor or the armature's shape.
  Vec2 shift = parent ? parent->convertToWorldSpace(spot) - parent->convertToWorldSpace(person->getPosition())
                      : spot - person->getPosition();
  box.origin += shift;
  return box;
}

Vec2 ButtonClearance::clearSpot(Node* person, const Vec2& spot, const std::vector<Rect>& buttons) {
  if (!person) return spot;
  const Rect here = personBoxAt(person, spot);
  const Rect area = visibleArea();
  // A spot that leaves part of the child outside the screen (an arm cut off at the edge) is moved too.
  auto onScreen = [&](const Rect& box) { return box.getMinX() >= area.getMinX() && box.getMaxX() <= area.getMaxX(); };
  // The screen test covers the left and right edges of the resting box, without the swing room,
  // because the search never changes the height.
  if (clearOfAll(here, buttons) && onScreen(here)) return spot;
  Node* parent = person->getParent();
  // One step of kStep world units, in the parent's space.
  float unit = kStep;
  if (parent) {
    float worldStep = parent->convertToWorldSpace({kStep, 0}).x - parent->convertToWorldSpace({0, 0}).x;
    // Converts a world step to parent units: in a parent scaled to 0.5, 4 units measure 2 in the
    // world, so unit becomes 4 * 4 / 2 = 8. A mirrored parent makes unit negative, which keeps the
    // sides below true to the screen. A scale near zero would blow the division up, so kStep stays
    // as it is.
    if (std::abs(worldStep) > 1e-4f) unit = kStep * kStep / worldStep;
  }
  // Towards the middle of the screen first.
  const float towardsMiddle = here.getMidX() > area.getMidX() ? -1.0f : 1.0f;
  // Enough steps to cross the whole visible width either way; a width of 1080 gives 271.
  const int steps = static_cast<int>(area.size.width / kStep) + 1;
  for (int i = 1; i <= steps; ++i) {
    // Both sides are tried at one distance before the next, so the nearest clear spot wins and the
    // middle only decides a tie.
    for (float side : {towardsMiddle, -towardsMiddle}) {
      Vec2 candidate(spot.x + side * unit * static_cast<float>(i), spot.y);
      Rect box = personBoxAt(person, candidate);
      if (onScreen(box) && clearOfAll(box, buttons)) return candidate;
    }
  }
  log("ButtonClearance: no spot clear of the buttons for \"%s\" near (%.0f, %.0f); it stays there",
      person->getName().c_str(), spot.x, spot.y);
  return spot;
}

namespace {
Node* screenOf(Node* person) {
  Node* root = person;
  while (root && root->getParent()) root = root->getParent();
  return root;
}
}  // namespace

Vec2 ButtonClearance::clearSpot(Node* person, const Vec2& spot) {
  // A null person has no screen and so no buttons, and the spot comes back unchanged.
  return clearSpot(person, spot, buttonBoxes(screenOf(person)));
}

bool ButtonClearance::wayClear(Node* person, const Vec2& from, const Vec2& to) {
  if (!person) return true;
  const std::vector<Rect> buttons = buttonBoxes(screenOf(person));
  const Rect area = visibleArea();
  const Rect start = personBoxAt(person, from), end = personBoxAt(person, to);
  const float length = (end.origin - start.origin).length();
  // At least 1, so the division below is sound even when both ends are the same. A way of 10 units
  // gives 3, looked at for t = 0, 1/3, 2/3 and 1, both ends included.
  const int looks = static_cast<int>(length / kStep) + 1;
  for (int i = 0; i <= looks; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(looks);
    Rect box = start;
    box.origin = start.origin + (end.origin - start.origin) * t;
    // Only what is on screen can be seen behind a button.
    const Rect seen = cut(box, area);
    if (seen.size.width <= 0 || seen.size.height <= 0) continue;
    // Uses the bare margin without swing or jump room, so a way can pass here although clearSpot
    // would refuse a stop on it.
    if (std::any_of(buttons.begin(), buttons.end(), [&](const Rect& b) { return overlaps(seen, b, kMargin); })) return false;
  }
  return true;
}

std::vector<Vec2> ButtonClearance::clearRow(Node* person, const std::vector<Vec2>& spots) {
  if (!person || spots.size() < 2) {
    std::vector<Vec2> one;
    for (const Vec2& spot : spots) one.push_back(clearSpot(person, spot));
    return one;
  }
  // Collected once, so every spot of the row is judged against the same buttons.
  const std::vector<Rect> buttons = buttonBoxes(screenOf(person));
  auto [leftmost, rightmost] = std::minmax_element(spots.begin(), spots.end(),
                                                   [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
  const float fromLeft = leftmost->x, fromRight = rightmost->x;
  const float toLeft = clearSpot(person, *leftmost, buttons).x, toRight = clearSpot(person, *rightmost, buttons).x;
  std::vector<Vec2> row;
  for (const Vec2& spot : spots) {
    // Share of the way from the leftmost to the rightmost spot. With spots at 100, 200 and 300 and
    // the left end moved to 140, the middle one gets 0.5 and lands at 220. When all share one x
    // the share is 0, which avoids dividing by zero.
    float along = fromRight > fromLeft ? (spot.x - fromLeft) / (fromRight - fromLeft) : 0;
    Vec2 spread(toLeft + (toRight - toLeft) * along, spot.y);
    // The ends pass through again too, since a spot keeps its own y and may meet other buttons
    // there.
    row.push_back(clearSpot(person, spread, buttons));
  }
  return row;
}
