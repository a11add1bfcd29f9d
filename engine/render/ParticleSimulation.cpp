/*
 * Simulates particles on the CPU and turns them into billboards. Advance first ages, removes and
 * moves the living particles, then emits new ones for the same step, so a newborn is not aged
 * twice. Emit and Advance both refresh localGravity_ before Spawn, which uses it through
 * Integrate. SetSettings clamps the duration and the particle limit that the other methods rely
 * on. All randomness comes from one seeded state, so the same seed, settings and calls repeat the
 * same particles.
 */
#include "engine/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
// With a duration of zero, the steps in Advance would have no length and the cycle loop would make
// no progress.
constexpr float kMinDuration = 1e-3f;
// Bounds the work of one huge time step on a very short looping cycle.
constexpr int kMaxCyclesPerAdvance = 10000;

}  // namespace

// A seed of zero is replaced because xorshift can never leave the state zero.
ParticleSimulation::ParticleSimulation(ParticleEmitterSettings settings, uint32_t seed)
    : state_(seed != 0 ? seed : 0x9E3779B9u) {
  SetSettings(std::move(settings));
}

void ParticleSimulation::SetSettings(ParticleEmitterSettings settings) {
  settings_ = std::move(settings);
  settings_.duration = std::max(settings_.duration, kMinDuration);
  settings_.maxParticles = std::max(settings_.maxParticles, 0);
  auto max = static_cast<size_t>(settings_.maxParticles);
  // A lower limit takes effect at once by dropping particles from the end of the list. That end is
  // not strictly the newest, since Advance moves entries when it removes one.
  if (particles_.size() > max) particles_.resize(max);
  particles_.reserve(max);
  billboards_.reserve(max);
}

void ParticleSimulation::Play() {
  // Calling this while emitting changes nothing; after a stop it restarts the cycle from time 0
  // and leaves living particles alone.
  if (emitting_) return;
  emitting_ = true;
  time_ = 0;
  emitDebt_ = 0;
}

// Living particles go on until their lifetime ends; Clear is what removes them.
void ParticleSimulation::Stop() { emitting_ = false; }

void ParticleSimulation::Clear() { particles_.clear(); }

