/*
 * Simulates an emitter as a scene node and draws its particles as one batch of quads. update()
 * first emits, then ages, moves or removes particles, and draw() builds quads from what is left.
 * emitParticle() fixes a particle's start values and per-second changes at birth, while advance()
 * and draw() read the mode, gravity, source position, position type and blend from the current
 * settings. Random numbers come from one generator per system, so an added or reordered draw
 * changes the later particles of a seeded run.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace whisk {
namespace {

uint64_t nextDefaultSeed = 1;

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

Color4F clampColor(Color4F c) {
  return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
          std::clamp(c.a, 0.0f, 1.0f)};
}

uint8_t toByte(float unit) { return uint8_t(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// --- creation ---------------------------------------------------------------------------------------

ParticleSystem* ParticleSystem::createWithSettings(const ParticleSettings& settings, Texture2D* texture) {
  return createAutoreleased<ParticleSystem>(settings, texture);
}

bool ParticleSystem::init(const ParticleSettings& settings, Texture2D* texture) {
  if (!Node::init()) return false;
  settings_ = settings;
  texture_ = texture;
  particles_.reserve(size_t(std::max(0, settings.totalParticles)));
  setRandomSeed(nextDefaultSeed++);
  return true;
}

void ParticleSystem::setDefaultSeed(uint64_t seed) { nextDefaultSeed = seed; }

void ParticleSystem::setRandomSeed(uint64_t seed) {
  // splitmix64 spreads small consecutive seeds over the whole state.
  seed += 0x9e3779b97f4a7c15ull;
  seed = (seed ^ (seed >> 30)) * 0xbf58476d1ce4e5b9ull;
  seed = (seed ^ (seed >> 27)) * 0x94d049bb133111ebull;
  randomState_ = (seed ^ (seed >> 31)) | 1;  // xorshift needs a non-zero state
}

float ParticleSystem::random() {
  // xorshift64*: fast, good enough for looks, and the same on every platform.
  randomState_ ^= randomState_ >> 12;
  randomState_ ^= randomState_ << 25;
  randomState_ ^= randomState_ >> 27;
  uint64_t bits = (randomState_ * 0x2545f4914f6cdd1dull) >> 40;  // 24 bits
  // 24 bits fit a float exactly: 0 gives -1, 2^23 gives 0 and the largest value lands just below
  // 1.
  return float(bits) / float(1 << 23) - 1.0f;
}

// --- emission ---------------------------------------------------------------------------------------

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  // Particles are just marked here and stay counted until update() removes them. update() emits
  // before it removes, so a full system emits nothing in the next update.
  for (Particle& particle : particles_) particle.timeToLive = 0;
}

void ParticleSystem::stopSystem() {
  active_ = false;
  elapsed_ = settings_.duration;
  emitCounter_ = 0;
}

void ParticleSystem::setSettings(const ParticleSettings& settings) {
  settings_ = settings;
  setTotalParticles(settings.totalParticles);
}

// The limit is clamped to 0..kMaxParticles, so -5 becomes 0. Lowering it cuts particles off the
// end of the vector at once; emissionRate stays as it was.
void ParticleSystem::setTotalParticles(int total) {
  settings_.totalParticles = std::clamp(total, 0, ParticleSettings::kMaxParticles);
  if (int(particles_.size()) > settings_.totalParticles) particles_.resize(size_t(settings_.totalParticles));
  particles_.reserve(size_t(settings_.totalParticles));
}

// Gives the node's own origin at this moment, in the space the position type anchors to;
// sourcePosition is not included. draw() maps these spaces back to the world, so change both
// together.
Vec2 ParticleSystem::emissionOrigin() const {
  switch (settings_.positionType) {
    case ParticlePositionType::free:
      return getNodeToWorldTransform().apply({});
    case ParticlePositionType::relative:
      return getNodeToParentTransform().apply({});
    case ParticlePositionType::grouped:
      break;
  }
  return {};
}

void ParticleSystem::emitParticle() {
  const ParticleSettings& s = settings_;
  Particle p{};
  // The random part can push life below 0: life 1, variance 2 and a draw of -1 give -1, stored as
  // 0. update() removes such a particle in the same call.
  p.timeToLive = std::max(0.0f, s.life + s.lifeVariance * random());
  float life = std::max(p.timeToLive, 1e-6f);  // ramps of a particle that dies at once are never seen
  p.origin = emissionOrigin();
  p.position = s.sourcePosition +
               Vec2(s.sourcePositionVariance.x * random(), s.sourcePositionVariance.y * random());

  auto varied = [this](Color4F base, Color4F variance) {
    return clampColor({base.r + variance.r * random(), base.g + variance.g * random(),
                       base.b + variance.b * random(), base.a + variance.a * random()});
  };
  p.color = varied(s.startColor, s.startColorVariance);
  Color4F end = varied(s.endColor, s.endColorVariance);
  // Changes are per second over this particle's own life: red going from 1 to 0 in 2 s gives -0.5.
  p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                  (end.a - p.color.a) / life};

  p.size = std::max(0.0f, s.startSize + s.startSizeVariance * random());
  // Without an end size, deltaSize keeps the 0 from Particle p{} and no random number is drawn.
  if (s.endSize != ParticleSettings::kSameAsStart) {
    float endSize = std::max(0.0f, s.endSize + s.endSizeVariance * random());
    p.deltaSize = (endSize - p.size) / life;
  }
  p.rotation = s.startSpin + s.startSpinVariance * random();
  float endSpin = s.endSpin + s.endSpinVariance * random();
  p.deltaRotation = (endSpin - p.rotation) / life;

  float angle = radians(s.angle + s.angleVariance * random());
  if (s.mode == ParticleEmitterMode::gravity) {
    float speed = s.gravity.speed + s.gravity.speedVariance * random();
    p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAcceleration = s.gravity.radialAcceleration + s.gravity.radialAccelerationVariance * random();
    p.tangentialAcceleration =
        s.gravity.tangentialAcceleration + s.gravity.tangentialAccelerationVariance * random();
  } else {
    p.radius = s.radius.startRadius + s.radius.startRadiusVariance * random();
    if (s.radius.endRadius != ParticleSettings::kSameAsStart) {
      float endRadius = s.radius.endRadius + s.radius.endRadiusVariance * random();
      p.deltaRadius = (endRadius - p.radius) / life;
    }
    p.angle = angle;
    p.angularSpeed = radians(s.radius.rotatePerSecond + s.radius.rotatePerSecondVariance * random());
  }
  particles_.push_back(p);
}

// --- processing -------------------------------------------------------------------------------------

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

void ParticleSystem::advance(Particle& p, float dt) const {
  if (settings_.mode == ParticleEmitterMode::gravity) {
    // Position is relative to the emission origin, so radial points away from it; tangential is
    // radial turned 90 degrees counter-clockwise.
    Vec2 radial = p.position.normalized();
    Vec2 tangential(-radial.y, radial.x);
    Vec2 acceleration =
        settings_.gravity.gravity + radial * p.radialAcceleration + tangential * p.tangentialAcceleration;
    // Velocity changes first, then the new velocity moves the particle: from rest, gravity y =
    // -100 alone and dt = 0.1 give velocity -10 and a step of -1.
    p.direction += acceleration * dt;
    p.position += p.direction * dt;
  } else {
    // Position is rebuilt from angle and radius, replacing the one emitParticle() set. It uses the
    // current source position, so setSourcePosition() also moves living particles in this mode.
    p.angle += p.angularSpeed * dt;
    p.radius += p.deltaRadius * dt;
    // The designer's radius mode starts a particle on the far side of its angle.
    p.position = settings_.sourcePosition + Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
  }
  p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
             p.color.a + p.deltaColor.a * dt};
  p.size = std::max(0.0f, p.size + p.deltaSize * dt);
  p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
  if (active_) {
    if (settings_.emissionRate > 0) {
      float interval = 1.0f / settings_.emissionRate;
      // Time is saved up until it exceeds an interval: at 50 per second the interval is 0.02, so
      // dt = 0.05 emits 2 particles and carries 0.01 over. A full system adds no time, so waiting
      // for free places does not build up a burst.
      if (int(particles_.size()) < settings_.totalParticles) emitCounter_ += dt;
      while (int(particles_.size()) < settings_.totalParticles && emitCounter_ > interval) {
        emitParticle();
        emitCounter_ -= interval;
      }
    }
    elapsed_ += dt;
    if (settings_.duration != ParticleSettings::kDurationInfinity && settings_.duration < elapsed_) stopSystem();
  }

  for (size_t i = 0; i < particles_.size();) {
    Particle& particle = particles_[i];
    particle.timeToLive -= dt;
    if (particle.timeToLive > 0) {
      advance(particle, dt);
      ++i;
    } else {
      // The last particle fills the gap and i stays put, so the moved one is aged in this pass
      // too.
      particle = particles_.back();  // order among particles does not matter to the look
      particles_.pop_back();
    }
  }

  if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
    // Keep this the last step: removal with cleanup may release the node.
    unscheduleUpdate();
    removeFromParentAndCleanup(true);
  }
}

// --- drawing ----------------------------------------------------------------------------------------

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& world) {
  if (particles_.empty()) return;
  // Each particle's centre: its origin in the anchor space, mapped to the world; its offset from the
  // origin and its corners go through the node's current axes (the linear part of its world transform).
  AffineTransform anchorToWorld = AffineTransform::identity();
  // A free origin is already in world space and needs no mapping. Relative goes from parent to
  // node to world; a grouped origin is {0, 0}, which lands on the node's current place.
  if (settings_.positionType == ParticlePositionType::relative)
    anchorToWorld = getParentToNodeTransform().concat(world);
  else if (settings_.positionType == ParticlePositionType::grouped)
    anchorToWorld = world;

  // With a premultiplied texture, or none, colour is scaled by alpha: red 1 at alpha 0.5 and full
  // opacity is stored as 128, against 255 for a straight-alpha texture.
  bool premultiply = !texture_ || texture_->hasPremultipliedAlpha();
  float opacity = getDisplayedOpacity() / 255.0f;
  quads_.resize(particles_.size());
  for (size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    Vec2 centre = anchorToWorld.apply(p.origin) + world.applyToVector(p.position);
    float half = p.size * 0.5f;
    // Spin is clockwise in degrees.
    float angle = -radians(p.rotation);
    // Half-length axes of the quad. At rotation 90, right is (0, -half) and up is (half, 0) before
    // the world transform: a quarter turn clockwise.
    Vec2 right = world.applyToVector(Vec2(std::cos(angle), std::sin(angle)) * half);
    Vec2 up = world.applyToVector(Vec2(-std::sin(angle), std::cos(angle)) * half);
    float alpha = std::clamp(p.color.a, 0.0f, 1.0f) * opacity;
    float tint = premultiply ? alpha : 1.0f;
    Color4B color{toByte(p.color.r * tint), toByte(p.color.g * tint), toByte(p.color.b * tint), toByte(alpha)};
    Quad& q = quads_[i];
    q.bottomLeft = {centre - right - up, color, {0, 1}};
    q.bottomRight = {centre + right - up, color, {1, 1}};
    q.topLeft = {centre - right + up, color, {0, 0}};
    q.topRight = {centre + right + up, color, {1, 0}};
  }
  DrawState state;
  state.texture = texture_.get();
  state.blend = settings_.blend;
  renderer->drawQuads(quads_.data(), quads_.size(), state);
}

}  // namespace whisk
