// The album and share pop-up over a screen, with the platform played by a recording host: permission
// answers, album saves and mails, and the files the pop-up writes, checked on disk.
#include "game/framework/AblumLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/effects/ClippingNode.h"
#include "engine/effects/RenderTexture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene2d/Sprite.h"
#include "game/framework/StudioLayer.h"
#include "tests/game/screens/EndScreensTest.h"

namespace frosting::test {
namespace {

using namespace whisk;
namespace fs = std::filesystem;

// The line the recording host notes when the pop-up asks for storage. The first number is the
// request code, and only an answer with that same code, as in permissionAnswer(1, true), leads to
// a save.
constexpr const char* kStorageRequest = "permissions 1 8388608";

class AblumLayerTest : public EndScreensTest {
 protected:
  void SetUp() override {
    EndScreensTest::SetUp();
    // The title is static and would carry over into other tests, so TearDown clears it. It also
    // appears in the mail line that the sharing test expects.
    AblumLayer::mailTitle = "Frosting Fair";
  }
  void TearDown() override {
    AblumLayer::mailTitle.clear();
    EndScreensTest::TearDown();
  }

  // A screen on the stage with the pop-up opened over it and come in.
  AblumLayer* open() {
    Scene* scene = Scene::create();
    screen_ = Sprite::create("PNG/eat/bg.png");
    screen_->setPosition(320, 480);
    scene->addChild(screen_);
    Director::getInstance()->runWithScene(scene);
    runFrames(1);
    AblumLayer* album = AblumLayer::openOver(scene, nullptr, nullptr);
    // Touches are locked while the pop-up comes in, so the entrance has to end before a test can
    // tap a button.
    runSeconds(0.5f);
    return album;
  }
  Node* node(AblumLayer* album, const std::string& name) { return album->getStudioLayer()->getNodeByName(name); }
  bool inputOn() { return !Director::getInstance()->getEventDispatcher()->isTouchLocked(); }
  // Lists what is really on disk. The folder may not exist until something is shared or saved, and
  // iterating a missing folder would throw, so that case returns an empty list.
  std::vector<std::string> sharedFiles() {
    std::vector<std::string> files;
    const fs::path folder = scratch / "writable/shareCache/share";
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().string());
    return files;
  }
  size_t callsStartingWith(const std::string& prefix) {
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix.
    return std::count_if(host.calls.begin(), host.calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }
  // Fills the whole picture with one colour, so that a single pixel read back from a written file
  // tells which picture it came from.
  RenderTexture* picture(float red, float green, float blue) {
    RenderTexture* texture = RenderTexture::create(64, 96);
    texture->clear(red, green, blue, 1);
    return texture;
  }

  // Set by open() and held by the scene, not by this pointer, so it is valid only while that scene
  // lives.
  Node* screen_ = nullptr;
};

// Opens the pop-up by hand instead of through open(), because the locked input has to be seen
// before the entrance has run.
TEST_F(AblumLayerTest, ItComesInWithThePictureOfTheScreenAndInputComesBackAfterwards) {
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  runFrames(1);
  AblumLayer* album = AblumLayer::openOver(scene, nullptr, nullptr);
  ASSERT_NE(album, nullptr);
  EXPECT_FALSE(inputOn()) << "while the pop-up comes in";
  runSeconds(0.5f);
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(played(AblumLayer::kOpenSound), 2u) << "the screen's pop and the pop-up's own sound";
  Node* frame = node(album, "contanier");
  ASSERT_EQ(frame->getChildren().size(), 1u);
  auto* shown = dynamic_cast<Sprite*>(frame->getChildren().front());
  ASSERT_NE(shown, nullptr);
  // The smaller ratio wins, so the whole 640 × 960 picture fits without being stretched. A frame
  // of 320 × 600 would give 0.5 and 0.625, and the picture would be shown at 0.5.
  EXPECT_FLOAT_EQ(shown->getScale(), std::min(frame->getContentSize().width / 640, frame->getContentSize().height / 960));
  EXPECT_EQ(album->getImage().getWidth(), 640);
}

TEST_F(AblumLayerTest, ARefusedPermissionOrAnotherCodeSavesNothingAndAGrantedOneSavesOnce) {
  AblumLayer* album = open();
  ASSERT_NE(album, nullptr);
  tap(node(album, "btn_ablum"));
  EXPECT_EQ(calls(kStorageRequest), 1u);
  host.permissionAnswer(1, false);
  runFrames(3);
  EXPECT_EQ(callsStartingWith("album "), 0u);
  EXPECT_TRUE(sharedFiles().empty());
  EXPECT_EQ(openDialog(), nullptr);
  EXPECT_EQ(album->getParent(), screen_->getParent()) << "the pop-up stays as it was";

  tap(node(album, "btn_ablum"));
  host.permissionAnswer(2, true);  // an answer to a question nobody asked
  runFrames(3);
  EXPECT_EQ(callsStartingWith("album "), 0u);
  // Calls the handler directly as well, so that the check on the code is tested in the pop-up
  // itself and not only by way of the host.
  album->onPermissionGrantedResult(2, true);
  runFrames(3);
  EXPECT_EQ(callsStartingWith("album "), 0u);

  // Answers the second tap's request. The two answers with the wrong code must not have used it
  // up.
  host.permissionAnswer(1, true);
  runFrames(3);
  ASSERT_EQ(sharedFiles().size(), 1u);
  EXPECT_EQ(calls("album " + album->getSharePath()), 1u);
  EXPECT_EQ(album->getSharePath(), sharedFiles().front());
  MyDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getMessage(), AblumLayer::kSavedMessage);
  EXPECT_TRUE(inputOn());
  // Reads the file back to show that the picture is saved at its full size, not at the reduced
  // scale at which the frame shows it.
  Image saved;
  ASSERT_TRUE(saved.loadFromFile(album->getSharePath()));
  EXPECT_EQ(saved.getWidth(), 640);
  EXPECT_EQ(saved.getHeight(), 960);
}

TEST_F(AblumLayerTest, AFailedSaveSaysSoAndGivesInputBack) {
  // Makes the host report a failed save although the permission is granted, so the failure message
  // comes from the save and not from a refusal.
  host.albumSaves = false;
  AblumLayer* album = open();
  ASSERT_NE(album, nullptr);
  tap(node(album, "btn_ablum"));
  host.permissionAnswer(1, true);
  runFrames(3);
  MyDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getMessage(), AblumLayer::kFailedMessage);
  EXPECT_TRUE(inputOn());
}

