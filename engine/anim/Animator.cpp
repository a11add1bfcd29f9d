/*
 * Connects an AnimatorPlayer to a game object: the frame step advances the player, and its samples
 * go out through bindings made per state. Play, OnEnable and Animate first go through
 * EnsurePlayer, which rebuilds player, bindings and state table together when the controller
 * asset's id has changed. The advance calls back into this class with events, so advancing_ holds
 * off a rebuild until the player has returned.
 */
#include "engine/anim/Animator.h"

#include <fmt/format.h>

#include "engine/anim/AnimationModule.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"

namespace engine {

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Base<Behaviour>();
  t.Field("controller", &Animator::controller);
  t.Property("speed", &Animator::speed, &Animator::SetSpeed);
  t.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
  t.Field("humanBones", &Animator::humanBones);
  // Play is overloaded, so each cast picks the one to register.
  t.Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
  t.Method("Play", static_cast<void (Animator::*)(const std::string&, int, float)>(&Animator::Play));
  t.Method("SetSpeed", &Animator::SetSpeed);
  t.Method("CurrentStateName", &Animator::CurrentStateName);
  t.Method("GetCurrentNormalizedTime", &Animator::GetCurrentNormalizedTime);
  t.Method("HasState", &Animator::HasState);
  t.Method("Rebind", &Animator::Rebind);
}

void Animator::Report(const std::string& problem) const {
  Log::Error(fmt::format("Animator on {}: {}", transform().HierarchyPath(), problem));
}

bool Animator::EnsurePlayer() {
  AnimatorControllerAsset* asset = controller.Get();
  const ObjectId id = asset ? asset->GetInstanceId() : ObjectId{};
  // built_ is kept apart from the id so that having no controller also counts as built; otherwise
  // the empty id would match builtFor_ before the first Build. During an advance the old player
  // stays in use even if the controller has changed.
  if ((built_ && id == builtFor_) || advancing_) return player_.has_value();
  Build();
  return player_.has_value();
}

void Animator::Build() {
  AnimatorControllerAsset* asset = controller.Get();
  built_ = true;
  builtFor_ = asset ? asset->GetInstanceId() : ObjectId{};
  stateTable_.clear();
  player_.reset();  // the old player's clips must outlive the tables that point at them
  bindings_.Clear();
  if (!asset || !asset->Controller()) return;
  player_.emplace(asset->Controller());
  player_->SetSpeed(speed_);
  AnimationBindings::PathMemo paths;
  // One table is pushed per state in controller order, so stateTable_[i] belongs to state i, which
  // the lookup in Animate depends on.
  for (const AnimatorState& state : asset->Controller()->States())
    stateTable_.push_back(bindings_.Bind(*state.clip, gameObject(), *this, &paths));
}

void Animator::Rebind() {
  if (advancing_) {
    Report("Rebind asked for by an animation event; ignored");
    return;
  }
  // Copied out before Build destroys the player, so that the same state can be started again at
  // the same point.
  const std::string state = player_ ? player_->CurrentStateName() : std::string();
  const float time = player_ ? player_->NormalizedTime() : 0.0f;
  Build();
  if (player_ && !state.empty()) player_->Play(state, time);
}

void Animator::Play(const std::string& state) { Play(state, -1, -std::numeric_limits<float>::infinity()); }

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (layer != -1 && layer != 0) {
    Report(fmt::format("Play(\"{}\"): there is no layer {} (only layer 0)", state, layer));
    return;
  }
  if (!EnsurePlayer()) {
    Report(fmt::format("Play(\"{}\"): no controller", state));
    return;
  }
  if (PlayResult r = player_->Play(state, normalizedTime); !r) {
    Report(fmt::format("Play(\"{}\"): {}", state, r.message));
    return;
  }
  // Remembers a choice made while disabled, so that OnEnable does not replace it with the default
  // state.
  if (!live_) playedWhileOff_ = true;
}

void Animator::SetSpeed(float speed) {
  // NaN > 0 is false, so NaN and -2 both become 0. The value is kept here as well because Build
  // passes it to each new player.
  speed_ = speed > 0 ? speed : 0.0f;
  if (player_) player_->SetSpeed(speed_);
}

const std::string& Animator::CurrentStateName() const {
  static const std::string kNone;
  return player_ ? player_->CurrentStateName() : kNone;
}

float Animator::GetCurrentNormalizedTime() const { return player_ ? player_->NormalizedTime() : 0.0f; }

bool Animator::HasState(const std::string& state) const {
  // Without a player the asset itself is asked, so a query before the first enable works and
  // builds nothing.
  if (player_) return player_->HasState(state);
  AnimatorControllerAsset* asset = controller.Get();
  return asset && asset->Controller() && asset->Controller()->FindState(state) >= 0;
}

Transform* Animator::GetBoneTransform(HumanBone bone) const {
  // The first entry for a bone wins if the list repeats it; an empty path means the animator's own
  // transform.
  for (const HumanBoneMapping& m : humanBones)
    if (m.bone == bone) return m.path.empty() ? &transform() : transform().Find(m.path);
  return nullptr;
}

void Animator::OnEnable() {
  live_ = true;
  // Must be read before EnsurePlayer, which sets built_. On a first enable it is false, so the
  // default state starts even with keepStateOnDisable set.
  const bool resumed = built_ && keepStateOnDisable;
  if (EnsurePlayer() && !playedWhileOff_ && !resumed) player_->Play(static_cast<int>(player_->Controller()->DefaultState()));
  playedWhileOff_ = false;
  if (auto* module = Runtime::Current().GetModule<AnimationModule>()) module->Add(*this);
  else Report("this run has no AnimationModule; the animator will not advance");
}

void Animator::OnDisable() {
  live_ = false;
  if (auto* module = Runtime::Current().GetModule<AnimationModule>()) module->Remove(*this);
}

void Animator::Animate(float dt) {
  if (!EnsurePlayer()) return;
  advancing_ = true;
  player_->Advance(dt, *this);
  advancing_ = false;
  // An event receiver may have swapped the controller; the new one starts now.
  if (!EnsurePlayer()) return;
  // Looked up after the advance and the second EnsurePlayer, since either may have changed the
  // state, and the table must belong to the state being sampled.
  const size_t table = stateTable_[static_cast<size_t>(player_->CurrentStateIndex())];
  player_->Sample([&](size_t curve, const PropertyCurve&, float value) { bindings_.Stage(table, curve, value); });
  bindings_.Flush(table);
}

void Animator::OnAnimationEvent(const AnimationEvent& event) { bindings_.Send(event, gameObject(), *this); }

}  // namespace engine
