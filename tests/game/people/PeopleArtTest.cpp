// The four children's armatures on the real asset tree: every display is in its form's sprite sheet under
// the name the game remaps it to, the walk alternates its legs, the cheers and the jump lift arms and body,
// and the chef's hat stays on the head, drawn or with a photo. With PEOPLE_POSES set to a file name, the
// poses are also drawn into a review strip there (docs/screens/contact-sheets/people-poses.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/studio/Armature.h"
#include "engine/studio/ArmatureData.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/engine/support/EngineTest.h"

namespace {

using namespace whisk;
using whisk::studio::Armature;
using whisk::studio::ArmatureDataManager;
using whisk::studio::Bone;

// Names one of the eight armatures and derives its paths. For {2, true} the folder is "2chef" and
// the armature "model2chef"; the file is scenefiles/acg/2chef/model2/model2/model2chef.ExportJson,
// so the two inner folders go without the chef suffix.
struct Form {
  int child;  // 1..4
  bool chef;
  std::string folder() const { return std::to_string(child) + (chef ? "chef" : ""); }
  std::string file() const {
    std::string n = std::to_string(child);
    return "scenefiles/acg/" + folder() + "/model" + n + "/model" + n + "/model" + n + (chef ? "chef" : "") +
           ".ExportJson";
  }
  std::string name() const { return "model" + std::to_string(child) + (chef ? "chef" : ""); }
  // The frame the game looks a display up under: the display's name up to its first dot.
  std::string frameFor(const std::string& display) const {
    // Cuts at the first dot, not the last: for {2, true} a display "a.b.png" becomes
    // acg/2chef/model2/Resources/a.png. A name without a dot is kept whole, since find then gives
    // npos.
    return "acg/" + folder() + "/model" + std::to_string(child) + "/Resources/" + display.substr(0, display.find('.')) +
           ".png";
  }
};

std::vector<Form> allForms() {
  std::vector<Form> forms;
  // The comma joins both pushes into one loop body, so the order is 1, 1chef, 2, 2chef and so on
  // up to 4chef.
  for (int child = 1; child <= 4; ++child) forms.push_back({child, false}), forms.push_back({child, true});
  return forms;
}

class PeopleArtTest : public whisk::test::EngineTest {
 protected:
  // The GL context has to be current before the renderer is created. A failed ASSERT leaves SetUp
  // early and gtest then skips the test body, though TearDown still runs.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(whisk::testing::makeTestContextCurrent());
    renderer = SceneRenderer::create();
    ASSERT_TRUE(renderer);
    SceneRenderer::setCurrent(renderer.get());
    FileUtils::getInstance().setAssetRoot(WHISK_ASSET_DIR);
    FileUtils::getInstance().setSearchPaths({"scenefiles/"});
    ArmatureDataManager::getInstance().clear();
  }
  // The caches and the autorelease pool are emptied while the renderer still exists, because
  // textures and frames released here may still need it; resetting the renderer first would turn
  // that order round.
  void TearDown() override {
    ArmatureDataManager::getInstance().clear();
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::current().drain();
    renderer.reset();
    EngineTest::TearDown();
  }

  // Loads a form as the game does: the file, the armature, then every display remapped to its sheet frame.
  Armature* load(const Form& form) {
    // Returns null when the file can't be added or the armature can't be created, so callers
    // assert on the result before using it.
    if (!ArmatureDataManager::getInstance().addArmatureFileInfo(form.file())) return nullptr;
    Armature* armature = Armature::create(form.name());
    if (!armature) return nullptr;
    for (Bone* bone : armature->getBones()) {
      for (studio::Skin* skin : bone->getDisplays()) {
        SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(form.frameFor(skin->getDisplayName()));
        // A display without a frame keeps its own skin and raises no failure here; the first test
        // looks the frames up again and fails for those of the bones it lists.
        if (!frame) continue;
        // The frame takes the place of the skin's picture, so a different size would change how
        // large the part is drawn on its bone.
        EXPECT_EQ(frame->getRect().size.width, skin->getContentSize().width) << skin->getDisplayName();
        EXPECT_EQ(frame->getRect().size.height, skin->getContentSize().height) << skin->getDisplayName();
        skin->setSpriteFrame(frame);
      }
    }
    return armature;
  }

