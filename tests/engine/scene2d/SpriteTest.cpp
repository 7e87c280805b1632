/*
 * Checks how a Sprite turns a texture, a frame or a file into pixels, and what it reports about
 * itself. Most tests register a tiny picture in the TextureCache, build a sprite on it, draw it
 * into the 32 × 32 target and sample points just inside and outside the expected box. Others count
 * decodes, quads, draw calls or log lines, and the last runs actions through the director's frame
 * loop. Picture rows count from the top, while pixelAt() counts from the bottom, so the target's
 * upper left is near (3, 28).
 */
#include "engine/scene2d/Sprite.h"

#include <gtest/gtest.h>

#include "engine/actions/Animate.h"
#include "engine/actions/InstantActions.h"
#include "engine/director/Director.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene2d/LayerColor.h"
#include "tests/engine/scene2d/SceneDrawingTest.h"

namespace whisk::test {
namespace {

using SpriteTest = SceneDrawingTest;

// A 2 × 2 picture: red top-left, green top-right, blue bottom-left, white bottom-right.
Image quarters() {
  // The table is indexed row first, and row 0 is the top. With four different corners, a mirrored
  // or turned picture can be told from the upright one by sampling corners.
  return picture(2, 2, [](int x, int y) {
    const Color4B colors[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}}, {{0, 0, 255, 255}, {255, 255, 255, 255}}};
    return colors[y][x];
  });
}

TEST_F(SpriteTest, ARotatedScaledSpriteCoversTheRotatedBox) {
  Texture2D* texture = TextureCache::getInstance().addImage(solid(8, 4, kRed), "red");
  Sprite* sprite = Sprite::createWithTexture(texture);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
  // 16 × 8 after scaling, a quarter turn clockwise about its centre at (16, 16): x 12..20, y 8..24.
  sprite->setScale(2);
  // The quarter turn swaps the sides: 16 wide and 8 high becomes 8 wide and 16 high around the
  // same centre.
  sprite->setRotation(90);
  sprite->setPosition(16, 16);
  PixelImage image = draw(sprite);
  // The ranges exclude their upper end, so 12 and 19 are the first and last columns covered, and 8
  // and 23 the first and last rows. The second loop samples one pixel beyond each of the four
  // sides.
  for (auto [x, y] : {std::pair{12, 8}, {19, 8}, {12, 23}, {19, 23}}) {
    EXPECT_TRUE(colorNear(pixelAt(image, x, y), kRed)) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{11, 16}, {20, 16}, {16, 7}, {16, 24}}) {
    EXPECT_TRUE(colorNear(pixelAt(image, x, y), kClear)) << x << "," << y;
  }
}

TEST_F(SpriteTest, FlippingMirrorsThePicture) {
  struct Case {
    bool flipX, flipY;
    Color4B topLeft, bottomRight;
  };
  // Flipping X swaps the columns, so green comes to the top left and blue to the bottom right.
  // Flipping Y swaps the rows, and both together exchange opposite corners.
  const Case cases[] = {
      {false, false, kRed, kWhite},
      {true, false, kGreen, kBlue},
      {false, true, kBlue, kGreen},
      {true, true, kWhite, kRed},
  };
  Texture2D* texture = TextureCache::getInstance().addImage(quarters(), "quarters");
  for (const Case& c : cases) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setScale(16);  // each texel 16 pixels; its outer half is not mixed with its neighbours
    sprite->setPosition(16, 16);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    PixelImage image = draw(sprite);
    // Scaled by 16, the 2 × 2 sprite fills the target and its texel centres fall at 8 and 24.
    // Samples at 3 and 28 lie beyond them, where no neighbouring colour is mixed in.
    EXPECT_TRUE(colorNear(pixelAt(image, 3, 28), c.topLeft)) << c.flipX << c.flipY;
    EXPECT_TRUE(colorNear(pixelAt(image, 28, 3), c.bottomRight)) << c.flipX << c.flipY;
  }
}

