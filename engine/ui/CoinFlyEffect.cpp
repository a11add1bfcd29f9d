/*
 * Runs bursts of coin icons from a screen point to a target. A collect call makes one Flight
 * holding every coin's scatter point, departure and arrival time, fixed at that moment; Update
 * then only advances the flight's clock and places each coin by it. Coins are taken from idle_ or
 * made new, and go back to idle_ hidden when they land or the component is disabled. Points are in
 * the local units of this element's RectTransform, so nothing flies without one.
 */
#include "engine/ui/CoinFlyEffect.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }
float EaseIn(float t) { return t * t; }
}  // namespace

void CoinFlyEffect::Describe(TypeBuilder<CoinFlyEffect>& t) {
  t.Base<Behaviour>();
  t.Field("coinSprite", &CoinFlyEffect::coinSprite);
  t.Field("coinTemplate", &CoinFlyEffect::coinTemplate);
  t.Field("target", &CoinFlyEffect::target);
  t.Field("coinCount", &CoinFlyEffect::coinCount);
  t.Field("coinSize", &CoinFlyEffect::coinSize);
  t.Field("popRadius", &CoinFlyEffect::popRadius);
  t.Field("popDuration", &CoinFlyEffect::popDuration);
  t.Field("flyDuration", &CoinFlyEffect::flyDuration);
  t.Field("DelayBeforeIncreaseCoins", &CoinFlyEffect::DelayBeforeIncreaseCoins);
  t.Field("SummaryDelayForIncreaseCoins", &CoinFlyEffect::SummaryDelayForIncreaseCoins);
  t.Field("onCoinArrived", &CoinFlyEffect::onCoinArrived);
  t.Field("onAllArrived", &CoinFlyEffect::onAllArrived);
  t.Method("CollectAtScreenPoint", &CoinFlyEffect::CollectAtScreenPoint);
  t.Method("CoinsInFlight", &CoinFlyEffect::CoinsInFlight);
}

// Spreads the landings evenly. With the defaults coin 0 lands at 0.9 s, coin 3 at 0.9 + 0.6 * 3 /
// 9 = 1.1 s and coin 9 at 1.5 s. A single coin takes the early return, which also avoids dividing
// by zero.
float CoinFlyEffect::ArrivalTime(int index) const {
  const float delay = std::max(0.f, DelayBeforeIncreaseCoins);
  if (coinCount <= 1) return delay;
  return delay + std::max(0.f, SummaryDelayForIncreaseCoins) * static_cast<float>(index) /
                     static_cast<float>(coinCount - 1);
}

int CoinFlyEffect::CoinsInFlight() const {
  int n = 0;
  for (const Flight& f : flights_)
    for (const Coin& c : f.coins) n += !c.landed;
  return n;
}

RectTransform* CoinFlyEffect::MakeCoin() {
  // Idle coins may have been destroyed meanwhile; their Refs are dropped until a live one turns
  // up. A reused coin keeps the size, sprite and anchors it was made with.
  while (!idle_.empty()) {
    Ref<RectTransform> r = idle_.back();
    idle_.pop_back();
    if (RectTransform* rt = r.Get()) return rt;
  }
  Runtime& rt = Runtime::Current();
  GameObject* coin = nullptr;
  if (GameObject* tmpl = coinTemplate.Get()) {
    coin = rt.Instantiate(*tmpl, &transform(), false, gameObject().scene());
    for (Graphic* g : coin->GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
  } else {
    coin = rt.CreateGameObject("Coin", gameObject().scene());
    coin->transform().SetParent(&transform(), false);
    coin->AddComponent<RectTransform>()->sizeDelta = coinSize;
    auto* image = coin->AddComponent<UiImage>();
    image->sprite = coinSprite;
    image->preserveAspect = true;
    image->raycastTarget = false;
  }
  RectTransform* r = coin->GetComponent<RectTransform>();
  if (!r) r = coin->AddComponent<RectTransform>();
  // Anchored to the parent's {0, 0} corner, so that anchoredPosition can take the points from
  // ScreenPointToLocal unchanged.
  r->anchorMin = r->anchorMax = {0, 0};
  r->pivot = {0.5f, 0.5f};
  return r;
}

void CoinFlyEffect::CollectAt(const RectTransform& from) { CollectAtScreenPoint(from.GetScreenCenter()); }

void CoinFlyEffect::CollectAtScreenPoint(glm::vec2 screen) {
  if (!isActiveAndEnabled()) {
    Log::Warning("CoinFlyEffect on " + gameObject().name() + ": collect while inactive; no coins fly");
    return;
  }
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) {
    Log::Error("CoinFlyEffect on " + gameObject().name() + ": needs a RectTransform for its coins");
    return;
  }
  if (!coinTemplate && !coinSprite) Log::Warning("CoinFlyEffect on " + gameObject().name() + ": no coin sprite or template; coins are plain squares");
  Flight flight;
  if (!self->ScreenPointToLocal(screen, flight.origin)) return;
  // The burst may use at most half the delay before the first landing, so even the first coin has
  // time left to fly. The defaults give min(0.3, 0.45) = 0.3 s.
  flight.pop = std::min(std::max(0.f, popDuration), std::max(0.f, DelayBeforeIncreaseCoins) * 0.5f);
  Random& random = Random::Current();
  for (int i = 0; i < coinCount; ++i) {
    RectTransform* r = MakeCoin();
    Coin coin;
    coin.rect = Ref<RectTransform>(r);
    coin.scatter = flight.origin + random.InsideUnitCircle() * popRadius;
    coin.arrival = ArrivalTime(i);
    // A coin never leaves before the burst is over. With the defaults coin 0 departs at 0.9 - 0.55
    // = 0.35 s; a flyDuration of 2 would make it depart at 0.3 s and fly for only 0.6 s.
    coin.departure = std::max(flight.pop, coin.arrival - std::max(0.f, flyDuration));
    r->anchoredPosition = flight.origin;
    r->gameObject().SetActive(true);
    // Reused coins keep their old place among the siblings; this draws the new burst over earlier
    // ones.
    r->transform().SetAsLastSibling();
    flight.coins.push_back(coin);
  }
  // A flight without coins would count as finished in the next Update and raise onAllArrived with
  // nothing landed.
  if (!flight.coins.empty()) flights_.push_back(std::move(flight));
}