  // Freezes the armature at one frame of a movement. The movement has to be started before
  // gotoAndPause can pick a frame in it, and updatePose places the bones at once, so box can be
  // read without running the director.
  static void pose(Armature* armature, const std::string& movement, int frame) {
    armature->getAnimation()->play(movement, 0);
    armature->getAnimation()->gotoAndPause(frame);
    armature->updatePose();
  }
  // Reads the pose set last, so a value needed for comparison must be stored before the next call
  // of pose. The bone must exist, as the result of getBone is used unchecked.
  static Rect box(Armature* armature, const std::string& bone) {
    return armature->getBone(bone)->getDisplayBoundingBox();
  }
  // The photo overrides the game sets when a photo replaces the face.
  static void wearPhoto(Armature* armature) {
    // Index -1 selects no display. It hides the parts hanging on head1, which would otherwise be
    // drawn along with the photo; the hat is left out of this because the chef wears it over the
    // photo.
    for (Bone* child : armature->getBone("head1")->getChildBones()) {
      if (child->getName() != "hat") child->changeDisplayWithIndex(-1);
    }
    SpriteFrame* frame = SpriteFrame::createWithTexture(TextureCache::getInstance().addImage("PNG/photo/head.png"));
    armature->getBone("head1")->changeDisplay(frame);
    // The photo picture is 192 wide, so at this scale it is drawn 153.6 wide, before any scale of
    // the armature itself.
    armature->getBone("head1")->setScale(0.8f);
    armature->getBone("head1")->setPosition({0, 30});
    if (Bone* hat = armature->getBone("hat")) {
      hat->setScale(1.2f);
      hat->setRotation(15);
      hat->setPosition({60, 110});
    }
    // The overrides come after pose has already placed the bones, so the bones are updated again;
    // otherwise box could still give the places from before the photo.
    armature->updatePose();
  }

  // Owns the renderer. setCurrent receives just the plain pointer, so this has to stay alive as
  // long as anything draws or frees through it.
  std::unique_ptr<SceneRenderer> renderer;
};

TEST_F(PeopleArtTest, EveryDisplayIsAFrameOfItsOwnSheetUnderThePathTheGameLooksUp) {
  for (const Form& form : allForms()) {
    SCOPED_TRACE(form.name());
    Armature* armature = load(form);
    ASSERT_NE(armature, nullptr);
    for (const char* bone : {"head1", "hair", "hairback", "body", "dress", "armL", "armR", "legL", "legR", "cupcake"}) {
      Bone* b = armature->getBone(bone);
      ASSERT_NE(b, nullptr) << bone;
      // Exactly one display is required, which also makes the index 0 in the next check valid.
      ASSERT_EQ(b->getDisplays().size(), 1u) << bone;
      EXPECT_NE(SpriteFrameCache::getInstance().getSpriteFrameByName(form.frameFor(b->getDisplays()[0]->getDisplayName())),
                nullptr)
          << bone;
    }
    ASSERT_NE(armature->getBone("hat"), nullptr);
    // Both forms have a hat bone, but a plain child's bone carries no display, so code that asks
    // for the bone gets one either way.
    EXPECT_EQ(armature->getBone("hat")->getDisplays().size(), form.chef ? 1u : 0u);
    for (const char* movement : {"2", "3", "4", "5", "6", "10", "11"}) {
      EXPECT_NE(armature->getArmatureData().findMovement(movement), nullptr) << movement;
    }
  }
}

