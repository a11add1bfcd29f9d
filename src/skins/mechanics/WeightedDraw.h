#pragma once
// The weighted draw the prize machine and the ads chests share. The rewards still in
// the draw tile the numbers 0..n-1 in table order, each over Weight of them
// ([MinimalChance, MaximalChance]); a used-up or weightless one holds the used markers,
// which no draw reaches. A reward type has int Weight, MinimalChance, MaximalChance and
// bool AlreadyUsed; what a reward pays stays with its own type.
#include <cstddef>
#include <optional>
#include <vector>

namespace Vantor::Casual::SDK::Mechanics::WeightedDraw {

inline constexpr int USED_MINIMAL_CHANCE = -1000000;
inline constexpr int USED_MAXIMAL_CHANCE = -1000;

/// Lays out the chances. `skipped(index, reward)` is called for each reward that gets
/// the used markers (used up, or a weight under 1), before it gets them; it may mark
/// the reward used. Returns the last number laid out, -1 when nothing is in the draw.
template <class Reward, class Skipped>
int LayOut(std::vector<Reward>& rewards, Skipped&& skipped) {
  int prev = -1;
  for (size_t i = 0; i < rewards.size(); ++i) {
    Reward& reward = rewards[i];
    if (reward.AlreadyUsed || reward.Weight < 1) {
      skipped(i, reward);
      reward.MinimalChance = USED_MINIMAL_CHANCE;
      reward.MaximalChance = USED_MAXIMAL_CHANCE;
      continue;
    }
    reward.MinimalChance = prev + 1;
    reward.MaximalChance = reward.MinimalChance + reward.Weight - 1;
    prev = reward.MaximalChance;
  }
  return prev;
}

/// The numbers a draw picks from, both ends included.
struct Span {
  int min = 0;
  int max = -1;
};

/// From the first drawable reward's MinimalChance to the last one's MaximalChance, as
/// the last LayOut left them; nullopt when none is drawable.
template <class Reward>
std::optional<Span> DrawableSpan(const std::vector<Reward>& rewards) {
  std::optional<Span> span;
  for (const Reward& r : rewards) {
    if (r.AlreadyUsed || r.MinimalChance < 0 || r.MaximalChance < r.MinimalChance) continue;
    if (!span) span = Span{r.MinimalChance, r.MaximalChance};
    span->max = r.MaximalChance;
  }
  return span;
}

/// The index of the reward not used up whose range holds `v`; nullopt when none does.
template <class Reward>
std::optional<size_t> At(const std::vector<Reward>& rewards, int v) {
  for (size_t i = 0; i < rewards.size(); ++i) {
    const Reward& r = rewards[i];
    if (!r.AlreadyUsed && r.MinimalChance <= v && v <= r.MaximalChance) return i;
  }
  return std::nullopt;
}

}  // namespace Vantor::Casual::SDK::Mechanics::WeightedDraw
