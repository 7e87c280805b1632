/*
 * Drives the game's platform bridges against a fake host that writes down what it is asked, then
 * compares the whole log, so an extra, missing or reordered call fails a test. The fixture
 * prepares a temporary writable directory with one real picture and one link that leads out of it.
 * A test creates its fake host as a local before the first bridge call and sets its answers there;
 * the last test creates none and checks the neutral answers. Album results arrive through
 * callbacks, so those tests run a frame before looking.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/FileUtils.h"
#include "game/platform/Analytics.h"
#include "game/platform/EventMotionCotrol.h"
#include "game/platform/FilePathUtil.h"
#include "game/platform/JNiLunchActivityClass.h"
#include "game/platform/SSCInternalLibManager.h"
#include "tests/engine/support/EngineTest.h"
#include "tests/game/platform/FakeHostServices.h"

namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

class SystemBridgesTest : public whisk::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes that run side by side in separate directories. Tests of
    // one process reuse the same name, so TearDown has to delete the tree: create_symlink below
    // throws if the link already exists.
    base = fs::temp_directory_path() / ("system-bridges-" + std::to_string(::getpid()));
    fs::create_directories(base / "writable");
    fs::create_directories(base / "elsewhere");
    whisk::FileUtils& files = whisk::FileUtils::getInstance();
    oldWritable = files.getWritablePath();
    ASSERT_TRUE(files.setWritablePath((base / "writable").string()));
    std::ofstream(base / "writable" / "share.png") << "png";
    std::ofstream(base / "elsewhere" / "secret.txt") << "secret";
    fs::create_symlink(base / "elsewhere" / "secret.txt", base / "writable" / "link.png");
    FilePathUtil::clearCache();
  }
  // Folder counts are cached between calls, so they are cleared before and after a test. The old
  // path is empty if SetUp stopped before reading it, and then nothing is restored.
  void TearDown() override {
    FilePathUtil::clearCache();
    if (!oldWritable.empty()) whisk::FileUtils::getInstance().setWritablePath(oldWritable);
    EngineTest::TearDown();
    fs::remove_all(base);
  }
  std::string inWritable(const std::string& name) const { return (base / "writable" / name).string(); }

  fs::path base;
  std::string oldWritable;
  SSCInternalLibManager* system = SSCInternalLibManager::getInstance();
};

TEST_F(SystemBridgesTest, OnlyPicturesInsideTheWritableDirectoryAreMailed) {
  bridges_test::FakeHostServices host;
  system->sendEmailAndFilePic("Frosting Fair", "my cupcake", inWritable("share.png"));
  system->sendEmailAndFilePic("x", "y", (base / "elsewhere" / "secret.txt").string());
  system->sendEmailAndFilePic("x", "y", inWritable("link.png"));          // a link that leads outside
  // Begins with the writable directory as text, so comparing prefixes alone would accept it; the
  // path has to be resolved first.
  system->sendEmailAndFilePic("x", "y", inWritable("../elsewhere/secret.txt"));
  system->sendEmailAndFilePic("x", "y", inWritable("missing.png"));
  system->sendEmailAndFilePic("x", "y", (base / "writable").string());  // the directory itself
  EXPECT_EQ(host.calls, (Calls{"mail Frosting Fair|my cupcake|" + inWritable("share.png")}));
}

TEST_F(SystemBridgesTest, AlbumSavesAnswerOnTheNextFrame) {
  bridges_test::FakeHostServices host;
  std::vector<bool> results;
  system->saveToAlbum(inWritable("share.png"), [&results](bool saved) { results.push_back(saved); });
  system->saveToAlbum(inWritable("link.png"), [&results](bool saved) { results.push_back(saved); });
  EXPECT_TRUE(results.empty()) << "never inside the request";
  runFrames(1);
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_EQ(host.calls, (Calls{"album " + inWritable("share.png")}));
}

TEST_F(SystemBridgesTest, AssetCountsComeFromThePlatformOncePerFolder) {
  bridges_test::FakeHostServices host;
  host.assetFiles = 7;
  EXPECT_EQ(FilePathUtil::getFileNum("PNG/decoration/icon/candy"), 7);
  // The platform would now say 3, yet a folder already counted keeps its 7. The two paths that
  // leave the assets give 0 and do not appear in the log, so they are turned down before the host
  // is asked.
  host.assetFiles = 3;
  EXPECT_EQ(FilePathUtil::getFileNum("PNG/decoration/icon/candy"), 7);
  EXPECT_EQ(FilePathUtil::getFileNum("PNG/4/nomalCup"), 3);
  EXPECT_EQ(FilePathUtil::getFileNum("../outside"), 0);
  EXPECT_EQ(FilePathUtil::getFileNum("/etc"), 0);
  EXPECT_EQ(host.calls, (Calls{"listAssets PNG/decoration/icon/candy", "listAssets PNG/4/nomalCup"}));
}

TEST_F(SystemBridgesTest, PlainCallsReachTheHost) {
  bridges_test::FakeHostServices host;
  host.tablet = true;
  system->rateUs();
  system->showMoreGames();
  system->openPrivacyPage();
  system->sendEmail("hello", "body");
  EventMotionCotrol::setMultTouch(true);
  EXPECT_TRUE(host.isMultiTouchEnabled());
  EventMotionCotrol::setMultTouch(false);
  Analytics::getInstance()->sendScreenEvent("food0.0_cupcake_home");
  Analytics::getInstance()->sendScreenEvent("Lily's photo");  // free text never leaves the game
  Analytics::getInstance()->endSession();
  // A mail without a picture leaves the last field empty, hence the closing bar.
  EXPECT_EQ(host.calls, (Calls{"rateUs", "moreGames", "privacy", "mail hello|body|", "multiTouch on", "multiTouch off",
                               "screen food0.0_cupcake_home", "endSession"}));
  EXPECT_TRUE(system->isTablet());
  EXPECT_FLOAT_EQ(system->densityScale(), 2.0f);
  EXPECT_EQ(JNiLunchActivityClass::callIntFun("getPlatformCode"), 32);
  EXPECT_EQ(JNiLunchActivityClass::callIntFun("finish"), 0);
}

TEST_F(SystemBridgesTest, WithoutAHostTheCallsAreNoOps) {
  EXPECT_FALSE(system->isTablet());
  EXPECT_FLOAT_EQ(system->densityScale(), 1.0f);
  EXPECT_EQ(system->listAssetFiles("PNG"), 0);
  EXPECT_EQ(JNiLunchActivityClass::callIntFun("getPlatformCode"), 0);
  bool answered = false;
  // Starts as true so that the false below can come only from the callback.
  bool saved = true;
  system->saveToAlbum(inWritable("share.png"), [&](bool result) {
    answered = true;
    saved = result;
  });
  runFrames(1);
  EXPECT_TRUE(answered);
  EXPECT_FALSE(saved);
}

}  // namespace