TEST_F(PeopleArtTest, TheWalkSwingsTheLegsInTurnAndTheArmsAgainstThem) {
  Armature* kid = load({2, false});
  ASSERT_NE(kid, nullptr);
  pose(kid, "3", 0);
  // Frame 0 is the reference for the swing. By frame 8 the left leg has moved more than 20 to the
  // right and the right leg more than 20 to the left, so the two have changed sides.
  float leftFoot0 = box(kid, "legL").getMidX(), rightFoot0 = box(kid, "legR").getMidX();
  float leftHand0 = box(kid, "armL").getMidX();
  pose(kid, "3", 8);
  EXPECT_GT(box(kid, "legL").getMidX() - leftFoot0, 20);
  EXPECT_LT(box(kid, "legR").getMidX() - rightFoot0, -20);
  EXPECT_LT(box(kid, "armL").getMidX() - leftHand0, -10);  // the arm swings against its leg
  // Frames 4 and 12 lie midway in the two steps: at 4 the left foot is more than 4 above the right
  // one, at 12 the right foot is above the left.
  pose(kid, "3", 4);
  EXPECT_GT(box(kid, "legL").getMinY(), box(kid, "legR").getMinY() + 4);  // the swinging foot is lifted
  pose(kid, "3", 12);
  EXPECT_GT(box(kid, "legR").getMinY(), box(kid, "legL").getMinY() + 4);
}

TEST_F(PeopleArtTest, CheersRaiseBothHandsOverTheShouldersAndTheJumpLeavesTheShadowBehind) {
  Armature* kid = load({1, true});
  ASSERT_NE(kid, nullptr);
  pose(kid, "2", 0);
  // Both heights come from the idle pose and must be taken before the loop changes it. The
  // shoulder line is set 20 below the top of the body's box.
  float shoulders = box(kid, "body").getMaxY() - 20, feet = box(kid, "legL").getMinY();
  // The first entry spells out std::pair to fix the element type for the braces after it. Each
  // pair is a movement and a frame at which both hands are up and the feet off the ground.
  for (auto [movement, frame] : {std::pair{"4", 11}, {"5", 14}, {"6", 11}}) {
    SCOPED_TRACE(movement);
    pose(kid, movement, frame);
    EXPECT_GT(box(kid, "armL").getMaxY(), shoulders + 30);
    EXPECT_GT(box(kid, "armR").getMaxY(), shoulders + 30);
    EXPECT_GT(box(kid, "legL").getMinY(), feet + 10);  // off the ground
  }
  // The jump has to clear more than the 10 asked of all three above: over 50 for the foot, while
  // the middle of the shadow stays less than 5 above the idle foot line.
  pose(kid, "6", 11);
  EXPECT_GT(box(kid, "legL").getMinY(), feet + 50);
  EXPECT_LT(box(kid, "shadow").getMidY(), feet + 5);
  pose(kid, "10", 6);
  EXPECT_GT(box(kid, "armR").getMaxY(), shoulders + 30);  // waving
  EXPECT_LT(box(kid, "armL").getMaxY(), shoulders + 10);   // holding
}

TEST_F(PeopleArtTest, TheChefHatSitsOnTheHeadInEveryPoseAndOnThePhoto) {
  for (int child = 1; child <= 4; ++child) {
    Armature* chef = load({child, true});
    ASSERT_NE(chef, nullptr);
    for (const auto& movement : chef->getArmatureData().movements) {
      // Takes every second frame, counting from 0. With a duration of 11 the last one looked at is
      // 10; an even duration includes its final frame.
      for (int frame = 0; frame <= movement.duration; frame += 2) {
        pose(chef, movement.name, frame);
        Rect head = box(chef, "head1"), hat = box(chef, "hat");
        SCOPED_TRACE(movement.name + " frame " + std::to_string(frame));
        // The hat's lower edge must lie between the middle of the head and 10 below its top. For a
        // head from 100 to 200 that is above 150 and below 190, so the hat neither covers the face
        // nor floats.
        EXPECT_GT(hat.getMinY(), head.getMidY());
        EXPECT_LT(hat.getMinY(), head.getMaxY() - 10);
        EXPECT_LT(std::abs(hat.getMidX() - head.getMidX()), 20);
      }
    }
    // Goes back to the idle pose first, so the photo's fixed places are measured from a known pose
    // and not from the last frame of the loop.
    pose(chef, "2", 0);
    wearPhoto(chef);
    Rect photo = box(chef, "head1"), hat = box(chef, "hat");
    EXPECT_EQ(chef->getBone("head1")->getDisplayNode()->getContentSize().width, 192);  // the photo fits the face
    EXPECT_GT(hat.getMinY(), photo.getMidY() + 20);  // on the crown of the photo, not over the face
    EXPECT_LT(hat.getMinY(), photo.getMaxY());       // and touching it
    EXPECT_GT(hat.getMidX(), photo.getMidX());       // tilted to the right
    EXPECT_LT(hat.getMidX(), photo.getMaxX());
  }
}