glm::vec2 CoinFlyEffect::TargetPoint(glm::vec2 fallback) const {
  const RectTransform* self = GetComponent<RectTransform>();
  const RectTransform* to = target.Get();
  glm::vec2 local;
  if (self && to && self->ScreenPointToLocal(to->GetScreenCenter(), local)) return local;
  return fallback;
}

void CoinFlyEffect::Update() {
  if (flights_.empty()) return;
  const float dt = Time::deltaTime();
  int landed = 0;
  for (Flight& f : flights_) {
    f.clock += dt;
    // Looked up again each frame, so coins follow a target that moves. Without a usable target
    // they return to their origin.
    const glm::vec2 goal = TargetPoint(f.origin);
    for (Coin& c : f.coins) {
      if (c.landed) continue;
      RectTransform* r = c.rect.Get();
      // The landing counts even if the coin's object has been destroyed, so listeners still get
      // one call per coin.
      if (f.clock >= c.arrival) {
        c.landed = true;
        ++landed;
        if (r) {
          r->gameObject().SetActive(false);
          idle_.push_back(c.rect);
        }
        continue;
      }
      if (!r) continue;
      glm::vec2 p;
      // Dividing by pop is fine here, since a pop of 0 never passes the test before it. The lower
      // bound in the last branch does the same for a flight of no length.
      if (f.clock < f.pop) p = f.origin + (c.scatter - f.origin) * EaseOut(f.clock / f.pop);
      else if (f.clock < c.departure) p = c.scatter;
      else p = c.scatter + (goal - c.scatter) * EaseIn((f.clock - c.departure) / std::max(c.arrival - c.departure, 1e-4f));
      r->anchoredPosition = p;
    }
  }
  // Listeners run after the bookkeeping, so they may start another collect.
  const size_t finished = static_cast<size_t>(std::count_if(flights_.begin(), flights_.end(), [](const Flight& f) {
    return std::all_of(f.coins.begin(), f.coins.end(), [](const Coin& c) { return c.landed; });
  }));
  // Must use the same test as the count above, or onAllArrived would be raised for flights that
  // stay, or missed for ones removed.
  std::erase_if(flights_, [](const Flight& f) {
    return std::all_of(f.coins.begin(), f.coins.end(), [](const Coin& c) { return c.landed; });
  });
  // Both counts are locals, so a listener that starts a collect or disables this component does
  // not change how many calls follow.
  for (int i = 0; i < landed; ++i) onCoinArrived.Invoke();
  for (size_t i = 0; i < finished; ++i) onAllArrived.Invoke();
}

// Landed coins are skipped because Update has already put them in idle_; a second entry would hand
// one object to two coins.
void CoinFlyEffect::OnDisable() {
  // Coins still on their way simply vanish; nothing lands.
  for (Flight& f : flights_)
    for (Coin& c : f.coins)
      if (RectTransform* r = c.rect.Get(); r && !c.landed) {
        r->gameObject().SetActive(false);
        idle_.push_back(c.rect);
      }
  flights_.clear();
}

}  // namespace engine
