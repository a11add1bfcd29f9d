// Who hears of a trigger entry or exit, how often, and what an entry handler may do.
#include <stdexcept>

#include "PhysicsScene.h"

namespace physglue_test {
namespace {

using namespace engine;
using Calls = std::vector<std::string>;

class Thrower : public Behaviour {
 public:
  void OnTriggerEnter(Collider*) override { throw std::runtime_error("boom"); }
};

class TriggerDeliveryTest : public PhysicsScene {
 protected:
  // A static trigger zone at the origin, and a kinematic walker whose collider sits on
  // a child ("Feet"), as a character's does.
  void SetUp() override {
    zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    walker = Object("Walker", {-5, 0, 0});
    walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
    feet = Box("Feet", {-5, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, false, walker);
    zoneProbe = zone->AddComponent<TriggerProbe>();
    walkerProbe = walker->AddComponent<TriggerProbe>();
    feetProbe = feet->AddComponent<TriggerProbe>();
    Seconds(0.1);
  }

 public:  // for the case tables' lambdas
  void WalkTo(GameObject* who, float x) {
    who->transform().SetPosition({x, 0, 0});
    Seconds(0.1);
  }

  GameObject *zone, *walker, *feet;
  TriggerProbe *zoneProbe, *walkerProbe, *feetProbe;
};

TEST_F(TriggerDeliveryTest, EntriesAndExitsReachBothSidesOncePerEntry) {
  zone->AddComponent<Thrower>();  // a failing handler is logged; the others still hear
  WalkTo(walker, 0);
  WalkTo(walker, 0.2f);  // moving inside is no new entry
  WalkTo(walker, 5);
  WalkTo(walker, 0);
  const Calls zoneHeard = {"enter Feet", "exit Feet", "enter Feet"};
  const Calls walkerHeard = {"enter Zone", "exit Zone", "enter Zone"};
  EXPECT_EQ(zoneProbe->calls, zoneHeard);
  EXPECT_EQ(feetProbe->calls, walkerHeard);
  EXPECT_EQ(walkerProbe->calls, walkerHeard);  // the body's object hears of its child's collider
  EXPECT_TRUE(t.Logged(LogLevel::Exception, "boom (in Thrower.OnTriggerEnter on Zone)"));
}

TEST_F(TriggerDeliveryTest, ADisabledColliderOrInactiveObjectGivesNoneUntilItComesBack) {
  struct Case {
    const char* name;
    std::function<void(TriggerDeliveryTest&, bool)> set;  // false: switch off, true: back on
  };
  const Case cases[] = {
      {"zone collider disabled", [](TriggerDeliveryTest& s, bool on) { s.zone->GetComponent<Collider>()->SetEnabled(on); }},
      {"zone object inactive", [](TriggerDeliveryTest& s, bool on) { s.zone->SetActive(on); }},
      {"walker collider disabled", [](TriggerDeliveryTest& s, bool on) { s.feet->GetComponent<Collider>()->SetEnabled(on); }},
      {"walker's collider object inactive", [](TriggerDeliveryTest& s, bool on) { s.feet->SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WalkTo(walker, -5);
    for (TriggerProbe* p : {zoneProbe, walkerProbe, feetProbe}) p->calls.clear();
    c.set(*this, false);
    WalkTo(walker, 0);
    WalkTo(walker, 0.3f);
    EXPECT_TRUE(zoneProbe->calls.empty());
    EXPECT_TRUE(walkerProbe->calls.empty());
    EXPECT_TRUE(feetProbe->calls.empty());
    c.set(*this, true);  // back in the world while overlapping: that is an entry
    Seconds(0.1);
    EXPECT_EQ(zoneProbe->calls, Calls{"enter Feet"});
    EXPECT_EQ(walkerProbe->calls, Calls{"enter Zone"});
  }
}

// Two walkers enter a zone in the same step; the zone's first probe acts on the first
// entry. Whatever it destroyed, deactivated or disabled hears nothing more, at once.
struct HandlerCase {
  const char* name;
  std::function<void(GameObject* zone, GameObject* walker, TriggerProbe* laterZoneProbe)> act;
  Calls heard;
};

void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.name; }

class EntryHandlerTest : public PhysicsScene, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(EntryHandlerTest, WhatAHandlerDestroysOrDeactivatesHearsNoMore) {
  Calls journal;
  auto probe = [&](GameObject* go, const char* label) {
    auto* p = go->AddComponent<TriggerProbe>();
    p->label = label;
    p->journal = &journal;
    return p;
  };
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 10}, 0, true);
  GameObject* walkers[2];
  for (int i = 0; i < 2; ++i) {
    std::string name = i == 0 ? "A" : "B";
    walkers[i] = Object(name, {-5, 0, static_cast<float>(i) * 3.0f});
    walkers[i]->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* feet = Box(name + "feet", {-5, 0, static_cast<float>(i) * 3.0f}, {0.5f, 0.5f, 0.5f}, 0, false, walkers[i]);
    probe(feet, i == 0 ? "Afeet" : "Bfeet");
    probe(walkers[i], i == 0 ? "A" : "B");
  }
  TriggerProbe* first = probe(zone, "zone1");
  TriggerProbe* later = probe(zone, "zone2");
  bool acted = false;
  first->onEnter = [&](Collider*) {
    if (acted) return;
    acted = true;
    GetParam().act(zone, walkers[0], later);
  };
  Seconds(0.1);
  walkers[0]->transform().SetPosition({0, 0, 0});
  walkers[1]->transform().SetPosition({0, 0, 3});
  Seconds(0.1);
  ASSERT_TRUE(acted);
  Seconds(0.3);  // the destroyed are gone; no exit reaches anyone for them
  EXPECT_EQ(journal, GetParam().heard);
}

const Calls kOthersHearB = {"zone1 enter Afeet", "zone1 enter Bfeet", "zone2 enter Bfeet", "Bfeet enter Zone",
                            "B enter Zone"};

INSTANTIATE_TEST_SUITE_P(
    Handlers, EntryHandlerTest,
    ::testing::Values(
        HandlerCase{"WalkerDestroyed", [](GameObject*, GameObject* w, TriggerProbe*) { Destroy(w); }, kOthersHearB},
        HandlerCase{"WalkerDeactivated", [](GameObject*, GameObject* w, TriggerProbe*) { w->SetActive(false); },
                    kOthersHearB},
        HandlerCase{"WalkerColliderDisabled",
                    [](GameObject*, GameObject* w, TriggerProbe*) {
                      w->transform().GetChild(0)->gameObject().GetComponent<Collider>()->SetEnabled(false);
                    },
                    kOthersHearB},
        HandlerCase{"ZoneDestroyed", [](GameObject* z, GameObject*, TriggerProbe*) { Destroy(z); },
                    {"zone1 enter Afeet"}},
        HandlerCase{"ZoneDeactivated", [](GameObject* z, GameObject*, TriggerProbe*) { z->SetActive(false); },
                    {"zone1 enter Afeet"}},
        HandlerCase{"LaterProbeDestroyed", [](GameObject*, GameObject*, TriggerProbe* later) { Destroy(later); },
                    {"zone1 enter Afeet", "Afeet enter Zone", "A enter Zone", "zone1 enter Bfeet", "Bfeet enter Zone",
                     "B enter Zone"}}),
    [](const ::testing::TestParamInfo<HandlerCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace physglue_test