// Draws every child's poses into one strip: plain idle, walk, cheers, jump, wave, greeting; chef idle, jump
// and the chef with the photo frame.
TEST_F(PeopleArtTest, PoseStripForReview) {
  const char* out = std::getenv("PEOPLE_POSES");
  if (!out) GTEST_SKIP() << "set PEOPLE_POSES to a PNG file name to draw the review strip";
  struct Cell { bool chef; const char* movement; int frame; bool photo; };
  const std::vector<Cell> cells = {{false, "2", 0, false},  {false, "3", 0, false},  {false, "3", 4, false},
                                   {false, "3", 8, false},  {false, "3", 12, false}, {false, "4", 11, false},
                                   {false, "5", 14, false}, {false, "6", 4, false},  {false, "6", 11, false},
                                   {false, "10", 6, false}, {false, "11", 14, false}, {true, "2", 0, false},
                                   {true, "6", 11, false},  {true, "2", 0, true}};
  constexpr int kCellW = 140, kCellH = 290;
  // Fourteen cells of 140 and four rows of 290 make a strip of 1960 by 1160, one row per child.
  const int width = kCellW * int(cells.size()), height = kCellH * 4;
  std::vector<uint8_t> sheet(size_t(width) * height * 4);
  RefPtr<RenderTarget> target = RenderTarget::create(Size(kCellW, kCellH));
  ASSERT_TRUE(target);
  Renderer& r = renderer->renderer();
  for (int child = 1; child <= 4; ++child) {
    for (size_t c = 0; c < cells.size(); ++c) {
      Armature* kid = load({child, cells[c].chef});
      ASSERT_NE(kid, nullptr);
      // The photo overrides follow the pose, as wearPhoto changes bones that pose has already
      // placed.
      pose(kid, cells[c].movement, cells[c].frame);
      if (cells[c].photo) wearPhoto(kid);
      kid->setScale(0.5f);
      kid->setPosition({kCellW / 2.0f, 22});
      r.beginFrame();
      r.pushRenderTarget(target);
      r.clear({255, 244, 224, 255});
      kid->visit(&r, AffineTransform::identity());
      // The pixels are read while the cell's target is still pushed; after the pop they would no
      // longer come from this cell.
      PixelImage image = r.readPixels();
      r.popRenderTarget();
      for (int y = 0; y < kCellH; ++y) {
        // Copies one cell row to its place in the strip. Child 2, cell 1, y 0 starts at byte 290 *
        // 1960 * 4 + 1 * 140 * 4 = 2274160.
        std::copy_n(&image.pixels[size_t(y) * kCellW * 4], kCellW * 4,
                    &sheet[(size_t(child - 1) * kCellH + y) * width * 4 + c * kCellW * 4]);
      }
      // Frees what the cell left in the pool, so 56 armatures don't pile up. The target is held by
      // a RefPtr and survives for the next cell.
      AutoreleasePool::current().drain();
    }
  }
  EXPECT_TRUE(Image(width, height, std::move(sheet)).saveToPNG(out, false));
}

}  // namespace