TEST_F(SpriteTest, ARenderTargetTextureIsShownUpright) {
  // Draw the quarters picture into a target, then show the target's texture with a sprite.
  Texture2D* texture = TextureCache::getInstance().addImage(quarters(), "quarters");
  RefPtr<RenderTarget> canvas = RenderTarget::create(Size(2, 2));
  ASSERT_TRUE(canvas);
  Sprite* picture = Sprite::createWithTexture(texture);
  // Centred at (1, 1), the 2 × 2 sprite fills the canvas exactly, so one canvas pixel holds one
  // quarter.
  picture->setPosition(1, 1);
  renderer().pushRenderTarget(canvas);
  renderer().clear({0, 0, 0, 0});
  picture->visit(&renderer(), AffineTransform::identity());
  // The canvas has to be popped before its texture is sampled, since draw() below pushes its own
  // target.
  renderer().popRenderTarget();
  // GL keeps a target's rows bottom first, the reverse of a decoded picture. The sprite must allow
  // for this flag, or red at the top left would turn into blue and white at the bottom right into
  // green.
  ASSERT_TRUE(canvas->texture()->isUpsideDown());

  Sprite* shown = Sprite::createWithTexture(canvas->texture());
  shown->setScale(16);
  shown->setPosition(16, 16);
  PixelImage image = draw(shown);
  EXPECT_TRUE(colorNear(pixelAt(image, 3, 28), kRed));
  EXPECT_TRUE(colorNear(pixelAt(image, 28, 3), kWhite));
}

TEST_F(SpriteTest, TintAndOpacityArePremultipliedPerVertex) {
  struct Case {
    Color3B color;
    uint8_t opacity;
    Color4B over;  // what is under the sprite
    Color4B expected;
  };
  // In the last case the sprite contributes (0, 64, 0, 64) and the blue below keeps 255 - 64 =
  // 191, so alpha adds up to 64 + 191 = 255. The first two cases put the sprite in a layer of
  // alpha 0 and still expect it visible, so a layer's alpha must not pass to its child unasked.
  const Case cases[] = {
      {{255, 0, 0}, 255, kClear, kRed},
      {{255, 0, 0}, 128, kClear, {128, 0, 0, 128}},
      {{255, 255, 255}, 128, kBlue, {128, 128, 255, 255}},  // white × ½ + blue × ½
      {{0, 255, 0}, 64, kBlue, {0, 64, 191, 255}},
  };
  Texture2D* texture = TextureCache::getInstance().addImage(solid(4, 4, kWhite), "white");
  for (const Case& c : cases) {
    LayerColor* background = LayerColor::create(c.over, kSize, kSize);
    Sprite* sprite = Sprite::createWithTexture(texture);
    // 4 × 4 texels become 16 × 16 pixels over 8..23, which leaves (2, 2) showing the bare
    // background.
    sprite->setScale(4);
    sprite->setPosition(16, 16);
    sprite->setColor(c.color);
    sprite->setOpacity(c.opacity);
    // A child is drawn after its parent's own colour, which puts the sprite on top.
    background->addChild(sprite);
    PixelImage image = draw(background);
    EXPECT_TRUE(colorNear(pixelAt(image, 16, 16), c.expected)) << int(c.opacity);
    EXPECT_TRUE(colorNear(pixelAt(image, 2, 2), c.over));
  }
}

TEST_F(SpriteTest, OpacityCascadesFromTheParent) {
  Texture2D* texture = TextureCache::getInstance().addImage(solid(4, 4, kWhite), "white");
  Node* parent = Node::create();
  // Cascading has to be switched on at the parent. The opacity is set after the child was added,
  // so the change must also reach children already in place.
  parent->setCascadeOpacityEnabled(true);
  Sprite* sprite = Sprite::createWithTexture(texture);
  sprite->setPosition(16, 16);
  parent->addChild(sprite);
  parent->setOpacity(128);
  // White at 128 / 255 is premultiplied, so all four channels read 128.
  EXPECT_TRUE(colorNear(pixelAt(draw(parent), 16, 16), {128, 128, 128, 128}));
}

TEST_F(SpriteTest, ManySpritesOfOnePictureDecodeItOnceAndARewrittenFileLoadsAnew) {
  std::string file = savePicture(solid(4, 4, kRed), "photo.png");
  TextureCache& cache = TextureCache::getInstance();
  // The cache is shared by the whole process, so the test compares against the count at its start
  // and not against fixed numbers.
  size_t decodesBefore = cache.getDecodeCount();
  Node* root = Node::create();
  for (int i = 0; i < 10; ++i) {
    Sprite* sprite = Sprite::create(file);
    ASSERT_TRUE(sprite);
    // The 4 pixel sprites run from centre 2 to centre 29, covering 0..31 in all. None lies outside
    // the target, where it would be skipped and the quad count below would fall short of 10.
    sprite->setPosition(2 + 3 * i, 16);
    root->addChild(sprite);
  }
  EXPECT_EQ(cache.getDecodeCount(), decodesBefore + 1);
  draw(root);
  // One texture, one state: all ten sprites are one draw call.
  EXPECT_EQ(renderer().statistics().drawCalls, 1);
  EXPECT_EQ(renderer().statistics().quads, 10);

  // The player saves a new photo under the same name.
  savePicture(solid(4, 4, kGreen), "photo.png");
  // Rewriting the file does not touch the cache: the same name still gives the old texture until
  // its key is removed.
  EXPECT_EQ(Sprite::create(file)->getTexture(), static_cast<Sprite*>(root->getChildren()[0])->getTexture());
  // Drops the cache's entry but not the texture, which the ten sprites on root still use; the last
  // check draws them red again.
  cache.removeTextureForKey(file);
  Sprite* fresh = Sprite::create(file);
  ASSERT_TRUE(fresh);
  // One decode for the red picture and one for the green. The lookup before the removal added
  // none.
  EXPECT_EQ(cache.getDecodeCount(), decodesBefore + 2);
  fresh->setPosition(16, 16);
  EXPECT_TRUE(colorNear(pixelAt(draw(fresh), 16, 16), kGreen));
  // The old sprites keep the picture they showed.
  EXPECT_TRUE(colorNear(pixelAt(draw(root), 2, 16), kRed));
}

