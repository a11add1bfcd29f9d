/*
 * Drives the particle simulation directly with chosen time steps, without a scene or a renderer. A
 * test fills in emitter settings, calls Play, advances with the emitter's world matrix, and then
 * reads the particle count or the billboards. Most expected values follow from simple arithmetic
 * on rate, lifetime, speed and elapsed time. The settings helper turns off continuous emission and
 * movement, and each test switches back on only what it is about.
 */
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ParticleSimulation.h"

namespace engine {
namespace {

// The identity matrix: an emitter at the world's origin, not turned or scaled.
const glm::mat4 kOrigin(1);

// Long-lived, unmoving particles from bursts only, so counts show emission alone.
ParticleEmitterSettings Bursts(std::vector<ParticleBurst> bursts, bool loop, float duration = 1) {
  ParticleEmitterSettings s;
  s.duration = duration;
  s.loop = loop;
  s.emissionRate = 0;
  s.bursts = std::move(bursts);
  // Far longer than any of these runs, so no particle expires unless a test sets a shorter life.
  s.startLifetime = 100;
  s.startSpeed = 0;
  return s;
}

void Simulate(ParticleSimulation& sim, float seconds, float dt, const glm::mat4& world = kOrigin) {
  // Stopping half a step early keeps rounding errors in t from adding or dropping a step: 2.5 s in
  // steps of 0.1 is 25 calls even if the sum ends slightly below 2.5. A step as long as the whole
  // time gives one call.
  for (float t = 0; t < seconds - dt * 0.5f; t += dt) sim.Advance(dt, world);
}

TEST(ParticleSimulationTest, BurstsFireOnceEachAtTheirTime) {
  ParticleSimulation sim(Bursts({{0, 10}, {0.5f, 5}}, false));
  sim.Play();
  // The clock reaches 0.25, then 0.75, then 1.75: the first step fires the burst at 0, the second
  // passes the one at 0.5, and the third runs beyond the 1 s cycle.
  sim.Advance(0.25f, kOrigin);
  EXPECT_EQ(sim.ParticleCount(), 10u);
  sim.Advance(0.5f, kOrigin);
  EXPECT_EQ(sim.ParticleCount(), 15u);
  sim.Advance(1.0f, kOrigin);
  EXPECT_EQ(sim.ParticleCount(), 15u);
  EXPECT_FALSE(sim.IsEmitting());  // one cycle, no loop
  EXPECT_TRUE(sim.IsAlive());      // particles still live
}

TEST(ParticleSimulationTest, LoopingRepeatsBurstsEachCycleWhateverTheStepSize) {
  // The step of 2.5 s crosses two cycle ends in one call, so a single Advance has to fire the
  // bursts of all three cycles: 3 * 3 = 9.
  for (float dt : {0.1f, 0.01f, 2.5f}) {
    SCOPED_TRACE(dt);
    ParticleSimulation sim(Bursts({{0, 3}}, true));
    sim.Play();
    Simulate(sim, 2.5f, dt);
    EXPECT_EQ(sim.ParticleCount(), 9u);  // cycles starting at 0, 1 and 2
    EXPECT_TRUE(sim.IsEmitting());
  }
}

TEST(ParticleSimulationTest, RateEmitsEvenlyAndMaxParticlesCaps) {
  ParticleEmitterSettings s = Bursts({}, false, 1);
  s.emissionRate = 10;
  ParticleSimulation sim(s);
  sim.Play();
  // Eight steps at 10 a second make 1.25 particles a step. The fraction has to carry over between
  // steps; dropping it would give 8 instead of 10.
  Simulate(sim, 1.0f, 0.125f);
  EXPECT_EQ(sim.ParticleCount(), 10u);

  // The rate alone would give 1000 in the second, and none of them expire in that time, so only
  // the cap explains the 50.
  s.emissionRate = 1000;
  s.maxParticles = 50;
  ParticleSimulation capped(s);
  capped.Play();
  Simulate(capped, 1.0f, 0.125f);
  EXPECT_EQ(capped.ParticleCount(), 50u);
}

TEST(ParticleSimulationTest, ParticlesExpireAfterTheirLifetime) {
  ParticleEmitterSettings s = Bursts({{0, 5}}, false);
  s.startLifetime = 1;
  ParticleSimulation sim(s);
  sim.Play();
  sim.Advance(0.5f, kOrigin);
  EXPECT_EQ(sim.ParticleCount(), 5u);
  // The age is now 0.95, just short of the 1 s lifetime; the next step takes it to 1.05.
  sim.Advance(0.45f, kOrigin);
  EXPECT_EQ(sim.ParticleCount(), 5u);
  sim.Advance(0.1f, kOrigin);
  EXPECT_EQ(sim.ParticleCount(), 0u);
  EXPECT_FALSE(sim.IsAlive());
}

TEST(ParticleSimulationTest, StopLetsLiveParticlesFinishAndClearRemovesThem) {
  ParticleEmitterSettings s;
  s.emissionRate = 20;
  s.startLifetime = 1;
  ParticleSimulation sim(s);
  sim.Play();
  // Two seconds is twice the lifetime, so old particles are already expiring while new ones come:
  // about 20 a second times 1 s alive at once.
  Simulate(sim, 2, 0.05f);
  size_t live = sim.ParticleCount();
  ASSERT_GT(live, 10u);
  sim.Stop();
  EXPECT_FALSE(sim.IsEmitting());
  EXPECT_TRUE(sim.IsAlive());
  sim.Advance(0.5f, kOrigin);
  EXPECT_GT(sim.ParticleCount(), 0u);
  EXPECT_LT(sim.ParticleCount(), live);  // none new, the oldest gone
  // With the half second before, 1.01 s have passed since Stop, so even a particle emitted at the
  // last moment is over its 1 s life.
  sim.Advance(0.51f, kOrigin);
  EXPECT_EQ(sim.ParticleCount(), 0u);
  EXPECT_FALSE(sim.IsAlive());

  sim.Play();
  Simulate(sim, 0.5f, 0.05f);
  ASSERT_GT(sim.ParticleCount(), 0u);
  sim.Clear();
  EXPECT_EQ(sim.ParticleCount(), 0u);
  // Clear removes the particles but leaves the emitter playing, unlike Stop.
  EXPECT_TRUE(sim.IsEmitting());
}

TEST(ParticleSimulationTest, GravityAndSimulationSpace) {
  ParticleEmitterSettings s = Bursts({{0, 1}}, false);
  s.gravityModifier = 1;
  ParticleSimulation falling(s);
  falling.Play();
  Simulate(falling, 1, 0.01f);
  // A fall from rest for 1 s covers g / 2, about 4.9 units. The tolerance allows for the error of
  // stepping in hundredths of a second.
  EXPECT_NEAR(falling.Billboards(kOrigin)[0].position.y, -9.81f / 2, 0.1f);

  // After emission the emitter moves 5 units: world particles stay, local ones follow.
  s.gravityModifier = 0;
  const glm::mat4 moved = glm::translate(glm::mat4(1), glm::vec3(5, 0, 0));
  for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
    s.simulationSpace = space;
    // With no radius the particle starts exactly at the emitter, so its x shows only whether it
    // followed the move.
    s.shapeRadius = 0;
    ParticleSimulation sim(s);
    sim.Play();
    sim.Advance(0.1f, kOrigin);
    sim.Advance(0.1f, moved);
    float x = sim.Billboards(moved)[0].position.x;
    EXPECT_NEAR(x, space == ParticleSpace::World ? 0 : 5, 1e-5f);
  }
}

TEST(ParticleSimulationTest, ConeEmitsAlongTheEmittersForwardAxis) {
  ParticleEmitterSettings s = Bursts({{0, 20}}, false);
  s.shape = ParticleShape::Cone;
  s.shapeAngle = 0;
  s.shapeRadius = 0;
  s.startSpeed = 2;
  // Turned so the emitter's +Z points down the world's -Y.
  const glm::mat4 down = glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(1, 0, 0));
  ParticleSimulation sim(s);
  sim.Play();
  // The particle is emitted at time 0 and then moves for the whole step: 2 units a second for 0.5
  // s is 1 unit down.
  sim.Advance(0.5f, down);
  for (const Billboard& b : sim.Billboards(down)) {
    EXPECT_NEAR(b.position.y, -1, 1e-4f);
    EXPECT_NEAR(b.position.x, 0, 1e-4f);
    EXPECT_NEAR(b.position.z, 0, 1e-4f);
  }
}

