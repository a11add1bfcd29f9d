/*
 * Reads and writes particle ranges and bursts as JSON, registers the component's fields and
 * methods, and drives a ParticleSimulation from the component's lifecycle. The fields reach the
 * simulation only as a copy, made when it is created, when Play finds it not emitting, or on
 * ApplySettings. Awake creates the simulation, as do Play and Emit if they come first; the other
 * methods do nothing without one. Step advances it and runs the stop action, at most once per
 * Play.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"

namespace engine {

// On a form it does not accept, it reports an error and leaves v as it was. The ends are passed on
// in the order given, with no check that min is below max.
void FieldCodec<ParticleRange>::Read(ParticleRange& v, const json& j, ReadContext& ctx) {
  if (j.is_number()) {
    v = ParticleRange(j.get<float>());
  } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    // The size must be exactly 2, so [1, 2, 3] is an error rather than being cut short.
    v = ParticleRange(j[0].get<float>(), j[1].get<float>());
  } else if (j.is_object() && j.contains("min") && j.contains("max") && j["min"].is_number() &&
             j["max"].is_number() && j.size() == 2) {
    v = ParticleRange(j["min"].get<float>(), j["max"].get<float>());
  } else {
    ctx.Error("expected a number, [min, max] or {\"min\", \"max\"}, got " + j.dump());
  }
}

json FieldCodec<ParticleRange>::Write(const ParticleRange& v, WriteContext&) {
  // Equal ends collapse to one number: 5 to 5 is written as 5, 1 to 3 as [1, 3]. Read accepts
  // both; the object form is never written.
  if (v.min == v.max) return v.min;
  return json::array({v.min, v.max});
}

// Keys are optional: {"time": 1} sets the time and keeps the count v already had. An unknown key
// is an error, but the remaining keys are still read.
void FieldCodec<ParticleBurst>::Read(ParticleBurst& v, const json& j, ReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("expected a burst {\"time\", \"count\"}, got " + j.dump());
    return;
  }
  for (auto& [key, value] : j.items()) {
    ctx.PushField(key);
    if (key == "time") FieldCodec<float>::Read(v.time, value, ctx);
    else if (key == "count") FieldCodec<int>::Read(v.count, value, ctx);
    else ctx.Error("unknown field of a burst (time, count)");
    ctx.PopField();
  }
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  RegisterEnum<ParticleShape>("ParticleShape", {{"Cone", ParticleShape::Cone}, {"Sphere", ParticleShape::Sphere}});
  RegisterEnum<ParticleSpace>("ParticleSystemSimulationSpace",
                              {{"Local", ParticleSpace::Local}, {"World", ParticleSpace::World}});
  RegisterEnum<ParticleSystemStopAction>("ParticleSystemStopAction", {{"None", ParticleSystemStopAction::None},
                                                                      {"Disable", ParticleSystemStopAction::Disable},
                                                                      {"Destroy", ParticleSystemStopAction::Destroy}});
  RegisterEnum<ParticleBlendMode>("ParticleBlendMode",
                                  {{"Alpha", ParticleBlendMode::Alpha}, {"Additive", ParticleBlendMode::Additive}});
  t.Base<Behaviour>();
  t.Field("duration", &ParticleSystem::duration);
  t.Field("looping", &ParticleSystem::looping);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("startColorMax", &ParticleSystem::startColorMax);
  t.Field("gravityModifier", &ParticleSystem::gravityModifier);
  t.Field("rateOverTime", &ParticleSystem::rateOverTime);
  t.Field("bursts", &ParticleSystem::bursts);
  t.Field("shape", &ParticleSystem::shape);
  t.Field("shapeAngle", &ParticleSystem::shapeAngle);
  t.Field("shapeRadius", &ParticleSystem::shapeRadius);
  t.Field("sizeOverLifetimeStart", &ParticleSystem::sizeOverLifetimeStart);
  t.Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd);
  t.Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart);
  t.Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("simulationSpace", &ParticleSystem::simulationSpace);
  t.Field("stopAction", &ParticleSystem::stopAction);
  t.Field("texture", &ParticleSystem::texture);
  t.Field("blendMode", &ParticleSystem::blendMode);
  t.Method("Play", &ParticleSystem::Play);
  t.Method("Stop", &ParticleSystem::Stop);
  t.Method("Clear", &ParticleSystem::Clear);
  t.Method("Emit", &ParticleSystem::Emit);
  t.Method("isPlaying", &ParticleSystem::isPlaying);
  t.Method("particleCount", &ParticleSystem::particleCount);
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

// A new simulation setting needs a line here as well as in Describe. stopAction is not copied
// because Step handles it.
ParticleEmitterSettings ParticleSystem::Settings() const {
  ParticleEmitterSettings s;
  s.duration = duration;
  s.loop = looping;
  s.startLifetime = startLifetime;
  s.startSpeed = startSpeed;
  s.startSize = startSize;
  s.startColor = startColor;
  s.startColorMax = startColorMax;
  s.gravityModifier = gravityModifier;
  s.emissionRate = rateOverTime;
  s.bursts = bursts;
  s.shape = shape;
  s.shapeAngle = shapeAngle;
  s.shapeRadius = shapeRadius;
  s.sizeOverLifetimeStart = sizeOverLifetimeStart;
  s.sizeOverLifetimeEnd = sizeOverLifetimeEnd;
  s.colorOverLifetimeStart = colorOverLifetimeStart;
  s.colorOverLifetimeEnd = colorOverLifetimeEnd;
  s.maxParticles = maxParticles;
  s.simulationSpace = simulationSpace;
  s.additive = blendMode == ParticleBlendMode::Additive;
  return s;
}

void ParticleSystem::ApplySettings() {
  if (sim_) sim_->SetSettings(Settings());
}

// Each call replaces the simulation, live particles included. Without a runtime the seed is always
// 1.
void ParticleSystem::Awake() {
  // Seeded from the run's generator, so a seeded run repeats its particles too.
  Runtime* rt = Runtime::CurrentOrNull();
  sim_ = std::make_unique<ParticleSimulation>(Settings(), rt ? rt->GetRandom().Next() : 1u);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (!sim_) return;
  sim_->Stop();
  sim_->Clear();
  playing_ = false;
  // Disarmed so that being disabled does not count as running out; otherwise a Step after
  // re-enabling could still run the stop action.
  armed_ = false;
}

void ParticleSystem::Play() {
  if (!sim_) Awake();
  // While still emitting, Play keeps the current cycle and its settings.
  if (!sim_->IsEmitting()) sim_->SetSettings(Settings());
  sim_->Play();
  playing_ = true;
  armed_ = true;
}

// armed_ stays set, so Step can run the stop action once the last particle dies.
void ParticleSystem::Stop() {
  if (!sim_) return;
  sim_->Stop();
  playing_ = false;
}

void ParticleSystem::Clear() {
  if (sim_) sim_->Clear();
}

// Does not arm the stop action, so a system used only through Emit never triggers it.
void ParticleSystem::Emit(int count) {
  if (!sim_) Awake();
  if (count > 0) sim_->Emit(count, transform().localToWorldMatrix());
}

void ParticleSystem::Step(float dt) {
  if (!sim_) return;
  sim_->Advance(dt, transform().localToWorldMatrix());
  // A one-shot with duration 1 and lifetime 2 stays playing until about 3 seconds, when its last
  // particle dies; Stop clears the flag at once.
  if (playing_ && !sim_->IsAlive()) playing_ = false;
  if (!armed_ || sim_->IsAlive()) return;
  // Cleared before acting, so the action cannot repeat on later steps. The switch comes last, so
  // no member is touched after the object is disabled or destroyed.
  armed_ = false;
  switch (stopAction) {
    case ParticleSystemStopAction::None: break;
    case ParticleSystemStopAction::Disable: gameObject().SetActive(false); break;
    case ParticleSystemStopAction::Destroy: engine::Destroy(&gameObject()); break;
  }
}

std::span<const Billboard> ParticleSystem::Billboards() {
  if (!sim_ || sim_->ParticleCount() == 0) return {};
  // Uses the transform as it is now, which may have moved since Step.
  return sim_->Billboards(transform().localToWorldMatrix());
}

}  // namespace engine
