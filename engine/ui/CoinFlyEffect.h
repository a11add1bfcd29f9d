#pragma once
// Pops coinCount coin icons at a screen point and flies them one after another to the
// target rect (the coin counter). The two timings pace both the flight and the
// counter that the game raises alongside it: the first coin lands
// DelayBeforeIncreaseCoins seconds after the collect call and the last one
// SummaryDelayForIncreaseCoins later, the others evenly between. Each landing raises
// onCoinArrived; the last one also onAllArrived. Coins burst outwards for popDuration,
// wait, and take at most flyDuration to reach the target.
//
// The coins are images made under this element (give it a full-screen rect on a
// canvas above the counter), clones of coinTemplate when set, else images of
// coinSprite; they catch no pointers and are reused. Several collects may overlap.
// Times are scaled, like the game's routines that raise the counter.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/events/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class CoinFlyEffect final : public Behaviour {
 public:
  static void Describe(TypeBuilder<CoinFlyEffect>& t);

  Ref<Sprite> coinSprite;             // = none
  Ref<GameObject> coinTemplate;       // = none: images of coinSprite
  Ref<RectTransform> target;          // = none: coins fly to where they popped
  int coinCount = 10;                 // = 10
  glm::vec2 coinSize{90.f, 90.f};     // canvas units, for sprite coins
  float popRadius = 160;              // = 160 canvas units
  float popDuration = 0.3f;           // = 0.3 s
  float flyDuration = 0.55f;          // = 0.55 s
  float DelayBeforeIncreaseCoins = 0.9f;      // = 0.9 s to the first landing
  float SummaryDelayForIncreaseCoins = 0.6f;  // = 0.6 s from the first landing to the last
  Event<> onCoinArrived;
  Event<> onAllArrived;

  /// Pops the coins at a window point.
  void CollectAtScreenPoint(glm::vec2 screen);
  /// Pops the coins at the centre of a UI element.
  void CollectAt(const RectTransform& from);
  /// Coins on their way now.
  int CoinsInFlight() const;
  /// When coin `index` of a collect lands, in seconds after it.
  float ArrivalTime(int index) const;

  void Update() override;
  void OnDisable() override;

 private:
  struct Coin {
    Ref<RectTransform> rect;
    glm::vec2 scatter{0.f};  // where the burst leaves it, in this element's units
    float departure = 0;
    float arrival = 0;
    bool landed = false;
  };
  struct Flight {
    float clock = 0;
    float pop = 0;
    glm::vec2 origin{0.f};
    std::vector<Coin> coins;
  };
  RectTransform* MakeCoin();
  glm::vec2 TargetPoint(glm::vec2 fallback) const;

  std::vector<Flight> flights_;
  std::vector<Ref<RectTransform>> idle_;
};

}  // namespace engine
