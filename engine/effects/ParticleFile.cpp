// Reading particle designer property lists into ParticleSettings and a texture.
#include <filesystem>

#include "engine/base/CheckedNumber.h"
#include "engine/base/Log.h"
#include "engine/effects/EmbeddedData.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/Plist.h"

namespace whisk {
namespace {

// An absent key is not logged, so a misspelt key looks the same as one the file left out. No range
// is checked here; emitParticle() clamps sizes and colours later.
float number(const ValueMap& d, const char* key, float fallback = 0) {
  auto it = d.find(key);
  return it == d.end() ? fallback : it->second.asFloat();
}

// Channels fall back one by one: with a fallback of {1, 1, 1, 1} and just startColorAlpha = 0.5 in
// the file, the result is {1, 1, 1, 0.5}.
Color4F color(const ValueMap& d, const char* prefix, Color4F fallback) {
  std::string p(prefix);
  return {number(d, (p + "Red").c_str(), fallback.r), number(d, (p + "Green").c_str(), fallback.g),
          number(d, (p + "Blue").c_str(), fallback.b), number(d, (p + "Alpha").c_str(), fallback.a)};
}

// A whole number in [lowest, highest] (fallback when the key is absent); anything else is logged with the
// file and the key, and refused.
std::optional<int> integer(const ValueMap& d, const char* key, int fallback, int lowest, int highest,
                           const std::string& name) {
  auto it = d.find(key);
  if (it == d.end()) return fallback;
  double value = it->second.asDouble();
  std::optional<int> checked = checkedInteger(value, lowest, highest);
  if (!checked) log("ParticleSystem '%s': %s %g is not a whole number in %d..%d", name.c_str(), key, value, lowest, highest);
  return checked;
}

std::string text(const ValueMap& d, const char* key) {
  auto it = d.find(key);
  return it == d.end() ? std::string() : it->second.asString();
}

}  // namespace

std::optional<BlendFactor> blendFactorFromGL(int glEnum) {
  switch (glEnum) {
    case 0: return BlendFactor::zero;
    case 1: return BlendFactor::one;
    case 0x0300: return BlendFactor::sourceColor;
    case 0x0301: return BlendFactor::oneMinusSourceColor;
    case 0x0302: return BlendFactor::sourceAlpha;
    case 0x0303: return BlendFactor::oneMinusSourceAlpha;
    case 0x0304: return BlendFactor::destinationAlpha;
    case 0x0305: return BlendFactor::oneMinusDestinationAlpha;
    case 0x0306: return BlendFactor::destinationColor;
    case 0x0307: return BlendFactor::oneMinusDestinationColor;
    default: return std::nullopt;
  }
}

// Refuses on a bad maxParticles, emitterType or positionType; the other keys have fallbacks.
// sourcePositionx/y is not stored in the result, because create() applies it to the node's
// position.
std::optional<ParticleSettings> ParticleSystem::settingsFromDictionary(const ValueMap& d, const std::string& name) {
  ParticleSettings s;
  std::optional<int> total = integer(d, "maxParticles", 0, 1, ParticleSettings::kMaxParticles, name);
  std::optional<int> mode = integer(d, "emitterType", 0, 0, 1, name);  // 0 gravity, 1 radius
  std::optional<int> positionType = integer(d, "positionType", 0, 0, 2, name);
  // Tested after the three reads, so each bad value gets its own log line. A maxParticles of 20000
  // exceeds kMaxParticles (10000) and ends here.
  if (!total || !mode || !positionType) return std::nullopt;
  s.totalParticles = *total;
  // The casts rely on the ranges above matching the enum values, so a new enumerator needs its
  // range widened too.
  s.mode = ParticleEmitterMode(*mode);
  s.positionType = ParticlePositionType(*positionType);

  s.duration = number(d, "duration", ParticleSettings::kDurationInfinity);
  s.angle = number(d, "angle");
  s.angleVariance = number(d, "angleVariance");
  s.life = number(d, "particleLifespan");
  s.lifeVariance = number(d, "particleLifespanVariance");
  // Keeps about totalParticles alive: 200 particles living 4 s need 50 per second. The test avoids
  // dividing by zero, and a rate of 0 makes update() skip emission.
  s.emissionRate = s.life > 0 ? float(s.totalParticles) / s.life : 0;
  if (s.life <= 0) log("ParticleSystem '%s': particleLifespan is not above 0, so it emits nothing", name.c_str());
  s.sourcePositionVariance = {number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey")};
  s.startSize = number(d, "startParticleSize");
  s.startSizeVariance = number(d, "startParticleSizeVariance");
  // A missing end size means no change over the particle's life. A missing rotationEnd has no such
  // marker: it reads as 0, so a rotated particle turns back to 0 degrees.
  s.endSize = number(d, "finishParticleSize", ParticleSettings::kSameAsStart);
  s.endSizeVariance = number(d, "finishParticleSizeVariance");
  s.startSpin = number(d, "rotationStart");
  s.startSpinVariance = number(d, "rotationStartVariance");
  s.endSpin = number(d, "rotationEnd");
  s.endSpinVariance = number(d, "rotationEndVariance");
  s.startColor = color(d, "startColor", {1, 1, 1, 1});
  s.startColorVariance = color(d, "startColorVariance", {0, 0, 0, 0});
  s.endColor = color(d, "finishColor", {1, 1, 1, 1});
  s.endColorVariance = color(d, "finishColorVariance", {0, 0, 0, 0});

  s.gravity.gravity = {number(d, "gravityx"), number(d, "gravityy")};
  s.gravity.speed = number(d, "speed");
  s.gravity.speedVariance = number(d, "speedVariance");
  s.gravity.radialAcceleration = number(d, "radialAcceleration");
  // The variance keys say Accel where the main keys say Acceleration. Keep the difference: a key
  // that is not found reads as 0 without a log line.
  s.gravity.radialAccelerationVariance = number(d, "radialAccelVariance");
  s.gravity.tangentialAcceleration = number(d, "tangentialAcceleration");
  s.gravity.tangentialAccelerationVariance = number(d, "tangentialAccelVariance");

  // The file's max radius is the start and its min radius the end. Both modes' values are read;
  // emitParticle() uses the group that applies.
  s.radius.startRadius = number(d, "maxRadius");
  s.radius.startRadiusVariance = number(d, "maxRadiusVariance");
  s.radius.endRadius = number(d, "minRadius", ParticleSettings::kSameAsStart);
  s.radius.endRadiusVariance = number(d, "minRadiusVariance");
  s.radius.rotatePerSecond = number(d, "rotatePerSecond");
  s.radius.rotatePerSecondVariance = number(d, "rotatePerSecondVariance");

  // GL blend factors are small numbers (0, 1, 0x0300..0x0307); a wrong one falls back, it does not refuse.
  std::optional<int> source = integer(d, "blendFuncSource", 1, 0, 0xffff, name);
  std::optional<int> destination = integer(d, "blendFuncDestination", 0x0303, 0, 0xffff, name);
  std::optional<BlendFactor> sourceFactor = source ? blendFactorFromGL(*source) : std::nullopt;
  std::optional<BlendFactor> destinationFactor = destination ? blendFactorFromGL(*destination) : std::nullopt;
  // One bad factor drops the pair, and s.blend keeps its premultiplied default. A -1 in the log
  // line means integer() had already refused that number.
  if (!sourceFactor || !destinationFactor) {
    log("ParticleSystem '%s': blend factors %d/%d are not GL blend factors; using premultiplied blending",
        name.c_str(), source.value_or(-1), destination.value_or(-1));
  } else {
    // The file assumes straight alpha; our textures and vertex colours are premultiplied.
    if (*sourceFactor == BlendFactor::sourceAlpha) sourceFactor = BlendFactor::one;
    s.blend = {*sourceFactor, *destinationFactor};
  }
  return s;
}

Texture2D* ParticleSystem::textureFromDictionary(const ValueMap& d, const std::string& directory,
                                                 const std::string& name) {
  TextureCache& cache = TextureCache::getInstance();
  FileUtils& files = FileUtils::getInstance();
  std::string file = text(d, "textureFileName");
  if (!file.empty()) {
    // Directory "/fx" and file "spark.png" give "/fx/spark.png". An absolute file name replaces
    // the directory, as the path operator / defines.
    std::string beside = directory.empty() ? file : (std::filesystem::path(directory) / file).string();
    // The first candidate that resolves decides the result: whatever addImage returns is passed
    // on, and the embedded data is not consulted.
    for (const std::string& candidate : {beside, file}) {
      if (!files.fullPathForFilename(candidate).empty()) return cache.addImage(candidate);
    }
  }

  std::string embedded = text(d, "textureImageData");
  if (embedded.empty()) {
    logOnce("ParticleSystem '%s': texture '%s' not found and no textureImageData", name.c_str(), file.c_str());
    return nullptr;
  }
  // The plist name is part of the key, as in "fire.plist#spark.png", so two plists that embed
  // different pictures under one file name do not share a texture.
  std::string key = name + "#" + (file.empty() ? "textureImageData" : file);
  // Looked up before decoding, so a second system from the same plist skips the base64 and inflate
  // work.
  if (Texture2D* cached = cache.getTextureForKey(key)) return cached;
  std::vector<uint8_t> packed, bytes;
  const char* problem = nullptr;
  if (!decodeBase64(embedded, &packed)) {
    log("ParticleSystem '%s': textureImageData is not base64", name.c_str());
    return nullptr;
  }
  if (!inflateIfCompressed(packed, &bytes, &problem)) {
    log("ParticleSystem '%s': textureImageData: %s", name.c_str(), problem);
    return nullptr;
  }
  Image image;
  if (!image.loadFromMemory(bytes.data(), bytes.size(), key)) return nullptr;  // Image has logged why
  return cache.addImage(image, key);
}

// Each step runs once the one before it has succeeded. Settings come before the texture, so a file
// with refused numbers loads no image.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  std::string path = FileUtils::getInstance().fullPathForFilename(plistFile);
  if (path.empty()) {
    logOnce("ParticleSystem: '%s' not found in the search paths", plistFile.c_str());
    return nullptr;
  }
  Value root = PlistReader::read(path);
  if (root.getType() != Value::Type::map) {
    if (!root.isNull()) log("ParticleSystem '%s': the file is not a dictionary", plistFile.c_str());
    return nullptr;  // a malformed file was logged by the reader
  }
  const ValueMap& dictionary = root.asValueMap();
  std::optional<ParticleSettings> settings = settingsFromDictionary(dictionary, plistFile);
  if (!settings) return nullptr;
  // The directory comes from the resolved path, so the texture is sought beside the plist that was
  // really found. Log lines and cache keys use the name the caller passed.
  Texture2D* texture =
      textureFromDictionary(dictionary, std::filesystem::path(path).parent_path().string(), plistFile);
  if (!texture) return nullptr;
  ParticleSystem* system = createWithSettings(*settings, texture);
  // The designer's emitter position moves the whole node; missing keys place it at (0, 0).
  if (system) system->setPosition(number(dictionary, "sourcePositionx"), number(dictionary, "sourcePositiony"));
  return system;
}

}  // namespace whisk