float ParticleSimulation::Random01() {
  // xorshift32: tiny, fast, and the same on every platform.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and cannot
  // round up to 1.
  return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

// Draws a number even when min equals max, so turning a constant into a range does not shift the
// later random values.
float ParticleSimulation::Pick(const ParticleRange& range) {
  return range.min + (range.max - range.min) * Random01();
}

void ParticleSimulation::Integrate(Particle& p, float dt) const {
  // Velocity is updated before position, so the position step already uses the new velocity.
  p.velocity += localGravity_ * dt;
  p.position += p.velocity * dt;
}

void ParticleSimulation::Spawn(const glm::mat4& emitterWorld, float age) {
  // At the limit a spawn is dropped, not postponed, and uses up no random numbers.
  if (particles_.size() >= static_cast<size_t>(settings_.maxParticles)) return;
  constexpr float kPi = std::numbers::pi_v<float>;
  glm::vec3 position(0), direction(0, 0, 1);
  float radius = std::max(settings_.shapeRadius, 0.0f);
  if (settings_.shape == ParticleShape::Cone) {
    float angle = glm::radians(std::clamp(settings_.shapeAngle, 0.0f, 90.0f));
    float around = Random01() * 2 * kPi;
    float tilt;
    if (radius > 0) {
      // Uniform over the disc; particles further out lean further, up to the full angle.
      float rho = radius * std::sqrt(Random01());
      position = {rho * std::cos(around), rho * std::sin(around), 0};
      // The square root makes a draw of 0.25 land at half the radius, the circle that holds a
      // quarter of the area. With an angle of 25 degrees that particle leans 12.5.
      tilt = angle * rho / radius;
    } else {
      // With no disc to start from, the cosine of the tilt is picked evenly, which spreads
      // directions evenly over the cone's cap instead of crowding them at its axis.
      tilt = std::acos(1 - Random01() * (1 - std::cos(angle)));
    }
    direction = {std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around), std::cos(tilt)};
  } else {
    // An even z together with an even angle around gives directions spread evenly over the sphere.
    // The cube root does the same for the volume: a draw of 0.125 lands at half the radius, which
    // encloses an eighth of the ball.
    float z = Random01() * 2 - 1;
    float around = Random01() * 2 * kPi;
    float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    direction = {ring * std::cos(around), ring * std::sin(around), z};
    position = direction * (radius * std::cbrt(Random01()));
  }

  Particle p;
  p.age = 0;
  // The lower bound keeps age / lifetime in Billboards from dividing by zero.
  p.lifetime = std::max(Pick(settings_.startLifetime), 1e-4f);
  float speed = Pick(settings_.startSpeed);
  p.size = Pick(settings_.startSize);
  p.color = settings_.startColor;
  // One draw serves all channels, so the colour lies on the straight line between the two.
  if (settings_.startColorMax) p.color += (*settings_.startColorMax - settings_.startColor) * Random01();
  if (settings_.simulationSpace == ParticleSpace::World) {
    p.position = glm::vec3(emitterWorld * glm::vec4(position, 1));
    glm::vec3 turned = glm::mat3(emitterWorld) * direction;
    // Normalising removes the emitter's scale from the speed. A matrix that flattens the direction
    // to zero leaves it unturned.
    float len = glm::length(turned);
    p.velocity = (len > 0 ? turned / len : direction) * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  if (age >= p.lifetime) return;  // born and gone within this step
  p.age = age;
  Integrate(p, age);
  particles_.push_back(p);
}

void ParticleSimulation::Emit(int count, const glm::mat4& emitterWorld) {
  UpdateLocalGravity(emitterWorld);
  for (int i = 0; i < count; ++i) Spawn(emitterWorld, 0);
}

void ParticleSimulation::UpdateLocalGravity(const glm::mat4& emitterWorld) {
  localGravity_ = glm::vec3(0, -kGravity * settings_.gravityModifier, 0);
  // Local particles move in emitter space and are multiplied by emitterWorld when drawn, so
  // gravity goes through the inverse here to come out pointing down. A matrix with almost no
  // determinant has no usable inverse, and gravity then stays as it is.
  if (settings_.simulationSpace == ParticleSpace::Local) {
    glm::mat3 m(emitterWorld);
    // Gravity pulls down in the world, whichever way the emitter is turned.
    if (std::abs(glm::determinant(m)) > 1e-12f) localGravity_ = glm::inverse(m) * localGravity_;
  }
}

void ParticleSimulation::Advance(float dt, const glm::mat4& emitterWorld) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0)) return;
  UpdateLocalGravity(emitterWorld);

  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and `i` stays put, so the one moved in is handled next.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    Integrate(p, dt);
    ++i;
  }

  // Emission, cycle by cycle; each new particle is aged by the part of dt after its birth.
  float done = 0;
  for (int cycle = 0; emitting_ && done < dt && cycle < kMaxCyclesPerAdvance; ++cycle) {
    // Each pass ends at the end of dt or of the cycle, whichever comes first. With duration 5,
    // time_ 4.8 and dt 0.5, the steps are 0.2 and then 0.3 in the next cycle.
    float step = std::min(dt - done, settings_.duration - time_);
    float from = time_, to = time_ + step;
    for (const ParticleBurst& burst : settings_.bursts) {
      // The half-open range keeps a burst on the boundary between two steps from firing twice. In
      // the second step above, a burst at 0.1 gets age 0.5 - 0.2 - 0.1 = 0.2.
      if (burst.time >= from && burst.time < to) {
        float age = dt - done - (burst.time - from);
        for (int k = 0; k < burst.count; ++k) Spawn(emitterWorld, age);
      }
    }
    emitDebt_ += std::max(settings_.emissionRate, 0.0f) * step;
    // The fraction is carried over so that low rates still add up: 10 a second with steps of 0.25
    // gives 2, then 3.
    auto n = static_cast<int>(std::floor(emitDebt_));
    emitDebt_ -= static_cast<float>(n);
    for (int k = 0; k < n; ++k) {
      // Births are spread over the middles of equal parts of the step, so they do not leave in
      // clumps: two in 0.25 seconds are born at 0.0625 and 0.1875.
      float born = step * (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
      Spawn(emitterWorld, dt - done - born);
    }
    done += step;
    time_ = to;
    if (time_ >= settings_.duration) {
      if (settings_.loop) {
        time_ = 0;
      } else {
        time_ = settings_.duration;
        emitting_ = false;
      }
    }
  }
}

// The span points into billboards_, so it holds only until the next call or a SetSettings that
// makes the buffer grow.
std::span<const Billboard> ParticleSimulation::Billboards(const glm::mat4& emitterWorld) {
  billboards_.clear();
  bool local = settings_.simulationSpace == ParticleSpace::Local;
  for (const Particle& p : particles_) {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float sizeScale = settings_.sizeCurve
                          ? settings_.sizeCurve(t)
                          : settings_.sizeOverLifetimeStart +
                                (settings_.sizeOverLifetimeEnd - settings_.sizeOverLifetimeStart) * t;
    Billboard b;
    b.position = local ? glm::vec3(emitterWorld * glm::vec4(p.position, 1)) : p.position;
    b.size = p.size * sizeScale;
    b.color = p.color * (settings_.colorOverLifetimeStart +
                         (settings_.colorOverLifetimeEnd - settings_.colorOverLifetimeStart) * t);
    b.texture = settings_.texture;
    b.additive = settings_.additive;
    billboards_.push_back(b);
  }
  return billboards_;
}

}  // namespace engine
