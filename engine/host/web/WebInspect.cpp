/*
 * Lets JavaScript on the page ask the running game about its scene, a node's position and its
 * recent frame times. Three exported C functions build the replies, and whisk_install_inspection
 * wraps each in a function on Module that reaches it through ccall. The scene and node questions
 * read the director when called, while frame times come from a queue that recordFrameTime fills.
 * All replies share one string, so a returned pointer holds only until the next call.
 */
#include "engine/host/web/WebInspect.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/host/ScreenNames.h"
#include "engine/host/web/WebCanvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace whisk {

namespace {

const WebCanvas* inspected = nullptr;
std::string answer;  // the last answer, read by JavaScript before the next call

struct FrameTime {
  uint64_t frame = 0;
  double milliseconds = 0;
  std::string screen;
};
// At 60 frames a second this is about 68 seconds of play.
constexpr size_t kKeptFrames = 4096;
std::deque<FrameTime> frameTimes;

EM_JS(void, whisk_install_inspection, (), {
  Module['whiskScene'] = function() { return Module['ccall']('whisk_scene_class', 'string', [], []); };
  Module['whiskFrameTimes'] = function() { return Module['ccall']('whisk_frame_times', 'string', [], []); };
  Module['whiskNodePoint'] = function(name) {
    const text = Module['ccall']('whisk_node_point', 'string', ['string'], [String(name)]);
    // An empty reply means no such visible node; it becomes null here because JSON.parse would
    // throw on it.
    return text ? JSON.parse(text) : null;
  };
});

// A node's own flag is not enough: a hidden ancestor hides it too, so the walk goes up to the
// root.
bool shownInTree(const Node* node) {
  for (; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

}  // namespace

void installPageInspection(const WebCanvas& canvas) {
  inspected = &canvas;
  whisk_install_inspection();
}

void recordFrameTime(double milliseconds) {
  const Director* director = Director::getInstance();
  if (frameTimes.size() == kKeptFrames) frameTimes.pop_front();
  frameTimes.push_back({director->getTotalFrames(), milliseconds,
                        ScreenNames::classOfScene(director->getTargetScene())});
}

}  // namespace whisk

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* whisk_scene_class() {
  using namespace whisk;
  Scene* running = Director::getInstance()->getRunningScene();
  // A transition is itself a running scene, so it is told apart by its type and answered with an
  // empty name.
  answer = running && !dynamic_cast<TransitionScene*>(running) ? ScreenNames::classOfScene(running) : "";
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* whisk_node_point(const char* name) {
  using namespace whisk;
  answer.clear();
  Scene* scene = Director::getInstance()->getTargetScene();
  Node* node = scene && name ? scene->seekByName(name) : nullptr;
  if (!node || !inspected || !shownInTree(node)) return answer.c_str();
  const Size& size = node->getContentSize();
  // The centre is taken in the node's own space, so a 200 by 80 node gives (100, 40), then goes to
  // design coordinates, surface pixels and finally CSS pixels.
  Vec2 design = node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
  Vec2 client = inspected->clientFromPixel(Director::getInstance()->convertDesignToSurface(design));
  char text[64];
  std::snprintf(text, sizeof text, "{\"x\":%.2f,\"y\":%.2f}", client.x, client.y);
  answer = text;
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* whisk_frame_times() {
  using namespace whisk;
  answer.clear();
  char row[48];
  for (const FrameTime& time : frameTimes) {
    std::snprintf(row, sizeof row, "%llu\t%.3f\t", (unsigned long long)time.frame, time.milliseconds);
    answer += row;
    // The name is appended outside the fixed buffer, so its length cannot cut the row short.
    answer += time.screen;
    answer += '\n';
  }
  return answer.c_str();
}

}  // extern "C"
