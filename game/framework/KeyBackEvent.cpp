/*
 * Turns a released back key into one custom event that handlers answer in turn. A single keyboard
 * listener sends the event, and addBackEvent attaches a custom listener for it to the given node.
 * They share onBackFalag: it is cleared before each dispatch and set by the first handler that
 * returns true, after which the others skip themselves.
 */
#include "game/framework/KeyBackEvent.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/WeakNode.h"

using namespace whisk;

bool KeyBackEvent::onBackFalag = false;

namespace {
const char* const kBackEvent = "onBack";
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

KeyBackEvent* KeyBackEvent::getInstance() {
  static KeyBackEvent* instance = new KeyBackEvent();
  return instance;
}

KeyBackEvent::KeyBackEvent() { ensureKeyboardListener(); }

KeyBackEvent::~KeyBackEvent() {
  if (keyboardListener_) {
    if (keyboardListener_->isRegistered()) dispatcher()->removeEventListener(keyboardListener_);
    keyboardListener_->release();
  }
}

void KeyBackEvent::ensureKeyboardListener() {
  // The engine may have been reset (tests) and dropped every listener: register again when so.
  if (keyboardListener_ && keyboardListener_->isRegistered()) return;
  if (!keyboardListener_) {
    keyboardListener_ = EventListenerKeyboard::create();
    // The member is a raw pointer, so it needs its own reference: isRegistered() is still asked
    // after the dispatcher may have dropped the listener.
    keyboardListener_->retain();
    keyboardListener_->onKeyReleased = [](EventKeyboard::KeyCode key, Event*) {
      if (key != EventKeyboard::KeyCode::back) return;
      onBackFalag = false;
      dispatcher()->dispatchCustomEvent(kBackEvent);
    };
  }
  dispatcher()->addEventListenerWithFixedPriority(keyboardListener_, 1);
}

void KeyBackEvent::addBackEvent(std::function<bool()> handler, Node* node) {
  if (!handler || !node) return;
  ensureKeyboardListener();
  // Only a node on stage answers: a screen on its way out (sliding or fading away) hears no back key.
  WeakNode<> weak(node);
  auto* listener = EventListenerCustom::create(kBackEvent, [weak, handler = std::move(handler)](EventCustom*) {
    // With a dialog over a screen, the dialog's true makes the screen's listener skip; a false
    // leaves the flag clear and the screen is asked.
    if (!onBackFalag && weak.onStage()) onBackFalag = handler();
  });
  dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void KeyBackEvent::removeEvent(Node* node) {
  if (node) dispatcher()->removeEventListenersForTarget(node);
}