TEST_F(SpriteTest, APictureLargerThanTheGpuAllowsIsScaledDownNotRejected) {
  // Must be set before the picture is loaded. TearDown sets the limit back to 0 for later tests.
  Renderer::setMaxTextureSizeLimitForTesting(16);
  // 32 × 8: left half red, right half green.
  std::string file = savePicture(picture(32, 8, [](int x, int) { return x < 16 ? kRed : kGreen; }), "wide.png");
  Sprite* sprite = Sprite::create(file);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->getTexture()->pixelsWide(), 16);
  EXPECT_EQ(sprite->getContentSize(), Size(32, 8));  // layouts keep the picture's size
  // The scaling down is reported by a single log line.
  EXPECT_EQ(logLines.size(), 1u);
  sprite->setPosition(16, 16);
  PixelImage image = draw(sprite);
  EXPECT_TRUE(colorNear(pixelAt(image, 4, 16), kRed));
  EXPECT_TRUE(colorNear(pixelAt(image, 28, 16), kGreen));
  // A frame rectangle in the picture's pixels still picks the right half.
  sprite->setTextureRect(Rect(18, 0, 12, 8));
  EXPECT_TRUE(colorNear(pixelAt(draw(sprite), 16, 16), kGreen));
}

TEST_F(SpriteTest, SpritesOutsideTheVisibleAreaAreNotSubmitted) {
  Texture2D* texture = TextureCache::getInstance().addImage(solid(8, 8, kWhite), "white");
  struct Case {
    Vec2 position;
    float rotation;
    bool drawn;
  };
  // The target is 32 × 32 and the sprite 8 × 8, so its box reaches 4 from the centre when upright
  // and 4 × √2 ≈ 5.7 when turned by 45 degrees. That is why the same position (16, 37) is skipped
  // upright and drawn turned.
  const Case cases[] = {
      {{16, 16}, 0, true},
      {{-5, 16}, 0, false},     // box x -9..-1
      {{-3, 16}, 0, true},      // box x -7..1 reaches in
      {{16, 37}, 0, false},     // box y 33..41
      {{16, 37}, 45, true},     // turned, its corner reaches y 31.3
      {{60, 60}, 30, false},
  };
  for (const Case& c : cases) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(c.position);
    sprite->setRotation(c.rotation);
    // The steps of draw() without clearing or reading back, as the quad count alone matters.
    // beginFrame() starts the count anew for each case.
    renderer().beginFrame();
    renderer().pushRenderTarget(target);
    sprite->visit(&renderer(), AffineTransform::identity());
    EXPECT_EQ(renderer().statistics().quads, c.drawn ? 1 : 0) << c.position.x << "," << c.position.y;
    renderer().popRenderTarget();
  }
}

