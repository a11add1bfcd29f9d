/*
 * Checks that a SlotMap id goes stale with its value. An id pairs a slot index with a generation,
 * and a lookup succeeds only while both match, so a reused slot does not answer to its former id.
 * The later tests cover what happens to removed values, generation wrap-around, the slot limit and
 * removal during iteration.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/SlotMap.h"

namespace {

using engine::SlotId;
using engine::SlotMap;

TEST(SlotMapTest, AnIdStopsResolvingWhenItsValueGoesEvenOnceTheSlotIsReused) {
  SlotMap<std::string> map;
  EXPECT_EQ(map.Get(SlotId{}), nullptr) << "the empty id names nothing, even slot 0";
  const SlotId a = map.Insert("a");
  const SlotId b = map.Insert("b");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*map.Get(a), "a");
  // The index is right, but generation 0 is kept for empty ids and matches no live slot.
  EXPECT_EQ(map.Get(SlotId{a.index, 0}), nullptr);
  EXPECT_TRUE(map.Remove(a));
  EXPECT_FALSE(map.Remove(a)) << "a second remove of the same id does nothing";
  const SlotId c = map.Insert("c");
  EXPECT_EQ(c.index, a.index) << "the freed slot is reused";
  EXPECT_NE(c, a);
  EXPECT_EQ(map.Get(a), nullptr);
  EXPECT_EQ(*map.Get(c), "c");
  EXPECT_EQ(*map.Get(b), "b");
  EXPECT_EQ(map.Get(SlotId{99, c.generation}), nullptr) << "an index past the table";
  EXPECT_EQ(map.Size(), 2u);
  // Three inserts made only two slots, since "c" moved into the one "a" had left.
  EXPECT_EQ(map.SlotCount(), 2u);
}

TEST(SlotMapTest, RemovingResetsTheValueAndTakeHandsItOut) {
  SlotMap<std::shared_ptr<int>> map;
  auto owned = std::make_shared<int>(7);
  const SlotId id = map.Insert(owned);
  const SlotId other = map.Insert(owned);
  // The local pointer and one copy in each of the two slots.
  EXPECT_EQ(owned.use_count(), 3);
  std::shared_ptr<int> out;
  EXPECT_TRUE(map.Take(id, out));
  EXPECT_EQ(*out, 7);
  EXPECT_TRUE(map.Remove(other));
  // `owned` and `out` are what remains: Take passed its reference on to `out`, and Remove dropped
  // the other.
  EXPECT_EQ(owned.use_count(), 2) << "a freed slot keeps nothing alive";
  EXPECT_FALSE(map.Take(id, out));
}

TEST(SlotMapTest, FirstGenerationSeedsNewSlotsAndGenerationsWrapPastZero) {
  SlotMap<int> seeded;
  seeded.SetFirstGeneration(0xFFFFFFFFu);
  const SlotId last = seeded.Insert(1);
  EXPECT_EQ(last.generation, 0xFFFFFFFFu);
  seeded.Remove(last);
  const SlotId wrapped = seeded.Insert(2);
  // One past 0xFFFFFFFF is 0 in 32 bits, and 0 would make the id an empty one, so counting goes on
  // from 1.
  EXPECT_EQ(wrapped.generation, 1u) << "0 is skipped";
  EXPECT_EQ(seeded.Get(last), nullptr);

  // Owners that pack ids into fewer bits wrap within them, still skipping 0.
  SlotMap<int, SlotId, 2> narrow;
  std::vector<uint32_t> generations;
  for (int i = 0; i < 4; ++i) {
    const SlotId id = narrow.Insert(i);
    generations.push_back(id.generation);
    narrow.Remove(id);
  }
  // Two bits hold 0 to 3; with 0 skipped, the fourth use of the slot is back at 1.
  EXPECT_EQ(generations, (std::vector<uint32_t>{1, 2, 3, 1}));
}

TEST(SlotMapTest, MaxSlotsBoundsTheTableAndForEachToleratesRemoval) {
  SlotMap<int> map(3);
  std::vector<SlotId> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(map.Insert(i * 10));
  EXPECT_FALSE(map.Insert(99)) << "full: the empty id";
  std::vector<int> seen;
  map.ForEach([&](SlotId, int& v) {
    seen.push_back(v);
    if (v == 0) map.Remove(ids[1]);  // the next one, not yet visited
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 20}));
  EXPECT_TRUE(map.Insert(5)) << "a freed slot makes room";
  EXPECT_EQ(map.IdAt(ids[0].index), ids[0]);
  EXPECT_FALSE(map.IsLive(7));
  EXPECT_EQ(map.IndexOf(*map.Get(ids[2])), ids[2].index);
}

}  // namespace
