/*
 * Scrolls a material's texture along one axis. Start finds the renderer's material and keeps it in
 * MaterialReference; Update works out Offset from the game clock and writes it to that material.
 * The offset comes from total time and is not accumulated, so it does not depend on the frame
 * rate, and resuming after a pause continues from the current time's position.
 */
#include "utilities/MaterialOffsetAnimator.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"

namespace Vantor::Casual::SDK {

void MaterialOffsetAnimator::Describe(engine::TypeBuilder<MaterialOffsetAnimator>& t) {
  engine::RegisterEnum<OffsetAxis>("OffsetAxis", {{"X", OffsetAxis::X}, {"Y", OffsetAxis::Y}});
  t.Base<engine::Behaviour>();
  t.Field("Axis", &MaterialOffsetAnimator::Axis);
  t.Field("Speed", &MaterialOffsetAnimator::Speed);
  t.Field("MaterialIndex", &MaterialOffsetAnimator::MaterialIndex);
  t.Field("MaterialReference", &MaterialOffsetAnimator::MaterialReference);
  t.Field("Offset", &MaterialOffsetAnimator::Offset);
  t.Field("Paused", &MaterialOffsetAnimator::Paused);
  t.Method("PauseAnim", &MaterialOffsetAnimator::PauseAnim);
}

float MaterialOffsetAnimator::WrappedOffset(double time, float speed) {
  // In double, so the product keeps its fraction however long the game runs.
  const double scrolled = time * static_cast<double>(speed);
  // Floor keeps the result from going negative when the speed is. Time 2.5 at speed -0.5 gives
  // -1.25, whose floor is -2, so the offset is 0.75.
  const auto wrapped = static_cast<float>(scrolled - std::floor(scrolled));
  return wrapped >= 1.f ? 0.f : wrapped;  // a hair below 1 rounds up to it in float
}

void MaterialOffsetAnimator::Start() {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  engine::Material* own = renderer ? renderer->material(MaterialIndex) : nullptr;
  if (!own)
    engine::Log::Error(fmt::format("MaterialOffsetAnimator on {}: {}", transform().HierarchyPath(),
                                   renderer ? fmt::format("MaterialIndex {} is not a material of the renderer", MaterialIndex)
                                            : std::string("no MeshRenderer on the object")));
  // Replaces whatever the field held, even with null; Update then still computes Offset but writes
  // it to no material.
  MaterialReference = own;
}

void MaterialOffsetAnimator::Update() {
  if (Paused) return;
  Offset = WrappedOffset(engine::Time::time(), Speed);
  if (engine::Material* m = MaterialReference.Get()) {
    // Only the chosen axis is written; the other keeps the material's value.
    if (Axis == OffsetAxis::X) m->mainTextureOffset.x = Offset;
    else m->mainTextureOffset.y = Offset;
  }
}

}  // namespace Vantor::Casual::SDK
