/*
 * Starts the sandbox: registers its screens by name, fits the design area to the frame and runs
 * the home screen, then stops and restarts the animation as the app leaves and returns.
 */
#include "engine/host/sandbox/SandboxApp.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/host/ScreenNames.h"
#include "engine/host/sandbox/SandboxScreens.h"

namespace sandbox {

using namespace whisk;

bool SandboxApp::applicationDidFinishLaunching() {
  rememberUiThread();
  ScreenNames::registerClass<HomeScreen>("SandboxHome");
  ScreenNames::registerClass<SecondScreen>("SandboxSecond");
  Director* director = Director::getInstance();
  // The game's layout rule: a 640 × 960 area, widened or heightened to the frame's aspect.
  Size frame = director->getFrameSize();
  // A 1080 x 1920 frame gives min(1.6875, 2) = 1.6875 and so an area of 640 x 1137.8; a 1280 x 960
  // frame gives 1 and keeps 1280 x 960.
  float s = std::min(frame.width / 640.0f, frame.height / 960.0f);
  director->setDesignResolutionSize(frame.width / s, frame.height / s, ResolutionPolicy::noBorder);
  director->setAnimationInterval(1.0f / 60.0f);
  director->runWithScene(sceneWith(HomeScreen::create()));
  return true;
}

void SandboxApp::applicationDidEnterBackground() {
  log("sandbox: background");
  Director::getInstance()->stopAnimation();
}

void SandboxApp::applicationWillEnterForeground() {
  log("sandbox: foreground");
  Director::getInstance()->startAnimation();
}

}  // namespace sandbox
