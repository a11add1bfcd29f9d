/*
 * Folds a run's state into one 64-bit number by feeding values through a running byte hash: the
 * clock, the live object trees, the game manager when there is one, then saved progress. Helpers
 * turn floats into normalised bits and object references into paths, so that addresses and ids
 * stay out of it. The order and width of what is fed shape the result, so changing either makes
 * hashes in existing recordings stop matching.
 */
#include "app/StateHash.h"

#include <cmath>
#include <cstring>
#include <variant>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Context.h"
#include "engine/reflect/TypeInfo.h"

namespace palvo {

namespace {

// FNV-1a: small, no dependency, and stable across builds and machines.
class Fnv {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ULL;
    }
  }
  // The length goes first so that neighbouring strings can't run together: "ab" then "c" and "a"
  // then "bc" would otherwise feed the same three bytes.
  void Text(const std::string& s) {
    Int(static_cast<int64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  void Float(float f) {
    if (f == 0.f) f = 0.f;  // -0 reads as 0
    // NaN has many bit patterns, so they are all fed as this one.
    uint32_t bits = 0x7fc00000u;
    if (!std::isnan(f)) std::memcpy(&bits, &f, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  void Double(double d) {
    if (d == 0.0) d = 0.0;
    uint64_t bits = 0x7ff8000000000000ULL;
    if (!std::isnan(d)) std::memcpy(&bits, &d, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  uint64_t Value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ULL;
};

// References are written as hierarchy paths, which two equal runs share (object ids
// need not match).
class PathContext final : public engine::WriteContext {
 public:
  // Null gives an empty string and an object of none of these kinds gives "?". The type name tells
  // a component from its own game object.
  std::string DescribeRef(const engine::Object* target) const override {
    if (!target) return {};
    if (auto* go = dynamic_cast<const engine::GameObject*>(target)) return go->transform().HierarchyPath();
    if (auto* c = dynamic_cast<const engine::Component*>(target))
      return c->transform().HierarchyPath() + ":" + c->GetType().name;
    if (auto* a = dynamic_cast<const engine::ScriptableObject*>(target)) return "@" + a->assetPath;
    return "?";
  }
};

void HashTree(Fnv& h, engine::GameObject& go) {
  h.Text(go.name());
  h.Int(go.activeSelf() ? 1 : 0);
  const engine::Transform& t = go.transform();
  for (int i = 0; i < 3; ++i) h.Float(t.localPosition()[i]);
  for (int i = 0; i < 4; ++i) h.Float(t.localRotation()[i]);
  for (int i = 0; i < 3; ++i) h.Float(t.localScale()[i]);
  // Without the count, A holding B and C would feed the same values as A holding B holding C.
  h.Int(static_cast<int64_t>(t.Children().size()));
  for (engine::Transform* child : t.Children()) HashTree(h, child->gameObject());
}

void HashManager(Fnv& h, Vantor::Casual::SDK::GameManager& gm) {
  for (int v : {gm.CurrentLevel, gm.CurrentScore, gm.BestScore, gm.CoinsCount, gm.KeysCount, gm.AdsKeysCount,
                gm.CurrentSkin, gm.SecondarySkin, gm.CurrentDay, gm.CurrentCoinsCollected, gm.CurrentKeysCollected,
                gm.CurrentAccumulationProgress})
    h.Int(v);
  for (bool b : {gm.GameOver, gm.VibrationMuted, gm.SoundsMuted, gm.MusicMuted, gm.NoAds}) h.Int(b ? 1 : 0);
  h.Int(gm.LastDailyReward.Seconds());
  h.Int(static_cast<int64_t>(gm.UnlockedSkins.size()));
  for (int s : gm.UnlockedSkins) h.Int(s);
  PathContext ctx;
  gm.GetType().ForEachField([&](const engine::FieldInfo& f) {
    h.Text(f.name);
    // The replace handler substitutes invalid UTF-8 in a string field; the default one would
    // throw.
    h.Text(f.write(static_cast<const engine::Object*>(&gm), ctx).dump(-1, ' ', false,
                                                                      nlohmann::json::error_handler_t::replace));
  });
}

}  // namespace

uint64_t HashGameState(engine::Runtime& rt) {
  Fnv h;
  engine::Time& time = rt.GetTime();
  h.Int(time.frameCount_);
  h.Double(time.time_);
  h.Double(time.timeScale_);
  rt.ForEachLiveRoot([&](engine::GameObject& root) {
    HashTree(h, root);
    return true;
  });
  if (auto* gm = Vantor::Casual::SDK::GameManager::Instance()) HashManager(h, *gm);
  for (const auto& [key, value] : rt.Prefs().Entries()) {
    h.Text(key);
    // The type index goes in too, so a value stored under another type changes the hash.
    h.Int(static_cast<int64_t>(value.index()));
    if (auto* i = std::get_if<int>(&value)) h.Int(*i);
    else if (auto* f = std::get_if<float>(&value)) h.Float(*f);
    else h.Text(std::get<std::string>(value));
  }
  return h.Value();
}

// Zero-padded, so 255 becomes 00000000000000ff.
std::string HashText(uint64_t hash) { return fmt::format("{:016x}", hash); }

}  // namespace palvo
