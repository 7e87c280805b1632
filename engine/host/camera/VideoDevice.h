// VideoDevice: one camera of the machine as the desktop camera uses it — open, newest frame if one is
// ready (never waits), close. The V4L2 device is the real one; tests feed the desktop camera fake devices.
// Depends on: the standard library.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace whisk {

struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // straight, opaque, top row first
};

class VideoDevice {
 public:
  enum class OpenResult { ok, absent, busy, failed };

  virtual ~VideoDevice() = default;
  virtual OpenResult open() = 0;
  // True with a new frame when one has come since the last call; false at once when none has.
  virtual bool readFrame(VideoFrame& frame) = 0;
  virtual void close() = 0;
  // For log lines ("/dev/video0").
  virtual std::string name() const = 0;
};

// Makes the device of a camera index (0 the first camera, 1 the second, ...), not yet open.
using VideoDeviceFactory = std::function<std::unique_ptr<VideoDevice>(int index)>;

const char* openResultName(VideoDevice::OpenResult result);

// The machine's cameras: /dev/video<index> through libv4l2, which converts every pixel format the
// camera offers into RGB.
std::unique_ptr<VideoDevice> makeV4l2Device(int index);

}  // namespace whisk