TEST_F(SpriteTest, AMissingFileLogsOneLineAndLeavesNothingDrawn) {
  EXPECT_EQ(Sprite::create("no/such.png"), nullptr);
  EXPECT_EQ(logLines.size(), 1u);
  EXPECT_TRUE(loggedContaining("no/such.png"));

  // Cleared so that the second attempt is counted by itself. It depends on the first one above,
  // which already logged this name.
  logLines.clear();
  Texture2D* texture = TextureCache::getInstance().addImage(solid(4, 4, kRed), "red");
  Sprite* sprite = Sprite::createWithTexture(texture);
  sprite->setPosition(16, 16);
  sprite->setTexture("no/such.png");
  EXPECT_EQ(logLines.size(), 0u);  // refused again, not said again
  // A failed change does not keep the old picture: the texture is gone, the size drops to zero and
  // nothing is drawn.
  EXPECT_EQ(sprite->getTexture(), nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
  EXPECT_TRUE(colorNear(pixelAt(draw(sprite), 16, 16), kClear));
}

TEST_F(SpriteTest, AnEmptySpriteWithARectangleIsAPlainColourBox) {
  Sprite* sprite = Sprite::create();
  EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
  // With no texture, the rectangle alone gives the sprite its size. Centred at 16, the 10 × 10 box
  // covers 11..20, so 12 is inside and 22 outside.
  sprite->setTextureRect(Rect(0, 0, 10, 10));
  sprite->setColor({0, 0, 255});
  sprite->setPosition(16, 16);
  PixelImage image = draw(sprite);
  EXPECT_TRUE(colorNear(pixelAt(image, 12, 12), kBlue));
  EXPECT_TRUE(colorNear(pixelAt(image, 22, 22), kClear));
}

TEST_F(SpriteTest, TheShownFrameIsReportedAndReplacedWhenTheRectangleChanges) {
  Texture2D* texture = TextureCache::getInstance().addImage(quarters(), "quarters");
  SpriteFrame* right = SpriteFrame::create(texture, Rect(1, 0, 1, 2));
  Sprite* sprite = Sprite::createWithSpriteFrame(right);
  // While the rectangle is untouched, the sprite hands back the very frame object it was given.
  EXPECT_EQ(sprite->getSpriteFrame(), right);
  EXPECT_TRUE(sprite->isFrameDisplayed(right));
  EXPECT_EQ(sprite->getContentSize(), Size(1, 2));

  sprite->setTextureRect(Rect(0, 0, 1, 2));
  EXPECT_FALSE(sprite->isFrameDisplayed(right));
  // The old frame no longer matches what is shown, so the sprite answers with another one that
  // describes the same texture and the new rectangle.
  SpriteFrame* now = sprite->getSpriteFrame();
  ASSERT_TRUE(now);
  EXPECT_EQ(now->getRect(), Rect(0, 0, 1, 2));
  EXPECT_EQ(now->getTexture(), texture);
  EXPECT_TRUE(sprite->isFrameDisplayed(now));
}

TEST_F(SpriteTest, ATrimmedFrameSitsAtItsOffsetInsideTheOriginalBox) {
  // A 4 × 4 red rectangle trimmed out of a 16 × 16 picture, 4 pixels right of and 2 above its centre.
  Texture2D* texture = TextureCache::getInstance().addImage(solid(4, 4, kRed), "trimmed");
  // The offset runs from the centre of the original box to the centre of the trimmed piece. With
  // the box centred at 16, the piece is centred at (20, 18) and reaches 2 to each side.
  SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, 4, 4), false, Vec2(4, 2), Size(16, 16));
  Sprite* sprite = Sprite::createWithSpriteFrame(frame);
  EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
  sprite->setPosition(16, 16);  // the box is 8..24; the red square 18..22 × 16..20
  PixelImage image = draw(sprite);
  EXPECT_TRUE(colorNear(pixelAt(image, 19, 17), kRed));
  EXPECT_TRUE(colorNear(pixelAt(image, 15, 15), kClear));
  // Flipping negates the horizontal offset too: the piece's centre moves from 16 + 4 = 20 to 16 -
  // 4 = 12.
  sprite->setFlippedX(true);  // mirrored inside the box: 10..14
  image = draw(sprite);
  EXPECT_TRUE(colorNear(pixelAt(image, 11, 17), kRed));
  EXPECT_TRUE(colorNear(pixelAt(image, 19, 17), kClear));
}

TEST_F(SpriteTest, ARotatedFrameIsTurnedBackUpright) {
  // The quarters picture stored turned a quarter clockwise: its left column (red over blue) became the
  // top row (blue, red) of this 2 × 2 sheet, its right column (green over white) the bottom row (white, green).
  Image sheet = picture(2, 2, [](int x, int y) {
    const Color4B colors[2][2] = {{{0, 0, 255, 255}, {255, 0, 0, 255}}, {{255, 255, 255, 255}, {0, 255, 0, 255}}};
    return colors[y][x];
  });
  Texture2D* texture = TextureCache::getInstance().addImage(sheet, "turned");
  // The last argument marks the frame as stored turned. Without the turn back, the sheet's own top
  // row would show, blue at the left and red at the right.
  Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 2, 2), true));
  sprite->setScale(16);
  sprite->setPosition(16, 16);
  PixelImage image = draw(sprite);
  EXPECT_TRUE(colorNear(pixelAt(image, 3, 28), kRed));
  EXPECT_TRUE(colorNear(pixelAt(image, 28, 28), kGreen));
  EXPECT_TRUE(colorNear(pixelAt(image, 3, 3), kBlue));
  EXPECT_TRUE(colorNear(pixelAt(image, 28, 3), kWhite));
}

