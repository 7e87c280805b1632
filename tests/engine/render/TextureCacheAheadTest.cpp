// Pictures loaded ahead: the worker's (and the single-threaded queue's) textures against the synchronous
// load's, drawn and read back; a synchronous request for a picture in flight; files rewritten while a
// load is in flight; preloads kept until asked for; the frame-start budget; a cache torn down mid-load.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/TextureCache.h"
#include "engine/scene2d/Sprite.h"
#include "tests/engine/scene2d/SceneDrawingTest.h"

namespace whisk::test {
namespace {

class TextureCacheAheadTest : public SceneDrawingTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SceneDrawingTest::SetUp();
    TextureCache::getInstance().setWorkerEnabled(GetParam());
  }
  void TearDown() override {
    TextureCache::getInstance().removeAllTextures();
    TextureCache::getInstance().setWorkerEnabled(WHISK_THREADS != 0);
    SceneDrawingTest::TearDown();
  }

  // Frames until nothing is pending (a worker may need a moment; the single-threaded queue a frame each).
  void runUntilLoaded() {
    for (int i = 0; i < 10000 && TextureCache::getInstance().getPendingCount() > 0; ++i) {
      runFrames(1);
      if (GetParam()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(TextureCache::getInstance().getPendingCount(), 0u);
  }

  std::string saveMarked(Image image, const std::string& name) {
    image.premultiplyAlpha();
    whisk::testing::putFile(scratch / name, "");
    std::vector<uint8_t> bytes = image.encodeMarkedPremultipliedPNG();
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(FileUtils::getInstance().writeDataToFile(bytes, scratch / name));
    FileUtils::getInstance().purgeCachedEntries();
    return name;
  }

  PixelImage drawTexture(Texture2D* texture) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    return draw(sprite);
  }
};

// Every colour, every alpha: straight-alpha pictures premultiplied on the way, exactly as the synchronous
// load does it.
Image gradient(int seed) {
  return picture(16, 16, [seed](int x, int y) {
    return Color4B{uint8_t(x * 16 + seed), uint8_t(y * 16), uint8_t((x * y + seed) & 255), uint8_t(x * 17 + y)};
  });
}

TEST_P(TextureCacheAheadTest, ALoadAheadGivesTheSynchronousLoadsPixels) {
  TextureCache& cache = TextureCache::getInstance();
  const Image pictures[] = {gradient(0), gradient(91), solid(16, 16, {40, 200, 90, 255}), solid(16, 16, {0, 0, 0, 0})};
  for (size_t i = 0; i < std::size(pictures); ++i) {
    std::string ahead = savePicture(pictures[i], formatString("ahead%zu.png", i));
    std::string now = savePicture(pictures[i], formatString("now%zu.png", i));
    std::vector<Texture2D*> told;
    cache.loadAsync(ahead, [&told](Texture2D* texture) { told.push_back(texture); });
    runUntilLoaded();
    ASSERT_EQ(told.size(), 1u);
    ASSERT_TRUE(told[0]);
    EXPECT_EQ(cache.getTextureForKey(ahead), told[0]);
    PixelImage fromAhead = drawTexture(told[0]);
    PixelImage fromNow = drawTexture(cache.addImage(now));
    EXPECT_EQ(fromAhead.pixels, fromNow.pixels) << "picture " << i;
    // The asset build's form: premultiplied and marked, taken as it is, ahead or now.
    std::string marked = saveMarked(pictures[i], formatString("marked%zu.png", i));
    std::string markedAhead = saveMarked(pictures[i], formatString("markedAhead%zu.png", i));
    cache.loadAsync(markedAhead);
    runUntilLoaded();
    EXPECT_EQ(drawTexture(cache.getTextureForKey(markedAhead)).pixels, fromNow.pixels) << "picture " << i;
    EXPECT_EQ(drawTexture(cache.addImage(marked)).pixels, fromNow.pixels) << "picture " << i;
    // Asking for it now returns the same texture, without decoding again.
    size_t decodes = cache.getDecodeCount();
    EXPECT_EQ(cache.addImage(ahead), told[0]);
    EXPECT_EQ(cache.getDecodeCount(), decodes);
  }
}

TEST_P(TextureCacheAheadTest, ASynchronousRequestForPicturesInFlightDecodesEachOnce) {
  TextureCache& cache = TextureCache::getInstance();
  std::vector<std::string> files;
  for (int i = 0; i < 12; ++i) files.push_back(savePicture(solid(300, 200, {uint8_t(i * 20), 80, 160, 255}), formatString("p%d.png", i)));
  for (int round = 0; round < 3; ++round) {
    size_t decodes = cache.getDecodeCount();
    std::vector<Texture2D*> told(files.size(), nullptr);
    for (size_t i = 0; i < files.size(); ++i) cache.loadAsync(files[i], [&told, i](Texture2D* t) { told[i] = t; });
    // Asked for from the end of the queue backwards: some are queued (taken over), some being decoded
    // (waited for), some finished (taken as they are).
    for (size_t i = files.size(); i-- > 0;) {
      Texture2D* texture = cache.addImage(files[i]);
      ASSERT_TRUE(texture);
      EXPECT_EQ(told[i], texture) << "the waiting call-back hears of the texture the request got";
      EXPECT_EQ(drawTexture(texture).pixels[0], uint8_t(i * 20));
    }
    EXPECT_EQ(cache.getPendingCount(), 0u);
    EXPECT_EQ(cache.getDecodeCount(), decodes + files.size());
    runFrames(2);  // nothing left to upload twice
    EXPECT_EQ(cache.getDecodeCount(), decodes + files.size());
    for (const std::string& file : files) cache.removeTextureForKey(file);
  }
}

TEST_P(TextureCacheAheadTest, AFileRewrittenWhileItsLoadIsInFlightShowsTheNewPicture) {
  TextureCache& cache = TextureCache::getInstance();
  std::string file = savePicture(solid(16, 16, kRed), "photo.png");
  cache.loadAsync(file);
  savePicture(solid(16, 16, kGreen), "photo.png");
  cache.removeTextureForKey(file);
  runUntilLoaded();
  runFrames(2);
  Texture2D* texture = cache.addImage(file);
  ASSERT_TRUE(texture);
  EXPECT_TRUE(colorNear(pixelAt(drawTexture(texture), 4, 4), kGreen));
}

TEST_P(TextureCacheAheadTest, PreloadsAreKeptUntilAskedForOrReleased) {
  TextureCache& cache = TextureCache::getInstance();
  std::string next = savePicture(solid(8, 8, kBlue), "next.png");
  std::string other = savePicture(solid(8, 8, kRed), "other.png");
  std::string plain = savePicture(solid(8, 8, kGreen), "plain.png");
  cache.preload(next);
  cache.preload(other);
  cache.loadAsync(plain);
  runUntilLoaded();
  cache.removeUnusedTextures();  // the screen that asked has arrived
  EXPECT_TRUE(cache.getTextureForKey(next));
  EXPECT_TRUE(cache.getTextureForKey(other));
  EXPECT_FALSE(cache.getTextureForKey(plain)) << "an ordinary load ahead is dropped when unused";
  // The next screen asks for its picture and later lets it go; the other was never asked for.
  cache.addImage(next);
  cache.removeUnusedTextures();
  EXPECT_FALSE(cache.getTextureForKey(next));
  EXPECT_TRUE(cache.getTextureForKey(other));
  cache.releasePreloads();
  cache.removeUnusedTextures();
  EXPECT_FALSE(cache.getTextureForKey(other));
}

TEST_P(TextureCacheAheadTest, ALargePictureIsUploadedAloneInItsFrame) {
  TextureCache& cache = TextureCache::getInstance();
  int side = 1024;  // kLargePixels
  std::vector<std::string> files;
  for (int i = 0; i < 3; ++i) files.push_back(savePicture(solid(side, side, {200, uint8_t(i), 0, 255}), formatString("big%d.png", i)));
  size_t decodes = cache.getDecodeCount();
  for (const std::string& file : files) cache.loadAsync(file);
  if (GetParam()) {
    // The worker finishes all three first, so the first frame has all three to upload.
    for (int i = 0; i < 20000 && cache.getDecodeCount() < decodes + 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  size_t frames = 0;
  while (cache.getPendingCount() > 0 && frames < 10000) {
    size_t before = cache.getTextureCount();
    runFrames(1);
    EXPECT_LE(cache.getTextureCount(), before + 1) << "frame " << frames;
    ++frames;
  }
  EXPECT_EQ(cache.getTextureCount(), 3u);
}

TEST_P(TextureCacheAheadTest, AMissingFileFailsQuietlyAheadAndIsLoggedWhenAskedFor) {
  TextureCache& cache = TextureCache::getInstance();
  std::string broken = "broken.png";
  whisk::testing::putFile(scratch / broken, "not a picture");
  FileUtils::getInstance().purgeCachedEntries();
  std::vector<Texture2D*> told;
  cache.loadAsync(broken, [&told](Texture2D* t) { told.push_back(t); });
  cache.loadAsync("nowhere.png", [&told](Texture2D* t) { told.push_back(t); });
  runUntilLoaded();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_FALSE(told[0]);
  EXPECT_FALSE(told[1]);
  EXPECT_FALSE(loggedContaining("broken.png"));
  EXPECT_FALSE(cache.addImage(broken));
  EXPECT_TRUE(loggedContaining("broken.png"));
}

TEST_P(TextureCacheAheadTest, DroppingEverythingWithLoadsInFlightIsClean) {
  TextureCache& cache = TextureCache::getInstance();
  std::vector<std::string> files;
  for (int i = 0; i < 8; ++i) files.push_back(savePicture(solid(400, 400, kBlue), formatString("q%d.png", i)));
  int told = 0;
  for (const std::string& file : files) cache.loadAsync(file, [&told](Texture2D*) { ++told; });
  cache.removeAllTextures();
  EXPECT_EQ(told, 8) << "every waiting call-back hears once";
  EXPECT_EQ(cache.getPendingCount(), 0u);
  runFrames(3);
  EXPECT_EQ(cache.getTextureCount(), 0u);
  // Loads in flight when the worker is switched off are finished by the main thread.
  for (const std::string& file : files) cache.loadAsync(file);
  cache.setWorkerEnabled(false);
  cache.finishAll();
  EXPECT_EQ(cache.getTextureCount(), files.size());
  EXPECT_EQ(told, 8);
}

TEST_P(TextureCacheAheadTest, SwitchingTheWorkerMidLoadUploadsEachPictureOnce) {
  TextureCache& cache = TextureCache::getInstance();
  std::vector<std::string> files;
  for (int i = 0; i < 10; ++i) files.push_back(savePicture(solid(200, 200, {uint8_t(i * 25), 0, 0, 255}), formatString("s%d.png", i)));
  size_t decodes = cache.getDecodeCount();
  std::vector<int> told(files.size(), 0);
  for (size_t i = 0; i < files.size(); ++i) cache.loadAsync(files[i], [&told, i](Texture2D*) { ++told[i]; });
  for (int flip = 0; flip < 6; ++flip) {
    cache.setWorkerEnabled(flip % 2 == (GetParam() ? 1 : 0));
    runFrames(1);
  }
  cache.setWorkerEnabled(GetParam());
  runUntilLoaded();
  EXPECT_EQ(cache.getDecodeCount(), decodes + files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(told[i], 1) << files[i];
    ASSERT_TRUE(cache.getTextureForKey(files[i]));
    EXPECT_EQ(drawTexture(cache.getTextureForKey(files[i])).pixels[0], uint8_t(i * 25));
  }
}

INSTANTIATE_TEST_SUITE_P(WorkerAndMainThread, TextureCacheAheadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "worker" : "mainThread"; });

}  // namespace
}  // namespace whisk::test
