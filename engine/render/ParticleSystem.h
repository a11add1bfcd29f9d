#pragma once
// A particle emitter on an object: the settings are its fields, the simulation is a
// ParticleSimulation advanced by the render module each frame with the scaled frame
// time (after routines, before late updates), and the live particles are drawn as
// billboards by every camera.
//
// Playing: with playOnAwake it plays whenever its object is enabled; Play, Stop (no new
// particles; the live ones finish) and Clear work at any time. Changes to the fields
// take effect at the next Play or ApplySettings. Deactivating the object stops it and
// clears its particles.
// stopAction: once a played system has stopped emitting (a one-shot's duration is over,
// or Stop) and its last particle is gone, Disable deactivates its object and Destroy
// destroys it.
//
// Data: ranges are a number, [min, max] or {"min", "max"}; bursts are
// [{"time": 0, "count": 30}, ...].
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Codec.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2 };
enum class ParticleBlendMode { Alpha = 0, Additive = 1 };

template <>
struct FieldCodec<ParticleRange> {
  static std::string Name() { return "ParticleRange"; }
  static void Read(ParticleRange& v, const json& j, ReadContext& ctx);
  static json Write(const ParticleRange& v, WriteContext&);
  static void Copy(ParticleRange& d, const ParticleRange& s, CloneContext&) { d = s; }
};

/// An optional colour: null or absent is none.
template <>
struct FieldCodec<std::optional<Color>> {
  static std::string Name() { return "Color?"; }
  static void Read(std::optional<Color>& v, const json& j, ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    Color c{1, 1, 1, 1};
    FieldCodec<Color>::Read(c, j, ctx);
    v = c;
  }
  static json Write(const std::optional<Color>& v, WriteContext& ctx) {
    return v ? FieldCodec<Color>::Write(*v, ctx) : json(nullptr);
  }
  static void Copy(std::optional<Color>& d, const std::optional<Color>& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<ParticleBurst> {
  static std::string Name() { return "ParticleBurst"; }
  static void Read(ParticleBurst& v, const json& j, ReadContext& ctx);
  static json Write(const ParticleBurst& v, WriteContext&) { return {{"time", v.time}, {"count", v.count}}; }
  static void Copy(ParticleBurst& d, const ParticleBurst& s, CloneContext&) { d = s; }
};

class ParticleSystem final : public Behaviour {
 public:
  static void Describe(TypeBuilder<ParticleSystem>& t);
  ParticleSystem();
  ~ParticleSystem() override;

  float duration = 5;                          // = 5 seconds per cycle
  bool looping = true;                         // = true
  bool playOnAwake = true;                     // = true
  ParticleRange startLifetime{5};              // = 5 seconds
  ParticleRange startSpeed{5};                 // = 5 units per second
  ParticleRange startSize{1};                  // = 1 unit
  Color startColor{1, 1, 1, 1};                // = white
  /// When set, each particle starts at a colour between startColor and this.
  std::optional<Color> startColorMax;          // = none
  float gravityModifier = 0;                   // = 0, times 9.81 downwards
  float rateOverTime = 10;                     // = 10 per second
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;   // = Cone along the object's +Z
  float shapeAngle = 25;                       // = 25 degrees
  float shapeRadius = 1;                       // = 1
  float sizeOverLifetimeStart = 1;             // size multiplier at birth
  float sizeOverLifetimeEnd = 1;               // and at death
  Color colorOverLifetimeStart{1, 1, 1, 1};    // colour multiplier at birth
  Color colorOverLifetimeEnd{1, 1, 1, 1};      // and at death
  int maxParticles = 1000;                     // = 1000
  ParticleSpace simulationSpace = ParticleSpace::World;
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  Ref<Sprite> texture;                         // = none: plain squares
  ParticleBlendMode blendMode = ParticleBlendMode::Alpha;  // = Alpha; Additive glows

  void Play();
  void Stop();
  void Clear();
  /// Emits `count` particles now, playing or not.
  void Emit(int count);
  /// Played and not yet stopped or run out.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return sim_ && sim_->IsEmitting(); }
  /// Emitting or with live particles.
  bool IsAlive() const { return sim_ && sim_->IsAlive(); }
  int particleCount() const { return sim_ ? static_cast<int>(sim_->ParticleCount()) : 0; }
  /// Hands the fields to the simulation; live particles keep going.
  void ApplySettings();

  /// One step of the simulation; the render module calls it each frame.
  void Step(float dt);
  /// The live particles in world space, valid until the next step.
  std::span<const Billboard> Billboards();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  ParticleEmitterSettings Settings() const;
  std::unique_ptr<ParticleSimulation> sim_;
  bool playing_ = false;
  bool armed_ = false;  // played since the stop action last ran
};

}  // namespace engine
