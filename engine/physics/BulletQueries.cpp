// Queries: raycasts, and the trigger overlaps worked out after each step.
#include "engine/physics/BulletWorld.h"

#include <fmt/format.h>

namespace engine::physics::bullet {

// Answers raycasts and works out which solid colliders touch each trigger, both by way of Bullet's
// broadphase. Raycast first flushes pending body rebuilds and refreshes stale bounds, so that it
// sees bodies where they are now. UpdateTriggers collects the touching pairs after a step, with
// Touching as the exact test, and compares them with the previous step's pairs to emit Enter and
// Exit events.
std::optional<RaycastHit> BulletWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                               uint32_t mask, bool hitTriggers) {
  float len = glm::length(direction);
  // The negated comparisons also turn away NaN. An infinite maxDistance passes and is capped
  // below, which keeps the ray's end finite.
  if (!Finite(origin) || !(len > 1e-12f) || !std::isfinite(len) || !(maxDistance > 0.0f)) return {};
  Flush();
  if (boundsStale_) {
    dynamics_.updateAabbs();
    boundsStale_ = false;
  }
  glm::vec3 dir = direction / len;
  float reach = std::min(maxDistance, kMaxRayLength);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  RayQuery query(*this, from, to, mask, hitTriggers);
  dynamics_.rayTest(from, to, query);
  if (!query.hasHit() || query.collider == kNone) return {};
  const ColliderSlot& c = colliders_.At(query.collider);
  RaycastHit hit;
  hit.point = ToGlm(query.m_hitPointWorld);
  hit.normal = glm::normalize(ToGlm(query.m_hitNormalWorld));
  // dir has unit length, so a fraction of 0.25 over a reach of 40 is a distance of 10.
  hit.distance = query.m_closestHitFraction * reach;
  hit.collider = colliders_.IdAt(query.collider);
  hit.body = BodyOf(c);
  hit.colliderUserData = c.userData;
  return hit;
}

bool BulletWorld::Touching(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                           const btTransform& tb) {
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), r)) return true;
  // The distance is between the cores: with two margins of 0.04, cores 0.07 apart still touch.
  return r.distance <= a.getMargin() + b.getMargin();
}

void BulletWorld::UpdateTriggers() {
  current_.clear();
  for (uint32_t i = 0; i < colliders_.SlotCount(); ++i) {
    ColliderSlot& t = colliders_.At(i);
    if (!colliders_.IsLive(i) || !t.trigger || !t.objectInWorld) continue;
    hits_.clear();
    TriggerQuery query(*this, i, hits_);
    broadphase_.aabbTest(query.SearchLo(), query.SearchHi(), query);
    // Ascending slots keep current_ in key order for the merge below; a duplicate left in would
    // give a second Enter.
    std::sort(hits_.begin(), hits_.end());
    hits_.erase(std::unique(hits_.begin(), hits_.end()), hits_.end());
    for (uint32_t h : hits_) {
      const ColliderSlot& o = colliders_.At(h);
      // Generations and user data are copied so that a later Exit can still name a collider that
      // is gone by then.
      current_.push_back({i, colliders_.IdAt(i).generation, h, colliders_.IdAt(h).generation, t.userData, o.userData});
    }
  }
  // Both lists are ordered by key; walk them together.
  size_t a = 0, b = 0;
  while (a < overlaps_.size() || b < current_.size()) {
    // With old keys 3, 5 and new keys 5, 7, the walk emits Exit for 3, nothing for 5 and Enter for
    // 7.
    bool takeOld = b == current_.size() || (a < overlaps_.size() && overlaps_[a].Key() < current_[b].Key());
    bool takeNew = a == overlaps_.size() || (b < current_.size() && current_[b].Key() < overlaps_[a].Key());
    if (takeOld) {
      const TriggerPair& p = overlaps_[a++];
      events_.push_back({{p.trigger, p.triggerGeneration}, {p.other, p.otherGeneration}, p.triggerUserData,
                         p.otherUserData, TriggerPhase::Exit});
    } else if (takeNew) {
      const TriggerPair& p = current_[b++];
      events_.push_back({{p.trigger, p.triggerGeneration}, {p.other, p.otherGeneration}, p.triggerUserData,
                         p.otherUserData, TriggerPhase::Enter});
    } else {
      ++a;
      ++b;
    }
  }
  overlaps_.swap(current_);
}

}  // namespace engine::physics::bullet
