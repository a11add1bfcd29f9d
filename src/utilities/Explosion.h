#pragma once
// How a multi-piece object is blown apart (see ExplosionHelper).
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Casual::SDK {

struct Explosion {
  float ForceExpl = 10.f;
  engine::ForceMode ForceMode = engine::ForceMode::Force;
  float Radius = 10.f;
  float UpwardModifier = 2.f;
  bool OverrideMassForRB = false;
  // = 1 kg: a body refuses a mass of 0, so the override needs a positive one.
  float MassForRB = 1.f;

  static void Describe(engine::TypeBuilder<Explosion>& t) {
    t.Field("ForceExpl", &Explosion::ForceExpl);
    t.Field("ForceMode", &Explosion::ForceMode);
    t.Field("Radius", &Explosion::Radius);
    t.Field("UpwardModifier", &Explosion::UpwardModifier);
    t.Field("OverrideMassForRB", &Explosion::OverrideMassForRB);
    t.Field("MassForRB", &Explosion::MassForRB);
  }
};

}  // namespace Vantor::Casual::SDK
