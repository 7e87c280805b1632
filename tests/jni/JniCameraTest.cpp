// The camera and album hand-over on the real JVM: Java calls the exported entry points on its own threads,
// MainThreadCall hands each picture to the UI thread on the next frame, in arrival order, as a texture; a
// capture that arrives after the capture screen has left reaches nobody. And the camera's methods are
// looked up on every call, each logging whether it exists.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/render/Texture2D.h"
#include "game/platform/AlumnAdapter.h"
#include "game/platform/CameraHelper.h"
#include "game/platform/MainThreadCall.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/jni/JniTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kPhotos = FROSTING_TEST_PHOTOS;

std::string describe(const char* who, whisk::Texture2D* texture, std::thread::id ui) {
  std::string line = who;
  line += texture ? " " + std::to_string(texture->pixelsWide()) + "x" + std::to_string(texture->pixelsHigh()) : " none";
  if (std::this_thread::get_id() != ui) line += " (other thread)";
  return line;
}

// Stands where the capture screen stands: CameraHelper's delegate while it is "on stage".
class Screen : public CaptureCallback {
 public:
  Screen(Lines& lines) : lines_(lines) {}
  void completeCapture(whisk::Texture2D* texture) override { lines_.push_back(describe("camera", texture, ui_)); }
  void saveToAlbum(bool) override {}

 private:
  Lines& lines_;
  std::thread::id ui_ = std::this_thread::get_id();
};

class JniBridgePictures : public jni_test::JniTest {
 protected:
  void SetUp() override {
    JniTest::SetUp();
    ASSERT_TRUE(whisk::testing::makeTestContextCurrent());
    camera = CameraHelper::getInstance();  // on the UI thread: listens to the host and updates every frame
    camera->delegate = &screen;
    AlumnAdapter::getInstance()->callback = [this](whisk::Texture2D* texture) {
      seen.push_back(describe("album", texture, ui));
    };
  }
  void TearDown() override {
    camera->delegate = nullptr;
    AlumnAdapter::getInstance()->callback = nullptr;
    JniTest::TearDown();
  }
  void taken(const std::string& file) {
    callStatic("com/common/camera/CameraInterface", "pictureTaken", "(Ljava/lang/String;)V",
               env->NewStringUTF((kPhotos + "/" + file).c_str()));
  }

  Lines seen;
  Screen screen{seen};
  CameraHelper* camera = nullptr;
  std::thread::id ui = std::this_thread::get_id();
};

TEST_F(JniBridgePictures, ACaptureFromAnotherJavaThreadReachesTheScreenOnTheNextFrame) {
  taken("face.png");
  EXPECT_TRUE(seen.empty()) << "nothing reaches the screen on the platform's thread";
  EXPECT_EQ(MainThreadCall::getInstance()->pendingCount(), 1u);
  EXPECT_EQ(androidCameraSavePath, kPhotos + "/face.png");
  runFrames(1);
  EXPECT_EQ(seen, (Lines{"camera 480x640"}));
  runFrames(2);
  EXPECT_EQ(seen.size(), 1u) << "handled once";
}

TEST_F(JniBridgePictures, TwoAnswersInOneFrameArriveInTheirOrder) {
  callStatic("com/common/alumn/AlumnAdapter", "pickedThenTaken", "(Ljava/lang/String;Ljava/lang/String;)V",
             env->NewStringUTF((kPhotos + "/face-turned.jpg").c_str()), env->NewStringUTF((kPhotos + "/face.png").c_str()));
  EXPECT_EQ(MainThreadCall::getInstance()->pendingCount(), 2u);
  runFrames(1);
  // The album's picture was stored turned: EXIF orientation 6 brings it upright, 480 wide and 640 high.
  EXPECT_EQ(seen, (Lines{"album 480x640", "camera 480x640"}));
}

TEST_F(JniBridgePictures, ACaptureAfterTheScreenHasLeftIsDropped) {
  camera->delegate = nullptr;  // the capture screen's exit clears it
  taken("face.png");
  runFrames(1);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(loggedContaining("camera: a picture arrived with no capture screen on stage; it is dropped"));
  EXPECT_EQ(MainThreadCall::getInstance()->pendingCount(), 0u);
}

TEST_F(JniBridgePictures, AnUnreadablePictureReachesTheScreenAsNone) {
  callStatic("com/common/alumn/AlumnAdapter", "picturePicked", "(Ljava/lang/String;)V",
             env->NewStringUTF((kPhotos + "/unreadable.jpg").c_str()));
  taken("no-such-picture.png");
  runFrames(1);
  EXPECT_EQ(seen, (Lines{"album none", "camera none"}));
  // A capture answered with no file at all: the screen hears of it (and gives touch back), not nothing.
  callStatic("com/common/camera/CameraInterface", "pictureTaken", "(Ljava/lang/String;)V", env->NewStringUTF(""));
  runFrames(1);
  EXPECT_EQ(seen, (Lines{"album none", "camera none", "camera none"}));
}

TEST_F(JniBridgePictures, TheCameraMethodsAreLookedUpOnEveryCallAndLogged) {
  takeCalls();
  camera->open();
  EXPECT_TRUE(camera->isCameraEnable());
  EXPECT_TRUE(camera->swapFrontAndBackCameras());
  camera->capture();
  camera->close();
  setStaticBoolean("com/common/camera/CameraInterface", "enabled", false);
  EXPECT_FALSE(camera->isCameraEnable()) << "the platform's answer is used";
  setStaticBoolean("com/common/camera/CameraInterface", "enabled", true);
  AlumnAdapter::getInstance()->openAlumn();
  EXPECT_EQ(takeCalls(), (Lines{"CameraInterface.openCamera", "CameraInterface.isCameraEnable",
                                "CameraInterface.switchCamera", "CameraInterface.capture",
                                "CameraInterface.closeCamera", "CameraInterface.isCameraEnable",
                                "AlumnAdapter.openAlumn"}));
  for (const char* line : {"from jni: JNI: open method exit!", "from jni: JNI: isCameraEnable method exit!",
                           "from jni: JNI: swapFrontAndBackCameras method exit!", "from jni: JNI: capture method exit!",
                           "from jni: JNI: close method exit!", "open : jni:此函数存在",
                           "swapFrontAndBackCameras : jni:此函数存在", "called the isCameraEnable method!"}) {
    EXPECT_TRUE(loggedContaining(line)) << line;
  }
}

}  // namespace