TEST_F(SpriteTest, AProgramStateAndABlendFunctionChangeHowItIsDrawn) {
  // A program that shows only the texture's green channel, scaled by a uniform.
  const char* fragment = R"(precision mediump float;
uniform sampler2D u_texture;
uniform float u_gain;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() { vec4 c = texture2D(u_texture, v_texCoord); gl_FragColor = vec4(0.0, c.g * u_gain, 0.0, c.a); })";
  // The fragment source is paired with the standard vertex shader, so its varyings must match that
  // shader's names and types to link.
  Program* program = renderer().programCache().addFromSource(
      "test.greenOnly", ProgramCache::positionTextureColorVertexShader(), fragment);
  ASSERT_TRUE(program);
  RefPtr<ProgramState> state = ProgramState::create(program);
  // The gain belongs to this ProgramState. White's green of 1.0 × 0.5 gives the 128 expected
  // below, while alpha stays 255.
  ASSERT_TRUE(state->setUniform("u_gain", 0.5f));
  Texture2D* texture = TextureCache::getInstance().addImage(solid(4, 4, kWhite), "white");
  Sprite* sprite = Sprite::createWithTexture(texture);
  sprite->setPosition(16, 16);
  sprite->setProgramState(state);
  EXPECT_EQ(sprite->getProgramState(), state.get());
  EXPECT_TRUE(colorNear(pixelAt(draw(sprite), 16, 16), {0, 128, 0, 255}));

  // Additive over a red layer: the sprite's green adds to the red.
  LayerColor* layer = LayerColor::create(kRed, kSize, kSize);
  sprite->setBlendFunc(BlendFunc::additive());
  EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::additive());
  layer->addChild(sprite);
  // Red 255 + 0, green 0 + 128, and alpha 255 + 255 capped at 255.
  EXPECT_TRUE(colorNear(pixelAt(draw(layer), 16, 16), {255, 128, 0, 255}));

  // A texture kept with straight alpha is blended as such unless the sprite was told otherwise.
  std::vector<uint8_t> pixels = whisk::testing::solidPixels(2, 2, {255, 255, 255, 128});
  RefPtr<Texture2D> straight = Texture2D::create(pixels.data(), 2, 2, PixelAlpha::straight);
  // Nobody chose a blend function for this new sprite, so it takes the one that suits the
  // texture's alpha.
  EXPECT_EQ(Sprite::createWithTexture(straight)->getBlendFunc(), BlendFunc::straightAlpha());
  // The additive function was set explicitly above, so changing the texture must leave it alone.
  sprite->setTexture(straight);
  EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::additive());
}

TEST_F(SpriteTest, FrameAnimationsAndFlipActionsDriveTheSprite) {
  Texture2D* texture = TextureCache::getInstance().addImage(quarters(), "quarters");
  // Held here: the frame loop drains the pool before the animation is made.
  RefPtr<SpriteFrame> left = SpriteFrame::create(texture, Rect(0, 0, 1, 2));
  RefPtr<SpriteFrame> right = SpriteFrame::create(texture, Rect(1, 0, 1, 2));
  Scene* scene = Scene::create();
  Sprite* sprite = Sprite::createWithSpriteFrame(left);
  scene->addChild(sprite);
  // Actions advance with the director's frames, so the sprite has to be in a running scene.
  Director::getInstance()->runWithScene(scene);
  runFrames(1);

  // At 60 frames a second, 0.1 s is 6 frames for each picture. After 3 frames (0.05 s) the left
  // one shows, after 9 (0.15 s) the right one, still inside the 0.2 s animation. The flip runs
  // beside it and must survive the change of frame.
  sprite->runAction(Animate::create(Animation::createWithSpriteFrames({left.get(), right.get()}, 0.1f)));
  sprite->runAction(FlipX::create(true));
  runFrames(3);
  EXPECT_TRUE(sprite->isFrameDisplayed(left));
  EXPECT_TRUE(sprite->isFlippedX());
  runFrames(6);
  EXPECT_TRUE(sprite->isFrameDisplayed(right));
  EXPECT_EQ(sprite->getDisplayFrame(), right.get());
  EXPECT_TRUE(logLines.empty());
}

}  // namespace
}  // namespace whisk::test
