#include "engine/platform/Random.h"

#include <stb_perlin.h>  // the implementation is compiled into libstb

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// PCG32 (XSH-RR) with one fixed stream: 64 bits of state, one multiply per draw.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

Random* g_currentRandom = nullptr;

}  // namespace

void Random::Seed(uint64_t seed) {
  // The reference seeding: step, add the seed, step; nearby seeds part ways at once.
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

uint32_t Random::Next() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value() {
  // 24 bits is every float step in [0, 1) near 1; dividing by 2^24 - 1 lets 1 come up.
  return static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The span can reach 2^32 - 1 (INT_MIN to INT_MAX); computed in 64 bits.
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  // Lemire's multiply-and-reject: unbiased, and rarely needs a second draw.
  uint64_t m = static_cast<uint64_t>(Next()) * span;
  auto low = static_cast<uint32_t>(m);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(Next()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

float Random::Range(float min, float max) {
  const float t = Value();
  const float v = min + (max - min) * t;
  // Rounding can step one ulp past a bound; the contract is the closed interval.
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

glm::vec2 Random::InsideUnitCircle() {
  // Rejection from the square: uniform, and three draws in four are kept.
  for (;;) {
    const glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    const glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  // Uniform height and angle give a uniform surface (Archimedes' hat-box theorem).
  const float z = Range(-1.f, 1.f);
  const float angle = Value() * 6.28318530718f;
  const float r = std::sqrt(std::max(0.f, 1.f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

Random& Random::Current() {
  if (g_currentRandom) return *g_currentRandom;
  static Random process(std::random_device{}() | (static_cast<uint64_t>(std::random_device{}()) << 32));
  return process;
}

void Random::SetCurrent(Random* random) { g_currentRandom = random; }

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  // The noise repeats every 256 units, so folding the input keeps the value and keeps
  // huge coordinates inside the range the library converts to int.
  x = std::fmod(x, 256.f);
  y = std::fmod(y, 256.f);
  const float n = stb_perlin_noise3(x, y, 0.f, 0, 0, 0);
  return std::clamp(0.5f * (n + 1.f), 0.f, 1.f);
}

}  // namespace engine
