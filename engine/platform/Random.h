#pragma once
// Random numbers for game code: one small, fast, seedable generator (PCG32), so a run
// started with the same seed (`--seed`) draws the same sequence. Each runtime owns one
// and installs it with SetCurrent; without one, a process-wide generator seeded from
// the system entropy source serves.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
 public:
  /// A generator seeded with `seed`.
  explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

  /// Restarts the sequence: the same seed always gives the same draws.
  void Seed(uint64_t seed);

  /// A float in [0, 1], both ends included.
  float Value();
  /// An int in [min, max): max is excluded; returns min when max <= min.
  int Range(int min, int max);
  /// A float in [min, max]: both ends included (the bounds may come in either order).
  float Range(float min, float max);
  /// A point inside or on the circle of radius 1, uniform over its area.
  glm::vec2 InsideUnitCircle();
  /// A point inside or on the sphere of radius 1, uniform over its volume.
  glm::vec3 InsideUnitSphere();
  /// A point on the sphere of radius 1 (length 1), uniform over its surface.
  glm::vec3 OnUnitSphere();

  /// The next raw 32 bits.
  uint32_t Next();

  // The current runtime's generator, else a process-wide one.
  static Random& Current();
  /// The runtime installs its generator here for its lifetime; nullptr restores the
  /// process-wide one.
  static void SetCurrent(Random* random);

 private:
  uint64_t state_ = 0;
};

/// Smooth 2D gradient noise in [0, 1] (0.5 at whole-number points), continuous in x and
/// y and repeating every 256 units.
float PerlinNoise(float x, float y);

}  // namespace engine