TEST_F(AblumLayerTest, SharingTwiceWritesThePictureOnceAndAttachesItBothTimes) {
  AblumLayer* album = open();
  ASSERT_NE(album, nullptr);
  tap(node(album, "btn_share"));
  runSeconds(0.2f);
  tap(node(album, "btn_share"));
  ASSERT_EQ(sharedFiles().size(), 1u);
  const std::string path = sharedFiles().front();
  EXPECT_EQ(path.rfind((scratch / "writable/shareCache/share/"), 0), 0u);
  // Both mails must name the same path. A second file would show up as a differing path here and
  // as a second entry in sharedFiles().
  EXPECT_EQ(calls("mail Frosting Fair||" + path), 2u);
  // The album then uses the same file.
  tap(node(album, "btn_ablum"));
  host.permissionAnswer(1, true);
  runFrames(3);
  EXPECT_EQ(calls("album " + path), 1u);
  EXPECT_EQ(sharedFiles().size(), 1u);
}

TEST_F(AblumLayerTest, ASecondPictureReplacesTheFirstInWhatIsShownAndShared) {
  AblumLayer* album = open();
  ASSERT_NE(album, nullptr);
  album->setRender(picture(1, 0, 0));
  album->setRender(picture(0, 0, 1));
  // Each new picture has to take the old one's place in the frame. The count would grow if the
  // earlier sprite were left behind.
  EXPECT_EQ(node(album, "contanier")->getChildren().size(), 1u);
  tap(node(album, "btn_share"));
  Image shared;
  ASSERT_TRUE(shared.loadFromFile(album->getSharePath()));
  // The second picture is pure blue and the first pure red, so full blue with no red shows that
  // the file was written from the latest one.
  Color4B pixel = shared.pixelAt(10, 10);
  EXPECT_EQ(pixel.b, 255);
  EXPECT_EQ(pixel.r, 0);
}

TEST_F(AblumLayerTest, AMaskCutsThePictureInsideTheFrameAndABadOneFallsBackToTheWholePicture) {
  AblumLayer* album = open();
  ASSERT_NE(album, nullptr);
  album->setMaskPath("PNG/photo/head.png");
  album->setRender(picture(1, 0, 0));
  // With a mask the picture is not put in the frame at all but in a clipping node under popup_bg,
  // so the frame has to be empty.
  EXPECT_TRUE(node(album, "contanier")->getChildren().empty());
  ClippingNode* clip = nullptr;
  // The clipping node is looked for by its type among the children of popup_bg, since the test has
  // no name for it.
  for (Node* child : node(album, "popup_bg")->getChildren()) {
    if (auto* found = dynamic_cast<ClippingNode*>(child)) clip = found;
  }
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->getLocalZOrder(), -1);
  EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.01f);
  // A mask that can't be loaded must not cost the player the picture: it goes back into the frame
  // as a plain child.
  album->setMaskPath("PNG/no-such-mask.png");
  album->setRender(picture(1, 0, 0));
  EXPECT_EQ(node(album, "contanier")->getChildren().size(), 1u);
}

TEST_F(AblumLayerTest, CloseOrTheBackKeyTakesThePopUpAway) {
  // Both ways out have to end the same: input locked during the exit, the pop-up detached, the
  // callback run exactly once and input given back.
  for (bool useBack : {false, true}) {
    AblumLayer* album = open();
    ASSERT_NE(album, nullptr);
    int closed = 0;
    album->closeCallback = [&closed] { ++closed; };
    // Keeps the pop-up alive after it has left the scene, so that its parent can still be read
    // below.
    RefPtr<AblumLayer> watch(album);
    if (useBack) {
      pressBack();
    } else {
      tap(node(album, "btn_close"));
    }
    EXPECT_FALSE(inputOn()) << "while it goes";
    runSeconds(0.4f);
    EXPECT_EQ(album->getParent(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(inputOn());
    // Lets go of the pop-up before the director is reset, so that nothing from this pass outlives
    // its scene. The reset then gives the next pass a clean start for open().
    watch = nullptr;
    Director::getInstance()->reset();
  }
}

}  // namespace
}  // namespace frosting::test
