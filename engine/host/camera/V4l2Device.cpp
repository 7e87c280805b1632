// The V4L2 camera: opened non-blocking through libv4l2 (Debian's libv4l-0), asked for 640 x 480 RGB24
// (libv4l2 converts from the camera's own YUYV, MJPEG, ... format and emulates read() on streaming-only
// cameras), read without waiting once a frame.
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/host/camera/VideoDevice.h"

namespace whisk {

namespace {

// A wish only: the driver may settle on another size, which open() reads back.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A negative fd_ means closed. The sizes and buffer_ are set by a successful open() and describe
// the format the driver granted, not the one asked for.
class V4l2Device final : public VideoDevice {
 public:
  explicit V4l2Device(int index) : path_("/dev/video" + std::to_string(index)) {}
  ~V4l2Device() override { close(); }

  OpenResult open() override {
    // Opening again starts afresh instead of leaking the earlier descriptor.
    close();
    fd_ = v4l2_open(path_.c_str(), O_RDWR | O_NONBLOCK);
    if (fd_ < 0) {
      int error = errno;
      return error == ENOENT || error == ENODEV || error == ENXIO ? OpenResult::absent
             : error == EBUSY                                   ? OpenResult::busy
                                                                : OpenResult::failed;
    }
    v4l2_capability capability{};
    // device_caps describes this node alone, whereas capabilities covers the whole device, so a
    // webcam's metadata node is told apart from its picture node.
    if (v4l2_ioctl(fd_, VIDIOC_QUERYCAP, &capability) < 0 ||
        !(capability.device_caps & V4L2_CAP_VIDEO_CAPTURE)) {
      close();
      return OpenResult::absent;  // a metadata node or an output: not a camera
    }
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = kWidth;
    format.fmt.pix.height = kHeight;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    if (v4l2_ioctl(fd_, VIDIOC_S_FMT, &format) < 0) {
      // Saved first, because close() may overwrite errno.
      int error = errno;
      close();
      return error == EBUSY ? OpenResult::busy : OpenResult::failed;
    }
    // VIDIOC_S_FMT may succeed with altered values written back into format, so the result is
    // checked before use.
    if (format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24 || format.fmt.pix.width == 0 || format.fmt.pix.height == 0) {
      close();
      return OpenResult::failed;
    }
    width_ = int(format.fmt.pix.width);
    height_ = int(format.fmt.pix.height);
    // Rows may be padded; 0 is taken as tightly packed. At 640 x 480 that gives 640 * 3 = 1920
    // bytes a row and a buffer of 921600 bytes.
    stride_ = format.fmt.pix.bytesperline ? int(format.fmt.pix.bytesperline) : width_ * 3;
    buffer_.resize(size_t(stride_) * height_);
    return OpenResult::ok;
  }

  bool readFrame(VideoFrame& frame) override {
    if (fd_ < 0) return false;
    ssize_t got = v4l2_read(fd_, buffer_.data(), buffer_.size());
    // The comparison is signed, so a read that returns -1 falls below the minimum too, and the
    // caller's frame is left untouched.
    if (got < ssize_t(size_t(width_) * 3 * height_)) return false;  // EAGAIN: no frame yet
    frame.width = width_;
    frame.height = height_;
    frame.rgba.resize(size_t(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
      // Input rows advance by the stride, output rows by width * 4, so any padding is dropped
      // here.
      const uint8_t* in = buffer_.data() + size_t(y) * stride_;
      uint8_t* out = frame.rgba.data() + size_t(y) * width_ * 4;
      for (int x = 0; x < width_; ++x, in += 3, out += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 255;
      }
    }
    return true;
  }

  void close() override {
    // May be called repeatedly: open(), its failure paths and the destructor all rely on it.
    if (fd_ >= 0) v4l2_close(fd_);
    fd_ = -1;
  }

  std::string name() const override { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  int width_ = 0, height_ = 0, stride_ = 0;
  std::vector<uint8_t> buffer_;
};

}  // namespace

// The words complete the log sentence "the camera ... is ..." in DesktopCamera::openIndex().
const char* openResultName(VideoDevice::OpenResult result) {
  switch (result) {
    case VideoDevice::OpenResult::ok: return "open";
    case VideoDevice::OpenResult::absent: return "not there";
    case VideoDevice::OpenResult::busy: return "busy (another program uses it)";
    case VideoDevice::OpenResult::failed: return "not usable";
  }
  return "?";
}

std::unique_ptr<VideoDevice> makeV4l2Device(int index) { return std::make_unique<V4l2Device>(index); }

}  // namespace whisk
