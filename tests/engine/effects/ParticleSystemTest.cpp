/*
 * Tests a particle emitter from its plist file to the pixels it draws. A typical test takes one
 * basic dictionary, changes the keys it cares about, writes it to disk and creates the system from
 * that file, so key reading is exercised along the way. Systems join the running scene before any
 * frames run, and time then moves through runFrames at 60 frames a second, so expected counts
 * follow from frames, emission rate and lifespan. Later tests cover pictures embedded in the plist
 * and files that must be refused with a null result and one log line.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/effects/ParticleSystem.h"
#include "tests/engine/effects/EffectsTestSupport.h"

namespace whisk::effects_test {
namespace {

using effects_test::PrintTo;

// A gravity-mode emitter: 20 particles, 1 s life (so 20 a second), 0.5 s of emission, a white 4 × 4 dot.
ValueMap basicEmitter() {
  // Speed is 0 and there are no gravity or variance keys, so a particle stays where it was born
  // unless a test adds motion. Start and finish values are equal, so size and colour do not depend
  // on age and pixel checks need no exact timing.
  return ValueMap{{"maxParticles", 20},          {"duration", 0.5},
                  {"emitterType", 0},            {"particleLifespan", 1.0},
                  {"startParticleSize", 8.0},    {"finishParticleSize", 8.0},
                  {"speed", 0.0},                {"angle", 90.0},
                  {"startColorRed", 1.0},        {"startColorGreen", 1.0},
                  {"startColorBlue", 1.0},       {"startColorAlpha", 1.0},
                  {"finishColorRed", 1.0},       {"finishColorGreen", 1.0},
                  {"finishColorBlue", 1.0},      {"finishColorAlpha", 1.0},
                  {"blendFuncSource", 1},        {"blendFuncDestination", 771},
                  {"textureFileName", "dot.png"}};
}

// Goes through a real plist on disk instead of filling in settings directly, so a change in key
// parsing shows up in the behaviour tests too.
class ParticleSystemTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    // Systems that get no seed of their own start from this one, which keeps counts and positions
    // the same from run to run.
    ParticleSystem::setDefaultSeed(7);
    writePicture("particles/dot.png", 4, 4, kWhite);
  }

  // Returns what create gives, which is null for a refused file, so callers assert the pointer
  // before using it. Each call overwrites the same test.plist.
  ParticleSystem* load(const ValueMap& dictionary) {
    writePlist("particles/test.plist", dictionary);
    return ParticleSystem::create("particles/test.plist");
  }

  // Takes the dictionary by value and returns the changed copy, so calls can be nested to change
  // several keys in one expression.
  static ValueMap with(ValueMap dictionary, const std::string& key, Value value) {
    dictionary[key] = std::move(value);
    return dictionary;
  }
};

// The values land in different places: rate, duration and gravity in the settings, the source
// position in the node's own position, and blend function and texture on the system. The rate has
// no key here; it is derived as 20 / 1.0 = 20 a second.
TEST_F(ParticleSystemTest, ReadsTheDesignerKeys) {
  ValueMap file = basicEmitter();
  file["sourcePositionx"] = 30.0;
  file["sourcePositiony"] = 40.0;
  file["gravityx"] = 5.0;
  file["gravityy"] = -9.0;
  file["blendFuncSource"] = 770;  // GL_SRC_ALPHA: the file assumes straight alpha
  file["blendFuncDestination"] = 1;
  ParticleSystem* system = load(file);
  ASSERT_TRUE(system);
  const ParticleSettings& s = system->getSettings();
  EXPECT_EQ(s.totalParticles, 20);
  EXPECT_FLOAT_EQ(s.emissionRate, 20.0f);  // maxParticles / particleLifespan
  EXPECT_FLOAT_EQ(s.duration, 0.5f);
  EXPECT_EQ(s.gravity.gravity, Vec2(5, -9));
  EXPECT_EQ(system->getPosition(), Vec2(30, 40));
  EXPECT_EQ(system->getBlendFunc(), BlendFunc::additive());  // SRC_ALPHA becomes ONE for premultiplied textures
  ASSERT_TRUE(system->getTexture());
  EXPECT_EQ(system->getTexture()->pixelsWide(), 4);
}

// Follows one emitter through its whole life by frame count: 15 frames is 0.25 s, 27 is 0.45 s and
// still inside the 0.5 s duration, 33 is 0.55 s and past it.
TEST_F(ParticleSystemTest, EmitsWhileActiveThenStopsAndEmpties) {
  Scene* scene = runScene();
  ParticleSystem* system = load(basicEmitter());
  ASSERT_TRUE(system);
  scene->addChild(system);
  runFrames(15);  // 0.25 s at 20 a second
  int early = system->getParticleCount();
  // 0.25 s at 20 a second is 5 particles; the range leaves room for rounding at the frame steps.
  EXPECT_GE(early, 3);
  EXPECT_LE(early, 6);
  runFrames(12);
  EXPECT_GT(system->getParticleCount(), early);
  EXPECT_TRUE(system->isActive());
  runFrames(6);  // past the 0.5 s duration
  EXPECT_FALSE(system->isActive());
  int atStop = system->getParticleCount();
  runFrames(6);
  EXPECT_LE(system->getParticleCount(), atStop);  // nothing new comes
  // This brings the total to 99 frames, or 1.65 s. The last particle is born at about 0.5 s and is
  // gone by about 1.5 s.
  runFrames(60);  // every particle lives 1 s
  EXPECT_EQ(system->getParticleCount(), 0);
  EXPECT_EQ(system->getParent(), scene);  // not asked to remove itself
}

TEST_F(ParticleSystemTest, RemovesItselfWhenFinishedIfAsked) {
  Scene* scene = runScene();
  // The reference held here keeps the system alive after it leaves the scene, so its parent can
  // still be read at the end.
  RefPtr<ParticleSystem> system = load(basicEmitter());
  ASSERT_TRUE(system);
  system->setAutoRemoveOnFinish(true);
  scene->addChild(system.get());
  // At 1 s emission has been over for half a second, but particles born near 0.5 s live until
  // about 1.5 s. Removal must wait for them, not for the end of emission.
  runFrames(60);
  EXPECT_EQ(system->getParent(), scene);  // still showing its last particles
  runFrames(60);
  EXPECT_EQ(system->getParent(), nullptr);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, ResetStartsEmittingAgain) {
  Scene* scene = runScene();
  ParticleSystem* system = load(basicEmitter());
  ASSERT_TRUE(system);
  scene->addChild(system);
  // 2 s is more than the 0.5 s of emission plus the 1 s of life, so the system is both inactive
  // and empty before the reset.
  runFrames(120);
  ASSERT_FALSE(system->isActive());
  ASSERT_EQ(system->getParticleCount(), 0);
  system->resetSystem();
  EXPECT_TRUE(system->isActive());
  runFrames(15);
  EXPECT_GT(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, StopAndRemoveAllParticlesSilencesAtOnce) {
  Scene* scene = runScene();
  // A duration of -1 means emission does not end by itself, so the inactive state checked at the
  // end comes from stopSystem.
  ParticleSystem* system = load(with(basicEmitter(), "duration", -1.0));
  ASSERT_TRUE(system);
  scene->addChild(system);
  runFrames(20);
  ASSERT_GT(system->getParticleCount(), 0);
  // Both calls are needed: stopping alone leaves living particles to run out their second, and
  // removing alone lets the emitter make new ones in the next frames.
  system->stopSystem();
  system->removeAllParticles();
  runFrames(5);
  EXPECT_EQ(system->getParticleCount(), 0);
  EXPECT_FALSE(system->isActive());
}

// expectedDirection has length 1, so the dot product with it is the distance moved along gravity
// and the cross product is the sideways drift.
struct GravityCase {
  const char* name;
  Vec2 gravity;
  Vec2 expectedDirection;
};

class ParticleGravityTest : public ParticleSystemTest, public ::testing::WithParamInterface<GravityCase> {};

// The emitter speed is 0, so gravity is the only source of motion. The emitter also stands at the
// origin, which lets a particle's position serve directly as its displacement.
TEST_P(ParticleGravityTest, ParticlesAccelerateAlongGravity) {
  const GravityCase& c = GetParam();
  ValueMap file = basicEmitter();
  file["gravityx"] = c.gravity.x;
  file["gravityy"] = c.gravity.y;
  Scene* scene = runScene();
  ParticleSystem* system = load(file);
  ASSERT_TRUE(system);
  scene->addChild(system);
  runFrames(30);
  // Keeps the loop below from passing on an empty list; half a second at 20 a second gives about
  // 10 particles.
  ASSERT_GT(system->getParticleCount(), 2);
  for (const ParticleSystem::Particle& particle : system->getParticles()) {
    // The oldest has moved most; every one has moved the right way and only that way.
    float along = particle.position.dot(c.expectedDirection);
    float across = particle.position.cross(c.expectedDirection);
    EXPECT_GT(along, 0.0f);
    EXPECT_NEAR(across, 0.0f, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Directions, ParticleGravityTest,
                         ::testing::Values(GravityCase{"down", {0, -200}, {0, -1}},
                                           GravityCase{"right", {150, 0}, {1, 0}},
                                           GravityCase{"up", {0, 90}, {0, 1}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Checks that simulated motion reaches the drawn picture, with a single particle whose path can be
// worked out by hand.
TEST_F(ParticleSystemTest, GravityDrawsTheParticlesBelowTheEmitter) {
  ValueMap file = with(basicEmitter(), "gravityy", -400.0);
  file["sourcePositionx"] = 16.0;
  file["sourcePositiony"] = 28.0;
  file["maxParticles"] = 1;
  file["particleLifespan"] = 10.0;
  file["duration"] = -1.0;
  Scene* scene = runScene();
  ParticleSystem* system = load(file);
  ASSERT_TRUE(system);
  // The file alone would give 1 / 10 s = 0.1 particles a second, so the first would take 10 s. At
  // 100 a second one frame is worth 1.67 particles, and the maximum of 1 limits it to one.
  system->setEmissionRate(100);  // the one particle comes with the first update
  scene->addChild(system);
  // 21 frames is 0.35 s, a fall of about 400 × 0.35² / 2 = 24.5, which takes the particle from y
  // 28 to about y 4.
  runFrames(21);
  ASSERT_EQ(system->getParticleCount(), 1);
  PixelImage image = drawAlone(system, 32, 32);
  EXPECT_TRUE(colorNear(pixelAt(image, 16, 28), kClear));
  int inkBelow = 0;
  // The particle is 8 high, so at its birthplace it would cover rows 24 to 31. Counting only rows
  // under 24 means ink found here has fallen.
  for (int y = 0; y < 24; ++y) inkBelow += pixelAt(image, 16, y).a > 200;
  EXPECT_GT(inkBelow, 4);
}

// followsEmitter tells whether a living particle moves along when the emitter's own position
// changes. A move of the emitter's parent is a different matter, tested further down.
struct PositionTypeCase {
  const char* name;
  ParticlePositionType type;
  bool followsEmitter;
};

class ParticlePositionTypeTest : public ParticleSystemTest, public ::testing::WithParamInterface<PositionTypeCase> {};

// One long-lived, motionless particle is born at (8, 16), then the emitter moves to (24, 16). The
// 8 wide dot covers columns 4 to 11 or 20 to 27, so the two places cannot overlap and exactly one
// of the two pixels should be inked.
TEST_P(ParticlePositionTypeTest, MovingTheEmitterMovesOnlyGroupedParticles) {
  ValueMap file = basicEmitter();
  file["maxParticles"] = 1;
  file["particleLifespan"] = 10.0;
  file["duration"] = -1.0;
  Scene* scene = runScene();
  Node* holder = Node::create();
  scene->addChild(holder);
  ParticleSystem* system = load(file);
  ASSERT_TRUE(system);
  system->setEmissionRate(100);
  system->setPositionType(GetParam().type);
  system->setPosition(8, 16);
  holder->addChild(system);
  runFrames(2);
  ASSERT_EQ(system->getParticleCount(), 1);
  system->setPosition(24, 16);
  // Lets the system update once after the move, so the test also catches an update that would drag
  // free or relative particles along.
  runFrames(1);
  PixelImage image = drawAlone(holder, 32, 32);
  bool atNewPlace = pixelAt(image, 24, 16).a > 200;
  bool atOldPlace = pixelAt(image, 8, 16).a > 200;
  EXPECT_EQ(atNewPlace, GetParam().followsEmitter);
  EXPECT_EQ(atOldPlace, !GetParam().followsEmitter);
}

INSTANTIATE_TEST_SUITE_P(Types, ParticlePositionTypeTest,
                         ::testing::Values(PositionTypeCase{"free", ParticlePositionType::free, false},
                                           PositionTypeCase{"relative", ParticlePositionType::relative, false},
                                           PositionTypeCase{"grouped", ParticlePositionType::grouped, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The counterpart of the case above: relative particles ignore a move of the emitter within its
// parent but go along when the parent itself moves.
TEST_F(ParticleSystemTest, RelativeParticlesFollowTheParent) {
  ValueMap file = basicEmitter();
  file["maxParticles"] = 1;
  file["particleLifespan"] = 10.0;
  file["duration"] = -1.0;
  Scene* scene = runScene();
  Node* holder = Node::create();
  scene->addChild(holder);
  ParticleSystem* system = load(file);
  ASSERT_TRUE(system);
  system->setEmissionRate(100);
  system->setPositionType(ParticlePositionType::relative);
  system->setPosition(8, 16);
  holder->addChild(system);
  runFrames(2);
  // The particle was born at x 8 inside the holder, so shifting the holder by 16 must show it at x
  // 24 and leave x 8 empty.
  holder->setPosition(16, 0);
  PixelImage image = drawAlone(holder, 32, 32);
  EXPECT_GT(pixelAt(image, 24, 16).a, 200);
  EXPECT_EQ(pixelAt(image, 8, 16).a, 0);
}

// Both systems run the same steps on the same random numbers, so the floats are compared exactly.
// The seeds are set before the first frame, since particles born earlier would have drawn from
// another sequence.
TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  ValueMap file = with(basicEmitter(), "angleVariance", 180.0);
  file["speed"] = 50.0;
  file["speedVariance"] = 40.0;
  file["startParticleSizeVariance"] = 4.0;
  Scene* scene = runScene();
  ParticleSystem* first = load(file);
  ParticleSystem* second = load(file);
  ASSERT_TRUE(first && second);
  first->setRandomSeed(42);
  second->setRandomSeed(42);
  scene->addChild(first);
  scene->addChild(second);
  runFrames(20);
  ASSERT_EQ(first->getParticleCount(), second->getParticleCount());
  ASSERT_GT(first->getParticleCount(), 2);
  for (int i = 0; i < first->getParticleCount(); ++i) {
    EXPECT_EQ(first->getParticles()[i].position, second->getParticles()[i].position);
    EXPECT_EQ(first->getParticles()[i].size, second->getParticles()[i].size);
  }
  // Without this the test would also pass if the variances were ignored and every particle came
  // out alike.
  EXPECT_NE(first->getParticles()[0].direction, first->getParticles()[1].direction);  // variance is applied
}

// The largest and smallest radius are both 10, so the radius stays constant over a particle's life
// while the angle turns by 90 degrees a second. Distance from the emitter must therefore be 10 at
// any age.
TEST_F(ParticleSystemTest, RadiusModeCirclesTheEmitter) {
  ValueMap file = basicEmitter();
  file["emitterType"] = 1;
  file["maxRadius"] = 10.0;
  file["minRadius"] = 10.0;
  file["rotatePerSecond"] = 90.0;
  file["duration"] = -1.0;
  Scene* scene = runScene();
  ParticleSystem* system = load(file);
  ASSERT_TRUE(system);
  scene->addChild(system);
  runFrames(30);
  ASSERT_GT(system->getParticleCount(), 2);
  for (const ParticleSystem::Particle& particle : system->getParticles())
    EXPECT_NEAR(particle.position.length(), 10.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, AllParticlesAreOneBatch) {
  Scene* scene = runScene();
  ParticleSystem* system = load(with(with(basicEmitter(), "duration", -1.0), "angleVariance", 180.0));
  ASSERT_TRUE(system);
  system->setPosition(16, 16);
  scene->addChild(system);
  runFrames(30);
  ASSERT_GT(system->getParticleCount(), 5);
  drawAlone(system, 32, 32);
  // The whole system costs one draw call with one quad per particle, however many are alive;
  // splitting it by particle would fail here.
  EXPECT_EQ(renderer->statistics().drawCalls, 1);
  EXPECT_EQ(renderer->statistics().quads, system->getParticleCount());
}

TEST_F(ParticleSystemTest, AskingInCodeForMoreThanTheCapGivesTheCap) {
  ParticleSystem* system = load(basicEmitter());
  ASSERT_TRUE(system);
  system->setTotalParticles(2'000'000'000);
  EXPECT_EQ(system->getTotalParticles(), ParticleSettings::kMaxParticles);
}

// Lowering the limit must cut the living particles at once, without waiting for an update, and
// must also hold back later emission. 40 frames give about 13 particles, well over the new limit
// of 3.
TEST_F(ParticleSystemTest, SetTotalParticlesDropsTheExtraOnes) {
  Scene* scene = runScene();
  ParticleSystem* system = load(with(basicEmitter(), "duration", -1.0));
  ASSERT_TRUE(system);
  scene->addChild(system);
  runFrames(40);
  ASSERT_GT(system->getParticleCount(), 5);
  system->setTotalParticles(3);
  EXPECT_EQ(system->getParticleCount(), 3);
  runFrames(40);
  EXPECT_LE(system->getParticleCount(), 3);
}

// --- embedded textures ---

std::string base64(const std::vector<uint8_t>& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Up to three bytes are packed into 24 bits from the top; missing bytes at the end of the
    // input stay zero.
    uint32_t chunk = uint32_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) chunk |= uint32_t(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
    // Cuts the 24 bits into four 6-bit indexes. With n bytes left, n + 1 characters carry data and
    // the rest is padding: the single byte 255 gives indexes 63 and 48, so "/w==".
    for (size_t k = 0; k < 4; ++k)
      out += k <= (bytes.size() - i) ? alphabet[(chunk >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& data) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // format.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound needs the initialised stream. Its result is large enough for the whole input to
  // be compressed by a single deflate call with Z_FINISH.
  std::vector<uint8_t> out(deflateBound(&stream, data.size()) + 32);
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = uInt(data.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  deflate(&stream, Z_FINISH);
  // Trims the buffer to the bytes written; total_out is read before deflateEnd tears the stream
  // down.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The embedded picture is 3 × 2 while dot.png is 4 × 4, so the size proves where the texture came
// from. Falling back to the embedded data is normal use and must log nothing.
TEST_F(ParticleSystemTest, UsesAnEmbeddedGzipTextureWhenTheFileIsMissing) {
  std::vector<uint8_t> png = Image(3, 2, solidPixels(3, 2, kBlue)).encodePNG(true);
  ValueMap file = with(basicEmitter(), "textureFileName", "not-shipped.png");
  file["textureImageData"] = base64(gzip(png));
  ParticleSystem* system = load(file);
  ASSERT_TRUE(system);
  ASSERT_TRUE(system->getTexture());
  EXPECT_EQ(system->getTexture()->pixelsWide(), 3);
  EXPECT_EQ(system->getTexture()->pixelsHigh(), 2);
  EXPECT_TRUE(logLines.empty());
}

// --- failures ---

struct BadFileCase {
  const char* name;
  std::string content;  // written as the plist; empty: no file at all
  const char* logged;   // part of the one line logged
};

class ParticleBadFileTest : public ParticleSystemTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(ParticleBadFileTest, GivesNullAndOneLogLine) {
  const BadFileCase& c = GetParam();
  if (!c.content.empty()) putFile(scratch / "particles/bad.plist", c.content);
  // Drops whatever the set-up logged, so the count below belongs to create alone.
  logLines.clear();
  EXPECT_EQ(ParticleSystem::create("particles/bad.plist"), nullptr);
  // An assertion, not an expectation, because the next line reads logLines[0] and needs it to
  // exist.
  ASSERT_EQ(logLines.size(), 1u) << (logLines.empty() ? "" : logLines[0]);
  EXPECT_NE(logLines[0].find(c.logged), std::string::npos) << logLines[0];
}

// Lets a case state its dictionary in code while the test still reads plain plist text, next to
// cases whose text is broken by hand.
std::string plistText(const ValueMap& dictionary) { return PlistWriter::toString(Value(dictionary)); }

// Each case is meant to break in one way, and the logged text must name the culprit: the file, the
// key or the picture. A NaN emitter type deserves its own case because every ordered comparison
// with NaN is false, so a plain range check can let it through. 2.5 particles must be refused, not
// rounded.
INSTANTIATE_TEST_SUITE_P(
    Files, ParticleBadFileTest,
    ::testing::Values(
        BadFileCase{"missing", "", "not found"},
        BadFileCase{"malformedXml", "<plist><dict><key>maxParticles</key>", "bad.plist"},
        BadFileCase{"notADictionary", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",
                    "not a dictionary"},
        BadFileCase{"noParticles", plistText(ValueMap{{"maxParticles", 0}, {"textureFileName", "dot.png"}}),
                    "maxParticles"},
        BadFileCase{"unknownEmitter",
                    plistText(ValueMap{{"maxParticles", 5}, {"emitterType", 4}, {"textureFileName", "dot.png"}}),
                    "emitterType"},
        // Numbers that no integer can hold, or that no effect needs, are refused before any conversion.
        BadFileCase{"twoBillionParticles",
                    plistText(ValueMap{{"maxParticles", 2e9}, {"textureFileName", "dot.png"}}), "maxParticles 2e+09"},
        BadFileCase{"fractionOfAParticle",
                    plistText(ValueMap{{"maxParticles", 2.5}, {"textureFileName", "dot.png"}}), "maxParticles"},
        BadFileCase{"notANumberEmitter",
                    plistText(ValueMap{{"maxParticles", 5}, {"emitterType", std::nan("")}, {"textureFileName", "dot.png"}}),
                    "emitterType"},
        BadFileCase{"hugePositionType",
                    plistText(ValueMap{{"maxParticles", 5}, {"positionType", 1e10}, {"textureFileName", "dot.png"}}),
                    "positionType 1e+10"},
        BadFileCase{"noTexture", plistText(ValueMap{{"maxParticles", 5}, {"particleLifespan", 1.0},
                                                    {"textureFileName", "gone.png"}}),
                    "gone.png"},
        BadFileCase{"corruptEmbeddedTexture",
                    plistText(ValueMap{{"maxParticles", 5}, {"particleLifespan", 1.0},
                                       {"textureImageData", "H4sI////"}}),
                    "textureImageData"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace whisk::effects_test
