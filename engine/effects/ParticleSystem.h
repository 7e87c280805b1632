// ParticleSystem: a node that emits, moves and draws textured particles, loaded from the particle
// designer's property-list files (".plist") or set up in code.
//
// Two emitter modes as in those files: gravity (speed along an angle, gravity, radial and tangential
// acceleration) and radius (particles circle the emitter while their radius goes from start to end).
// Every particle has its own life, size, spin and colour ramps, each with a random variance.
// Emission rate = total particles / particle life; a duration of -1 emits until stopSystem().
// Position types: Free (particles stay where they were emitted in the world when the emitter moves),
// Relative (they follow the emitter's parent, not the emitter) and Grouped (they follow the emitter).
// Updates run on the scheduler while the node is on the stage; all particles are drawn as quads in one
// batch. Randomness: each system has its own small generator; seeds come from a process-wide sequence
// (setDefaultSeed) so runs and tests are repeatable, or are set per system with setRandomSeed.
//
// File rules: the node's position comes from sourcePositionx/y (the designer's emitter position);
// textureFileName is looked for beside the plist, then through the search paths; textureImageData
// (base64, gzip or zlib compressed PNG) is used when the file is not found. A blend source of
// GL_SRC_ALPHA becomes ONE because the engine's textures are premultiplied.
// Depends on: scene (Node), render (Renderer, Texture2D, TextureCache), resources (plists, Image), zlib.
// Does not: sort particles, collide, or support the designer's batch node or TIFF embedded textures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Value.h"
#include "engine/scene/Node.h"

namespace whisk {

enum class ParticleEmitterMode { gravity = 0, radius = 1 };
enum class ParticlePositionType { free = 0, relative = 1, grouped = 2 };

// The GL blend factor numbers used by data files (GL_ONE_MINUS_SRC_ALPHA = 771, ...); nullopt for others.
std::optional<BlendFactor> blendFactorFromGL(int glEnum);

// Everything that shapes a system; the plist loader fills one in. Angles in degrees (counter-clockwise
// for directions, clockwise for spin, as the designer shows them), times in seconds, sizes in points.
struct ParticleSettings {
  static constexpr float kDurationInfinity = -1;
  static constexpr float kSameAsStart = -1;  // for endSize and radius.endRadius
  // No effect of the game comes near this; a file asking for more is refused rather than allocated.
  static constexpr int kMaxParticles = 10000;

  int totalParticles = 0;
  float duration = kDurationInfinity;
  float emissionRate = 0;  // particles per second
  ParticleEmitterMode mode = ParticleEmitterMode::gravity;
  ParticlePositionType positionType = ParticlePositionType::free;
  Vec2 sourcePosition;  // the emission point in the node's space
  Vec2 sourcePositionVariance;
  float angle = 0, angleVariance = 0;
  float life = 0, lifeVariance = 0;
  float startSize = 0, startSizeVariance = 0;
  float endSize = kSameAsStart, endSizeVariance = 0;
  float startSpin = 0, startSpinVariance = 0;
  float endSpin = 0, endSpinVariance = 0;
  Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
  Color4F endColor{1, 1, 1, 1}, endColorVariance{0, 0, 0, 0};

  struct Gravity {
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
  } gravity;

  struct Radius {
    float startRadius = 0, startRadiusVariance = 0;
    float endRadius = kSameAsStart, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees per second
  } radius;

  BlendFunc blend = BlendFunc::premultiplied();
};

class ParticleSystem : public Node {
 public:
  // --- creation -----------------------------------------------------------------------------------
  // From a particle designer plist; null with one log line when the file is missing, malformed or
  // names no usable texture.
  static ParticleSystem* create(const std::string& plistFile);
  // From settings made in code; `texture` may be null until setTexture.
  static ParticleSystem* createWithSettings(const ParticleSettings& settings, Texture2D* texture);
  // The settings a plist describes and the texture it names (null with one log line on failure).
  // `sourceName` names the file in log lines; `directory` is where textureFileName is looked for first.
  static std::optional<ParticleSettings> settingsFromDictionary(const ValueMap& dictionary, const std::string& sourceName);
  static Texture2D* textureFromDictionary(const ValueMap& dictionary, const std::string& directory,
                                          const std::string& sourceName);

