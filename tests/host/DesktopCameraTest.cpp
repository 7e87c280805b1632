// The desktop camera over fake devices (the V4L2 code itself needs a webcam): which camera opens, a busy
// or missing one, the newest frame to the preview and into the capture file, a capture asked before the
// first frame, the capture file gone when the camera closes; the album chooser runs its program with an
// argument array and answers on its own thread without holding up the caller.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "engine/base/Log.h"
#include "engine/host/camera/DesktopCamera.h"
#include "engine/host/camera/FileChooser.h"
#include "engine/resources/Image.h"

namespace whisk {
namespace {

namespace fs = std::filesystem;
using Result = VideoDevice::OpenResult;

// A camera that opens as told and gives the frames queued into it, one colour per frame.
struct FakeCamera {
  Result opens = Result::ok;
  std::vector<uint8_t> colours;  // red value of each frame still to come
  bool isOpen = false;
};

class FakeDevice final : public VideoDevice {
 public:
  FakeDevice(FakeCamera& camera, int index) : camera_(camera), index_(index) {}
  Result open() override {
    camera_.isOpen = camera_.opens == Result::ok;
    return camera_.opens;
  }
  bool readFrame(VideoFrame& frame) override {
    if (!camera_.isOpen || camera_.colours.empty()) return false;
    frame.width = 4;
    frame.height = 2;
    frame.rgba.assign(4 * 2 * 4, 255);
    for (size_t i = 0; i < frame.rgba.size(); i += 4) frame.rgba[i] = camera_.colours.front();
    camera_.colours.erase(camera_.colours.begin());
    return true;
  }
  void close() override { camera_.isOpen = false; }
  std::string name() const override { return "fake" + std::to_string(index_); }

