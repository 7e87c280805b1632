/*
 * Follows sprite sheets from files on disk through the frame cache to sprites on screen. Each test
 * writes a small picture and plist into the scratch folder, loads them by name, and then checks
 * the lookups, the frame count and whether the sheet still counts as loaded. The cache is one
 * object for the whole process, so the tests rely on the base fixture emptying it before they
 * start. Much of the checking is about ownership: which sheet a frame belongs to, and which frames
 * are still held by a sprite when unused ones are purged.
 */
#include "engine/render/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "engine/resources/Plist.h"
#include "engine/scene2d/Sprite.h"
#include "tests/engine/scene2d/SceneDrawingTest.h"

namespace whisk::test {
namespace {

// One frame entry as our packer writes it.
Value frameEntry(const std::string& rect, const std::string& size) {
  ValueMap entry;
  entry["frame"] = rect;
  // A zero offset and a source size equal to the frame's own size describe a frame that was not
  // trimmed.
  entry["offset"] = "{0,0}";
  entry["rotated"] = false;
  entry["sourceColorRect"] = "{{0,0}," + size + "}";
  entry["sourceSize"] = size;
  return entry;
}

class SpriteFrameCacheTest : public SceneDrawingTest {
 protected:
  // A 2-frame sheet in `folder`: "a.png" the red left half, "b.png" the green right half of a 20 × 8
  // picture (2 pixels of padding between them, as the packer leaves).
  std::string writeSheet(const std::string& folder, const std::string& first = "a.png",
                         const std::string& second = "b.png") {
    // Saved first because this also makes the folder the plist goes into. Columns 8 and 9 are red
    // and 10 and 11 green, so a sample just past a frame's inner edge still meets that frame's
    // colour.
    savePicture(picture(20, 8, [](int x, int) { return x < 10 ? kRed : kGreen; }), folder + "sheet.png");
    ValueMap frames;
    frames[first] = frameEntry("{{0,0},{8,8}}", "{8,8}");
    frames[second] = frameEntry("{{12,0},{8,8}}", "{8,8}");
    ValueMap metadata;
    metadata["format"] = 2;
    // The bare name, even when the sheet is in a subfolder: the picture is found next to the
    // plist, not from the asset root.
    metadata["realTextureFileName"] = "sheet.png";
    metadata["size"] = "{20,8}";
    metadata["textureFileName"] = "sheet.png";
    ValueMap root;
    root["frames"] = frames;
    root["metadata"] = metadata;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(PlistWriter::write(root, scratch / (folder + "sheet.plist")));
    // savePicture() has purged already, but that was before the plist existed.
    FileUtils::getInstance().purgeCachedEntries();
    return folder + "sheet.plist";
  }

  SpriteFrameCache& cache = SpriteFrameCache::getInstance();
};

TEST_F(SpriteFrameCacheTest, ASpriteFromAnAtlasFrameShowsOnlyThatFrame) {
  std::string sheet = writeSheet("PNG/anim/");
  ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet));
  EXPECT_EQ(cache.getSpriteFrameCount(), 2u);
  Sprite* sprite = Sprite::createWithSpriteFrameName("b.png");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
  EXPECT_EQ(sprite->getTextureRect(), Rect(12, 0, 8, 8));
  // 8 × 4 = 32, so the frame fills the whole target and the corner pixels would show any red from
  // the other half.
  sprite->setScale(4);
  sprite->setPosition(16, 16);
  PixelImage image = draw(sprite);
  for (auto [x, y] : {std::pair{0, 0}, {31, 31}, {16, 16}, {0, 31}}) {
    EXPECT_TRUE(colorNear(pixelAt(image, x, y), kGreen)) << x << "," << y;
  }
  sprite->setSpriteFrame("a.png");
  EXPECT_TRUE(colorNear(pixelAt(draw(sprite), 31, 31), kRed));
  EXPECT_TRUE(sprite->isFrameDisplayed(cache.getSpriteFrameByName("a.png")));
  EXPECT_TRUE(logLines.empty());
}

