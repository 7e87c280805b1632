/*
 * Builds a picture button that runs clickCall when a tap both begins and ends inside it, and works
 * out where it sits on screen. init chooses the picture and scale and installs the touch listener;
 * contains is the hit test for both ends of the tap. From then on a screen either calls
 * showButton, which feeds currentScreen into cornerPosition, or gets a ready-wired button from
 * addBelowHome, whose clickCall goes to SSCMoreGameManager.
 */
#include "game/platform/SSCMoreGameButton.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/FileUtils.h"
#include "game/platform/SSCInternalLibManager.h"
#include "game/platform/SSCMoreGameManager.h"

namespace {
constexpr float kRightMargin = 18;
constexpr float kBottomMargin = 10;
constexpr float kBannerRoomTablet = 100;
constexpr float kBannerRoomLandscapePhone = 92;
constexpr float kBannerRoomPortraitPhone = 60;
constexpr int kCornerZOrder = 9999;
}  // namespace

SSCMoreGameButton* SSCMoreGameButton::create(bool small) { return whisk::createAutoreleased<SSCMoreGameButton>(small); }

bool SSCMoreGameButton::init(bool small) {
  if (!Sprite::init()) return false;
  small_ = small;
  whisk::Size size = small ? getSmallButtonSize() : getButtonSize();
  hasPictures_ = whisk::FileUtils::getInstance().isFileExist(kPicture);
  if (hasPictures_) setTexture(kPicture);
  if (getTexture()) {
    // The picture fits the button's size without being stretched out of shape (the round picture
    // would become an egg in the tall large button).
    float fit = std::min(size.width / getContentSize().width, size.height / getContentSize().height);
    // The smaller ratio wins: a 200 × 200 picture in the small 90 × 96 button gives min(0.45,
    // 0.48) = 0.45 and is drawn 90 × 90. The content size stays that of the picture.
    setScale(fit);
  } else {
    // Without a texture the node still takes up the button's size, though hasPictures_ keeps it
    // from accepting taps.
    setContentSize(size);
  }

  auto* listener = whisk::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](whisk::Touch* touch, whisk::Event*) {
    // Returning false leaves the touch to the listeners below; returning true claims it, so
    // onTouchEnded follows.
    return hasPictures_ && isVisible() && contains(touch->getLocation());
  };
  listener->onTouchEnded = [this](whisk::Touch* touch, whisk::Event*) {
    if (!contains(touch->getLocation()) || !clickCall) return;
    auto call = clickCall;  // the call-back may replace itself or remove the button
    call(this);
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

bool SSCMoreGameButton::contains(const whisk::Vec2& worldPoint) const {
  // Converting to node space undoes the scale set in init, so the point is compared with the
  // unscaled content size.
  whisk::Vec2 local = convertToNodeSpace(worldPoint);
  const whisk::Size& size = getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

whisk::Vec2 SSCMoreGameButton::cornerPosition(float parentWidth, bool roomForBanner, const Screen& screen) {
  // The large size is used for small buttons too, so both kinds share one centre. With a parent
  // 640 wide, x = 640 − 18 − 51.5 = 570.5.
  whisk::Size large = getButtonSize();
  float margin = kBottomMargin;
  if (roomForBanner) {
    float room = screen.tablet ? kBannerRoomTablet
                               : (screen.landscape ? kBannerRoomLandscapePhone : kBannerRoomPortraitPhone);
    // The banner's height is fixed in points; this turns it into the visible area's units.
    float points = screen.frameHeight / (screen.density > 0 ? screen.density : 1);
    // For a tablet with a frame height of 2048, density 2 and visible height 960: points = 1024,
    // margin = 100 × 960 / 1024 = 93.75, and y = 93.75 + 71 = 164.75. A frame height of 0 would
    // divide by zero, so the room is then used unscaled.
    margin = points > 0 ? room * screen.visibleHeight / points : room;
  }
  return {parentWidth - kRightMargin - large.width * 0.5f, margin + large.height * 0.5f};
}

SSCMoreGameButton::Screen SSCMoreGameButton::currentScreen() {
  whisk::Director* director = whisk::Director::getInstance();
  SSCInternalLibManager* system = SSCInternalLibManager::getInstance();
  Screen screen;
  const whisk::Size& frame = director->getFrameSize();
  screen.tablet = system->isTablet();
  screen.landscape = frame.width > frame.height;
  screen.visibleHeight = director->getVisibleSize().height;
  screen.frameHeight = frame.height;
  screen.density = system->densityScale();
  return screen;
}

void SSCMoreGameButton::showButton(whisk::Node* parent, bool roomForBanner) {
  WHISK_ASSERT(parent, "SSCMoreGameButton::showButton needs a parent");
  if (!parent) return;
  setPosition(cornerPosition(parent->getContentSize().width, roomForBanner, currentScreen()));
  if (!getParent()) parent->addChild(this, kCornerZOrder);
}

SSCMoreGameButton* SSCMoreGameButton::addBelowHome(whisk::Node* screen, whisk::Node* home, int z) {
  SSCMoreGameButton* more = create(true);
  if (!more || !screen) return nullptr;
  more->setName("moreGames");
  if (home) {
    whisk::Vec2 homeWorld = home->convertToWorldSpaceAR({0, 0});
    float homeHeight = home->getContentSize().height * home->getScaleY();
    // With home's anchor at its centre, at world y 800 and 100 high, the new centre is 800 − 50 −
    // 10 − 48 = 692, a gap of 10 between the two. Working in world space lets home have a
    // different parent from the new button.
    whisk::Vec2 world(homeWorld.x, homeWorld.y - homeHeight / 2 - 10 - getSmallButtonSize().height / 2);
    more->setPosition(screen->convertToNodeSpace(world));
  }
  more->clickCall = [](SSCMoreGameButton*) { SSCMoreGameManager::show(MORE_GAME_ANIMATION_STANDARD); };
  screen->addChild(more, z);
  return more;
}
