#pragma once
// How a particle emitter behaves; the particle system component's serialised fields.
// Defaults are those of a freshly added emitter.
#include <functional>
#include <optional>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/RenderHandles.h"

namespace engine {

/// A value picked uniformly between min and max for each particle.
struct ParticleRange {
  float min = 0;
  float max = 0;
  ParticleRange() = default;
  ParticleRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads as one
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
};

enum class ParticleShape {
  Cone,    // from a disc of `shapeRadius` about the emitter's +Z, spreading by `shapeAngle`
  Sphere,  // from inside a ball of `shapeRadius`, flying outwards
};

enum class ParticleSpace {
  World,  // particles stay where they were emitted when the emitter moves
  Local,  // particles move with the emitter
};

struct ParticleEmitterSettings {
  float duration = 5;        // seconds in one cycle
  bool loop = true;          // start another cycle when one ends
  ParticleRange startLifetime{5};
  ParticleRange startSpeed{5};
  ParticleRange startSize{1};
  Color startColor{1, 1, 1, 1};
  std::optional<Color> startColorMax;  // when set: a colour between startColor and this
  float gravityModifier = 0;           // multiplies (0, -9.81, 0)
  float emissionRate = 10;             // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;               // degrees, cone only
  float shapeRadius = 1;
  /// Size multiplier over a particle's life (0..1): a straight line from start to end,
  /// or `sizeCurve` when one is given.
  float sizeOverLifetimeStart = 1;
  float sizeOverLifetimeEnd = 1;
  std::function<float(float)> sizeCurve;
  /// Colour multiplier over a particle's life, blended from start to end.
  Color colorOverLifetimeStart{1, 1, 1, 1};
  Color colorOverLifetimeEnd{1, 1, 1, 1};
  int maxParticles = 1000;
  ParticleSpace simulationSpace = ParticleSpace::World;
  TextureHandle texture;  // given to every billboard; none = plain squares
  bool additive = false;  // given to every billboard
};

}  // namespace engine
