// KeyBackEvent: routes the device back key to the top-most screen or dialog. Handlers register with a
// node's scene-graph priority, so the node drawn on top is asked first; the first that answers true
// consumes the press. A handler whose node is not on stage (its screen is being left) is not asked.
#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace whisk {
class EventListenerKeyboard;
class Node;
}  // namespace whisk

class KeyBackEvent : public whisk::Ref {
 public:
  static KeyBackEvent* getInstance();

  // True once some handler has consumed the current back press.
  static bool onBackFalag;

  void addBackEvent(std::function<bool()> handler, whisk::Node* node);
  // Removes the node's listeners (not its children's).
  void removeEvent(whisk::Node* node);

 private:
  KeyBackEvent();
  ~KeyBackEvent() override;
  void ensureKeyboardListener();
  whisk::EventListenerKeyboard* keyboardListener_ = nullptr;
};
