// TimerChangeComponent: a picture that changes through a sequence of cross-faded frames on a timer
// (the batter getting smoother while it is stirred). Each frame is a sprite named "changing" on the owner;
// every `delayPerUnit` seconds the next one fades in over the last, raising "FrameChange" (its index);
// when the last has faded in the owner takes its picture and "FrameChangeeEnd" is raised.
// start() and stop() run and pause it where it is (frame and timer).
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/framework/components/LQComponent.h"

namespace whisk {
class Sprite;
}

class TimerChangeComponent : public LQComponent {
  DYN_DECLARE_CLASS(TimerChangeComponent)

 public:
  static constexpr float kFadeDuration = 0.2f;
  static constexpr const char* kFrameName = "changing";

  // One frame per picture file (a missing file is skipped, with the sprite's log line).
  void setFrameFile(const std::vector<std::string>& files);
  // The same with sprites already made (pictures from a sheet); each is renamed "changing".
  void setFrames(const std::vector<whisk::Sprite*>& frames);
  void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
  float getDelayPerUnit() const { return delayPerUnit_; }
  int getCurrentIndex() const { return index_; }
  size_t getFrameCount() const { return frames_.size(); }

  void start();
  void stop();
  // One step of the timer: the next frame fades in.
  void changeUpdate(float dt);

  void onAdd() override;
  void onRemove() override;
  void onResume() override;

 private:
  void addFramesToOwner();
  void removeFrames();
  void finish();

  float delayPerUnit_ = 2.3f;
  std::vector<whisk::RefPtr<whisk::Sprite>> frames_;
  int index_ = -1;
  bool stopped_ = false;  // stop() holds the timer even when the scene resumes
};
