/*
 * Drives a coin-collect effect on a canvas and checks when its coins land, how many are visible,
 * and that finished coins are used again. SetUp wires a counter as the target and listeners that
 * record arrival times and completions; each test then starts a collect and advances simulated
 * time. Arrival times are relative to the started field, so a test that reads them has to set it
 * just before collecting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/loop/Time.h"
#include "engine/ui/CoinFlyEffect.h"
#include "support/UiTestScene.h"

namespace {

using namespace engine;
using palvo_test::UiTestScene;

class CoinFlyEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* canvas = s.Canvas("Effects", 10);
    counter = s.Element(canvas, "CoinCounter", {-60, 60}, {80, 80}, {1, 0}, {1, 0})->GetComponent<RectTransform>();
    GameObject* layer = s.Element(canvas, "CoinsEffect", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    effect = layer->AddComponent<CoinFlyEffect>();
    effect->coinSprite = s.t.rt.Assets().Load<Sprite>("sprites/coin");
    effect->target = counter;
    effect->coinCount = 5;
    effect->DelayBeforeIncreaseCoins = 1.0f;
    effect->SummaryDelayForIncreaseCoins = 0.5f;
    effect->onCoinArrived.AddListener([this] { arrivals.push_back(Time::time() - started); });
    effect->onAllArrived.AddListener([this] { ++completions; });
    // One frame runs before any collect, so the tests start with the new objects already updated
    // once.
    s.t.Frames(1);
  }
  int VisibleCoins() {
    int n = 0;
    // Finished coins stay as inactive children, so the count goes by activeSelf and not by
    // childCount.
    for (Transform* c : effect->transform().Children()) n += c->gameObject().activeSelf();
    return n;
  }

  UiTestScene s;
  RectTransform* counter = nullptr;
  CoinFlyEffect* effect = nullptr;
  std::vector<float> arrivals;
  int completions = 0;
  float started = 0;
};

TEST_F(CoinFlyEffectTest, CoinsLandFromTheDelayOverTheSummaryTimeAtTheCounter) {
  const glm::vec2 from{270, 700};
  started = Time::time();
  effect->CollectAtScreenPoint(from);
  EXPECT_EQ(effect->CoinsInFlight(), 5);
  EXPECT_EQ(VisibleCoins(), 5);
  const glm::vec2 start = effect->transform().GetChild(0)->gameObject().GetComponent<RectTransform>()->GetScreenCenter();
  EXPECT_NEAR(glm::length(start - from), 0, 1e-3f) << "they pop where asked";

  s.t.Seconds(0.9);
  EXPECT_TRUE(arrivals.empty()) << "nothing lands before DelayBeforeIncreaseCoins";
  // The first coin is on its last stretch, close to the counter.
  const glm::vec2 goal = counter->GetScreenCenter();
  const glm::vec2 lead = effect->transform().GetChild(0)->gameObject().GetComponent<RectTransform>()->GetScreenCenter();
  EXPECT_LT(glm::length(lead - goal), glm::length(from - goal) * 0.5f);

  // This brings the total to 1.6 s, just past the last landing at 1.0 + 0.5 = 1.5 s.
  s.t.Seconds(0.7);
  ASSERT_EQ(arrivals.size(), 5u);
  const float frame = 1.f / 60.f;
  // Five coins share the 0.5 s in four equal gaps, so they land at 1.0, 1.125, 1.25, 1.375 and 1.5
  // s. A landing is noticed on a frame, hence the tolerance of one frame.
  for (size_t i = 0; i < arrivals.size(); ++i)
    EXPECT_NEAR(arrivals[i], 1.0f + 0.5f * static_cast<float>(i) / 4.f, frame + 1e-4f) << "coin " << i;
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(effect->CoinsInFlight(), 0);
  EXPECT_EQ(VisibleCoins(), 0);

  // Coins are reused, and collects may overlap.
  const int made = effect->transform().childCount();
  effect->CollectAt(*counter);
  s.t.Seconds(0.2);
  // The first collect's coins are still in the air after 0.2 s, so this one finds none idle and
  // has to make five more.
  effect->CollectAtScreenPoint(from);
  EXPECT_EQ(effect->CoinsInFlight(), 10);
  s.t.Seconds(2);
  // One completion from the first part plus one for each overlapping collect: completion is
  // counted per collect, not once when the air is clear.
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(arrivals.size(), 15u);
  EXPECT_EQ(effect->transform().childCount(), made + 5) << "the first five were reused";
}

TEST_F(CoinFlyEffectTest, ADisabledEffectDropsItsCoinsAndLandsNothing) {
  effect->CollectAtScreenPoint({100, 100});
  // Half a second is before the first landing at 1.0 s, so all the coins are still flying when the
  // effect is disabled.
  s.t.Seconds(0.5);
  effect->SetEnabled(false);
  s.t.Seconds(2);
  EXPECT_TRUE(arrivals.empty());
  EXPECT_EQ(VisibleCoins(), 0);
  effect->CollectAtScreenPoint({100, 100});
  EXPECT_EQ(effect->CoinsInFlight(), 0);
  EXPECT_TRUE(s.t.Logged(LogLevel::Warning, "collect while inactive"));
}

}  // namespace
