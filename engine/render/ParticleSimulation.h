#pragma once
// The CPU side of a particle emitter: emission (rate and bursts), motion under gravity,
// ageing, and the billboards to draw. Deterministic: the same seed, settings and
// sequence of Advance calls give the same particles. Storage is sized for
// maxParticles up front, so advancing never allocates.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Billboard.h"
#include "engine/render/ParticleEmitterSettings.h"

namespace engine {

class ParticleSimulation {
 public:
  explicit ParticleSimulation(ParticleEmitterSettings settings = {}, uint32_t seed = 1);

  /// Replaces the settings; live particles keep going (they are cut to maxParticles).
  void SetSettings(ParticleEmitterSettings settings);
  const ParticleEmitterSettings& Settings() const { return settings_; }

  /// Starts emitting from the beginning of a cycle; does nothing while already emitting.
  void Play();
  /// Stops emitting; live particles finish their lives.
  void Stop();
  /// Removes every live particle (emission state unchanged).
  void Clear();
  /// Emits `count` particles now, whether playing or not.
  void Emit(int count, const glm::mat4& emitterWorld);

  /// Moves time on by dt seconds with the emitter at `emitterWorld`.
  void Advance(float dt, const glm::mat4& emitterWorld);

  bool IsEmitting() const { return emitting_; }
  /// Emitting, or some particle is still alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  size_t ParticleCount() const { return particles_.size(); }
  /// Seconds into the current cycle.
  float Time() const { return time_; }

  /// The live particles as billboards in world space; valid until the next call that
  /// changes the simulation.
  std::span<const Billboard> Billboards(const glm::mat4& emitterWorld);

 private:
  struct Particle {
    glm::vec3 position;  // world or emitter space, per simulationSpace
    glm::vec3 velocity;
    float age;
    float lifetime;
    float size;
    Color color;
  };

  float Random01();
  float Pick(const ParticleRange& range);
  void Spawn(const glm::mat4& emitterWorld, float age);
  void Integrate(Particle& p, float dt) const;
  void UpdateLocalGravity(const glm::mat4& emitterWorld);

  ParticleEmitterSettings settings_;
  uint32_t state_;
  std::vector<Particle> particles_;
  std::vector<Billboard> billboards_;
  bool emitting_ = false;
  float time_ = 0;
  float emitDebt_ = 0;  // fractional particles owed by the emission rate
  glm::vec3 localGravity_{0};  // gravity in the space particles move in, this step
};

}  // namespace engine