  // --- emission -----------------------------------------------------------------------------------
  // Starts emitting from the beginning; existing particles die at the next update.
  void resetSystem();
  // Stops emitting; living particles finish their lives.
  void stopSystem();
  // Kills every particle at once (with stopSystem: silent and empty).
  void removeAllParticles() { particles_.clear(); }
  bool isActive() const { return active_; }
  int getParticleCount() const { return int(particles_.size()); }
  // A system that has stopped and has no particles left removes itself from its parent (with cleanup).
  void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
  bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

  // --- settings -----------------------------------------------------------------------------------
  const ParticleSettings& getSettings() const { return settings_; }
  // Replaces all settings; the particles alive keep their own values.
  void setSettings(const ParticleSettings& settings);
  // Fewer than the living particles drops the youngest ones.
  void setTotalParticles(int total);
  int getTotalParticles() const { return settings_.totalParticles; }
  void setDuration(float seconds) { settings_.duration = seconds; }
  float getDuration() const { return settings_.duration; }
  void setEmissionRate(float perSecond) { settings_.emissionRate = perSecond; }
  float getEmissionRate() const { return settings_.emissionRate; }
  void setPositionType(ParticlePositionType type) { settings_.positionType = type; }
  ParticlePositionType getPositionType() const { return settings_.positionType; }
  void setGravity(const Vec2& gravity) { settings_.gravity.gravity = gravity; }
  void setSourcePosition(const Vec2& position) { settings_.sourcePosition = position; }
  void setPosVar(const Vec2& variance) { settings_.sourcePositionVariance = variance; }

  // --- drawing ------------------------------------------------------------------------------------
  void setTexture(Texture2D* texture) { texture_ = texture; }
  Texture2D* getTexture() const { return texture_.get(); }
  void setBlendFunc(const BlendFunc& blend) { settings_.blend = blend; }
  const BlendFunc& getBlendFunc() const { return settings_.blend; }
  void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

  // --- randomness ---------------------------------------------------------------------------------
  // Systems made after this call take seeds seed, seed + 1, ... in creation order.
  static void setDefaultSeed(uint64_t seed);
  void setRandomSeed(uint64_t seed);

  // --- processing ---------------------------------------------------------------------------------
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // A particle as the system keeps it; positions are relative to `origin` in the emitter's units.
  struct Particle {
    Vec2 origin;    // where the emitter was at emission: world (Free), parent (Relative) or node space (Grouped)
    Vec2 position;  // from the origin, in the node's axes and units
    Color4F color, deltaColor;
    float size, deltaSize;
    float rotation, deltaRotation;
    float timeToLive;
    Vec2 direction;  // gravity mode: velocity
    float radialAcceleration, tangentialAcceleration;
    float angle, angularSpeed, radius, deltaRadius;  // radius mode, radians
  };
  const std::vector<Particle>& getParticles() const { return particles_; }

 private:
  template <typename T, typename... Args>
  friend T* createAutoreleased(Args&&... args);
  template <typename T, typename Ready>
  friend T* createAutoreleasedBy(Ready&& ready);
  using Node::init;  // the base's init() stays visible beside this one
  bool init(const ParticleSettings& settings, Texture2D* texture);
  float random();  // uniform in [-1, 1]
  void emitParticle();
  void advance(Particle& particle, float dt) const;
  Vec2 emissionOrigin() const;

  ParticleSettings settings_;
  RefPtr<Texture2D> texture_;
  std::vector<Particle> particles_;
  std::vector<Quad> quads_;  // reused between draws
  float emitCounter_ = 0;
  float elapsed_ = 0;
  bool active_ = true;
  bool autoRemoveOnFinish_ = false;
  uint64_t randomState_ = 0;
};

}  // namespace whisk