 private:
  FakeCamera& camera_;
  int index_;
};

class DesktopCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = (fs::temp_directory_path() / ("desktop-camera-" + std::to_string(::getpid()))).string();
    fs::remove_all(folder);
    previous = setLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    setLogSink(previous);
    fs::remove_all(folder);
  }
  DesktopCamera make() {
    return DesktopCamera(
        [this](int index) -> std::unique_ptr<VideoDevice> {
          if (!cameras.count(index)) return std::make_unique<FakeDevice>(absent, index);
          return std::make_unique<FakeDevice>(cameras[index], index);
        },
        folder);
  }
  bool logged(const std::string& text) const {
    for (const auto& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::map<int, FakeCamera> cameras;
  FakeCamera absent{Result::absent, {}, false};
  std::string folder;
  std::vector<std::string> lines;
  LogSink previous;
};

TEST_F(DesktopCameraTest, NoCameraOrABusyOneIsNotUsableAndSaysWhy) {
  struct Case {
    const char* name;
    Result opens;
    const char* line;
  };
  for (const Case& c : {Case{"none", Result::absent, "the camera fake0 is not there"},
                        Case{"busy", Result::busy, "the camera fake0 is busy (another program uses it)"},
                        Case{"broken", Result::failed, "the camera fake0 is not usable"}}) {
    SCOPED_TRACE(c.name);
    cameras.clear();
    lines.clear();
    if (c.opens != Result::absent) cameras[0].opens = c.opens;
    DesktopCamera camera = make();
    EXPECT_FALSE(camera.open());
    EXPECT_FALSE(camera.isEnabled());
    EXPECT_TRUE(logged(c.line));
    std::string answered = "none yet";
    camera.capture([&](const std::string& path) { answered = path; });
    EXPECT_EQ(answered, "") << "a capture is always answered, here with no picture";
    camera.close();
  }
}

TEST(V4l2DeviceTest, ACameraNodeThatIsNotThereIsReportedSo) {
  EXPECT_EQ(makeV4l2Device(63)->open(), VideoDevice::OpenResult::absent);  // no machine has 64 cameras
  EXPECT_EQ(makeV4l2Device(63)->name(), "/dev/video63");
}

TEST_F(DesktopCameraTest, TheNewestFrameIsCapturedAndTheFileGoesWhenTheCameraCloses) {
  cameras[0].colours = {10, 20, 30};
  DesktopCamera camera = make();
  ASSERT_TRUE(camera.open());
  EXPECT_TRUE(camera.isEnabled());
  std::string answered;
  camera.capture([&](const std::string& path) { answered = path; });
  EXPECT_EQ(answered, "") << "no frame yet: the answer waits for the first one";
  camera.update();  // three frames are ready: only the newest counts
  ASSERT_EQ(answered, camera.capturePath());
  Image picture;
  ASSERT_TRUE(picture.loadFromFile(answered));
  EXPECT_EQ(picture.getWidth(), 4);
  EXPECT_EQ(picture.pixelAt(1, 1).r, 30);
  cameras[0].colours = {40};
  camera.update();
  camera.capture([&](const std::string& path) { answered = path; });
  ASSERT_TRUE(picture.loadFromFile(answered));
  EXPECT_EQ(picture.pixelAt(0, 0).r, 40) << "the file is replaced, not added to";
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
  camera.close();
  EXPECT_FALSE(fs::exists(answered)) << "the raw picture never outlives the camera";
  EXPECT_FALSE(cameras[0].isOpen);
}

TEST_F(DesktopCameraTest, ACaptureStillWaitingWhenTheCameraClosesIsAnsweredWithNoPicture) {
  cameras[0].colours = {};
  DesktopCamera camera = make();
  ASSERT_TRUE(camera.open());
  int answers = 0;
  std::string answered = "none yet";
  camera.capture([&](const std::string& path) {
    ++answers;
    answered = path;
  });
  camera.close();
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(answered, "");
}

TEST_F(DesktopCameraTest, SwitchingGoesToTheNextCameraThatOpensAndStaysWhenThereIsNone) {
  cameras[0].colours = {};
  cameras[1].opens = Result::busy;
  cameras[2].colours = {};
  DesktopCamera camera = make();
  ASSERT_TRUE(camera.open());
  EXPECT_TRUE(camera.switchCamera());
  EXPECT_EQ(camera.cameraIndex(), 2) << "the busy second camera is passed over";
  EXPECT_FALSE(cameras[0].isOpen);
  EXPECT_TRUE(camera.switchCamera());
  EXPECT_EQ(camera.cameraIndex(), 0) << "and round to the first again";
  cameras.erase(2);
  cameras[1].opens = Result::busy;
  EXPECT_FALSE(camera.switchCamera());
  EXPECT_EQ(camera.cameraIndex(), 0);
  EXPECT_TRUE(camera.isEnabled()) << "a failed switch keeps the camera that works";
  camera.close();
}

TEST(FileChooserTest, TheChoiceComesOnAnotherThreadWithoutHoldingUpTheCaller) {
  // A stand-in chooser: waits until the test opens its gate, then prints a path that a shell would have
  // split and expanded.
  const std::string path = "/tmp/my photos/$HOME; rm -rf x.png";
  const fs::path gate = fs::temp_directory_path() / ("chooser-gate-" + std::to_string(::getpid()));
  fs::remove(gate);
  FileChooser chooser({"sh", "-c", "while [ ! -e \"$2\" ]; do sleep 0.01; done; printf '%s\\n' \"$1\"", "chooser",
                       path, gate.string()});
  std::atomic<bool> answered{false};
  std::string chosen;
  std::thread::id caller = std::this_thread::get_id(), answeredOn;
  ASSERT_TRUE(chooser.choose([&](const std::string& file) {
    chosen = file;
    answeredOn = std::this_thread::get_id();
    answered = true;
  }));
  EXPECT_FALSE(answered.load()) << "choose returned while the chooser is still open";
  EXPECT_TRUE(chooser.isOpen());
  EXPECT_FALSE(chooser.choose([](const std::string&) {})) << "one chooser at a time";
  std::ofstream(gate.string()) << "open";
  for (int i = 0; i < 1000 && !answered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  fs::remove(gate);
  ASSERT_TRUE(answered.load());
  EXPECT_EQ(chosen, path) << "the path is data, never read by a shell";
  EXPECT_NE(answeredOn, caller);
}

TEST(FileChooserTest, ACancelledOrMissingChooserGivesNoAnswer) {
  bool answered = false;
  {
    FileChooser cancelled({"sh", "-c", "exit 1"});
    ASSERT_TRUE(cancelled.choose([&](const std::string&) { answered = true; }));
  }  // waits for its thread
  EXPECT_FALSE(answered);
  FileChooser missing({"no-such-chooser-program"});
  EXPECT_FALSE(missing.choose([&](const std::string&) { answered = true; }));
  FileChooser open({"sleep", "30"});
  ASSERT_TRUE(open.choose([&](const std::string&) { answered = true; }));
  // Leaving with the chooser still open ends it instead of waiting half a minute.
}

}  // namespace
}  // namespace whisk
