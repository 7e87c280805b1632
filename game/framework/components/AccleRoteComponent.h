// AccleRoteComponent: turns the owner with the device's sideways tilt, from its rotation at the first
// reading (`originalRote`) toward `endRote`, and reports the pour's state:
//   reaching endRote        -> "ACCLE_ROTE_END" once (then "ACCLE_ROTE_NULL" while it stays there);
//   coming back by at least backThreshold degrees from the end -> "ACCLE_ROTE_BACK" once;
//   anything else in between -> "ACCLE_ROTE_NULL". Beyond originalRote the owner stays at originalRote.
// docs/components.md draws the state machine.
#pragma once

#include <string>

#include "game/framework/components/AccleComponent.h"

class AccleRoteComponent : public AccleComponent {
  DYN_DECLARE_CLASS(AccleRoteComponent)

 public:
  static constexpr float kUnsetRote = -1e10f;

  AccleRoteComponent();

  void setEndRote(float degrees) { endRote_ = degrees; }
  float getEndRote() const { return endRote_; }
  void setOriginalRote(float degrees) { originalRote_ = degrees; }
  float getOriginalRote() const { return originalRote_; }
  void setBackThreshold(float degrees) { backThreshold_ = degrees; }
  float getBackThreshold() const { return backThreshold_; }
  // The last state raised: ACCLE_ROTE_END or ACCLE_ROTE_BACK.
  const std::string& getLastState() const { return *lastState_; }

  void dispatcherAccelEvent(const whisk::Acceleration& acceleration) override;
  // Moves the owner toward `rotation` and raises the state's event (see the header comment).
  virtual void dispatcherRote(float rotation);

 protected:
  void reachEnd();

 private:
  float originalRote_ = kUnsetRote;
  float endRote_ = -55;
  float backThreshold_ = 5;
  bool towardPositive_ = false;  // the direction flag: endRote lies at or above originalRote
  const std::string* lastState_ = &ComponentEvents::ACCLE_ROTE_BACK;
};