TEST_F(SpriteFrameCacheTest, APathFindsTheFrameOfItsBaseNameButAnExactNameWins) {
  ASSERT_TRUE(cache.addSpriteFramesWithFile(writeSheet("")));
  SpriteFrame* b = cache.getSpriteFrameByName("b.png");
  ASSERT_TRUE(b);
  EXPECT_EQ(cache.getSpriteFrameByName("PNG/7decoration/cup/b.png"), b);
  // Falling back to the base name drops folders only; it does not supply a missing extension.
  EXPECT_EQ(cache.getSpriteFrameByName("b"), nullptr);
  EXPECT_EQ(cache.getSpriteFrameByName("c.png"), nullptr);

  // A frame registered under the full path is what that path names from then on.
  SpriteFrame* other = SpriteFrame::create(b->getTexture(), Rect(0, 0, 2, 2));
  cache.addSpriteFrame(other, "PNG/7decoration/cup/b.png");
  EXPECT_EQ(cache.getSpriteFrameByName("PNG/7decoration/cup/b.png"), other);
  // The full-path entry answers for that path alone; a different folder still falls back to
  // "b.png". The empty log afterwards shows that the lookups that missed above were silent.
  EXPECT_EQ(cache.getSpriteFrameByName("PNG/other/b.png"), b);
  EXPECT_TRUE(logLines.empty());
}

TEST_F(SpriteFrameCacheTest, AMalformedSheetLogsOneLineAndAddsNoFrame) {
  struct Case {
    const char* what;
    std::string plist;
  };
  const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)";
  const std::string good = "<key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>";
  const std::string metadata =
      "<key>metadata</key><dict><key>format</key><integer>2</integer>"
      "<key>textureFileName</key><string>sheet.png</string></dict>";
  // Where a broken frame is listed, a good one is listed too, so a count of 0 shows that the sheet
  // is refused as a whole. "{{1,2},{3}}" lacks a height, and a frame at x 16 that is 8 wide ends
  // at 24 in a picture 20 wide.
  const Case cases[] = {
      {"not XML", "this is not a plist"},
      {"no frames", head + metadata + "</dict></plist>"},
      {"frames is a string", head + "<key>frames</key><string>x</string>" + metadata + "</dict></plist>"},
      {"bad rectangle", head + "<key>frames</key><dict>" + good +
                            "<key>b.png</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict></dict>" +
                            metadata + "</dict></plist>"},
      {"outside the picture", head + "<key>frames</key><dict>" + good +
                                  "<key>b.png</key><dict><key>frame</key><string>{{16,0},{8,8}}</string></dict>"
                                  "</dict>" + metadata + "</dict></plist>"},
      {"other format", head + "<key>frames</key><dict>" + good +
                           "</dict><key>metadata</key><dict><key>format</key><integer>3</integer></dict></dict>"
                           "</plist>"},
      {"missing picture", head + "<key>frames</key><dict>" + good +
                              "</dict><key>metadata</key><dict><key>textureFileName</key><string>gone.png</string>"
                              "</dict></dict></plist>"},
  };
  savePicture(solid(20, 8, kRed), "sheet.png");
  int index = 0;
  for (const Case& c : cases) {
    std::string name = "bad" + std::to_string(index++) + ".plist";
    whisk::testing::putFile(scratch / name, c.plist);
    FileUtils::getInstance().purgeCachedEntries();
    // Cleared for each case, so that the count of one below belongs to this sheet alone.
    logLines.clear();
    EXPECT_FALSE(cache.addSpriteFramesWithFile(name)) << c.what;
    EXPECT_EQ(logLines.size(), 1u) << c.what;
    EXPECT_EQ(cache.getSpriteFrameCount(), 0u) << c.what;
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded(name)) << c.what;
  }
  logLines.clear();
  EXPECT_FALSE(cache.addSpriteFramesWithFile("never/written.plist"));
  EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetRemovesOnlyTheFramesItStillOwns) {
  std::string first = writeSheet("one/");
  std::string second = writeSheet("two/", "b.png", "c.png");  // its "b.png" replaces the first sheet's
  ASSERT_TRUE(cache.addSpriteFramesWithFile(first));
  ASSERT_TRUE(cache.addSpriteFramesWithFile(second));
  EXPECT_TRUE(cache.addSpriteFramesWithFile(first));  // loaded already: nothing changes
  // "a.png" from the first sheet, "b.png" and "c.png" from the second. Loading the first sheet
  // again must not take "b.png" back, or removing that sheet below would remove it.
  EXPECT_EQ(cache.getSpriteFrameCount(), 3u);
  SpriteFrame* b = cache.getSpriteFrameByName("b.png");

  cache.removeSpriteFramesFromFile(first);
  EXPECT_EQ(cache.getSpriteFrameByName("a.png"), nullptr);
  EXPECT_EQ(cache.getSpriteFrameByName("b.png"), b);
  EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded(first));
  // Removing one frame by name leaves the sheet able to remove the rest: only "b.png" remains for
  // the last call.
  cache.removeSpriteFrameByName("c.png");
  EXPECT_EQ(cache.getSpriteFrameCount(), 1u);
  cache.removeSpriteFramesFromFile(second);
  EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, UnusedFramesGoAndFramesShownBySpritesStay) {
  std::string sheet = writeSheet("");
  ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet));
  // References left in the pool by loading could make "b.png" look used, so they are let go before
  // the purge.
  AutoreleasePool::current().drain();
  RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("a.png");
  cache.removeUnusedSpriteFrames();
  EXPECT_EQ(cache.getSpriteFrameCount(), 1u);
  EXPECT_TRUE(cache.getSpriteFrameByName("a.png"));
  EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded(sheet));
  // The RefPtr and the pool each hold the sprite. Both have to let go before the sprite dies and
  // "a.png" becomes unused.
  sprite = nullptr;
  AutoreleasePool::current().drain();
  cache.removeUnusedSpriteFrames();
  EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
  // With every frame gone the sheet loads again.
  EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded(sheet));
  EXPECT_TRUE(cache.addSpriteFramesWithFile(sheet));
  EXPECT_EQ(cache.getSpriteFrameCount(), 2u);
}