TEST(ParticleSimulationTest, SizeAndColourFollowTheLifetimeAndSeedsRepeat) {
  ParticleEmitterSettings s = Bursts({{0, 8}}, false);
  s.startLifetime = 2;
  s.startSize = 2;
  s.startSpeed = ParticleRange(1, 3);
  s.shape = ParticleShape::Sphere;
  s.sizeOverLifetimeStart = 1;
  s.sizeOverLifetimeEnd = 0;
  s.colorOverLifetimeEnd = {1, 1, 1, 0};
  // Two simulations share a seed and must match particle for particle; the third has another one.
  // The random speed and sphere shape give the seed something to vary.
  ParticleSimulation a(s, 42), b(s, 42), c(s, 7);
  for (ParticleSimulation* sim : {&a, &b, &c}) {
    sim->Play();
    // One second is half of the 2 s lifetime, so the size is 2 * 0.5 = 1 and the alpha is halfway
    // from 1 to 0.
    sim->Advance(1, kOrigin);
  }
  auto first = a.Billboards(kOrigin);
  // Kept for the last check, which expects a later call to fill the same memory. The comparisons
  // through first therefore all come before the simulation advances again.
  const Billboard* storage = first.data();
  for (const Billboard& p : first) {
    EXPECT_NEAR(p.size, 1, 1e-5f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
  }
  auto same = b.Billboards(kOrigin), other = c.Billboards(kOrigin);
  ASSERT_EQ(same.size(), first.size());
  bool differs = false;
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, same[i].position);
    differs = differs || first[i].position != other[i].position;
  }
  EXPECT_TRUE(differs) << "another seed gives other particles";
  // Steady state reuses its storage.
  a.Advance(0.1f, kOrigin);
  EXPECT_EQ(a.Billboards(kOrigin).data(), storage);
}

}  // namespace
}  // namespace engine