TEST_F(SpriteFrameCacheTest, LoadingASheetAgainAfterAPurgeBringsBackItsDroppedFramesAndKeepsTheShownOnes) {
  // A screen purges the frames nobody shows while a sprite still shows "a.png"; a later screen loads the
  // sheet again and must find "b.png" too (the people's sheets are loaded again for every new child).
  std::string sheet = writeSheet("");
  ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet));
  AutoreleasePool::current().drain();
  RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("a.png");
  SpriteFrame* shown = cache.getSpriteFrameByName("a.png");
  cache.removeUnusedSpriteFrames();
  ASSERT_EQ(cache.getSpriteFrameByName("b.png"), nullptr);
  EXPECT_TRUE(cache.addSpriteFramesWithFile(sheet));
  EXPECT_EQ(cache.getSpriteFrameCount(), 2u);
  // The same object and not an equal copy, so a sprite that shows the frame and a later lookup by
  // name still agree.
  EXPECT_EQ(cache.getSpriteFrameByName("a.png"), shown);
  RefPtr<Sprite> other = Sprite::createWithSpriteFrameName("b.png");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->getTextureRect(), Rect(12, 0, 8, 8));
  // Complete again: the sheet stays whole when it is removed as a file.
  cache.removeSpriteFramesFromFile(sheet);
  EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, AnUnknownFrameNameLogsOneLine) {
  // Unlike a plain lookup in the cache, which misses silently, making a sprite from an unknown
  // name is reported.
  EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
  EXPECT_EQ(logLines.size(), 1u);
  EXPECT_TRUE(loggedContaining("nothing.png"));
}

}  // namespace
}  // namespace whisk::test
