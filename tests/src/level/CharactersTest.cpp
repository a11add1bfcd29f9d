/*
 * Runs townsfolk and an enemy group through simulated frames and reads the results from positions,
 * animator states and emote bubbles. The first fixture spawns single townsmen and adds a movement
 * component to them, which moves them once it is told to start. The second builds a small level in
 * which a touch sets the group marching, reaching the attack zone starts the attack, and a delayed
 * step kills the townsfolk and reports the failed level. Speeds and waits are checked against
 * simulated time, so the order of touches and frames matters.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/loop/Time.h"
#include "level/AiMoveToLocation.h"
#include "level/BurnedCitizenController.h"
#include "level/ChaoticCitizenMovement.h"
#include "level/CitizenController.h"
#include "level/EnemyGroupAi.h"
#include "level/LevelSubcontroller_1.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using namespace Vantor::Palvo;

class CharactersTest : public ::testing::Test {
 protected:
  void SetUp() override { s.Hub(); }
  CitizenController& Townsman(glm::vec3 at = glm::vec3(0.f)) {
    return *s.Spawn("templates/level/Citizen", at)->GetComponent<CitizenController>();
  }
  // Looks the bubble up by its path below the townsman and reads only its own active flag. The
  // name must match a child of "Emotes", since the result of the search is used unchecked.
  static bool Shown(CitizenController& c, const char* emote) {
    return c.transform().Find(std::string("Emotes/") + emote)->gameObject().activeSelf();
  }
  static std::string State(CitizenController& c) { return c._characterAnimator->CurrentStateName(); }

  PlayScene s;
};

// One bubble at a time; Party also cheers; a death hides the bubbles, any other state
// leaves them.
TEST_F(CharactersTest, EmotesShowOneAtATimeAndDeathHidesThem) {
  CitizenController& c = Townsman();
  s.Frames(1);
  c.PlayEmote(CharacterEmote::Crying);
  EXPECT_TRUE(Shown(c, "Crying"));
  EXPECT_EQ(State(c), "Crying") << "the rig strikes the emote's pose";
  c.PlayEmote(CharacterEmote::Party);
  EXPECT_TRUE(Shown(c, "Party"));
  EXPECT_FALSE(Shown(c, "Crying"));
  EXPECT_EQ(State(c), "Cheers");

  c.PlayAnim("Walk");
  EXPECT_TRUE(Shown(c, "Party")) << "walking leaves the bubble";
  c.PlayAnim("Death1");
  EXPECT_EQ(State(c), "Death1");
  EXPECT_FALSE(Shown(c, "Party"));

  // The list now names Party alone, so Starving finds no entry; the request ends in a warning that
  // gives the emote's number.
  c._characterEmotesType = {CharacterEmote::Party};
  c.PlayEmote(CharacterEmote::Starving);
  EXPECT_TRUE(s.Logged(engine::LogLevel::Warning, "no emote object for emote 5"));
}

// A walking townsman faces his target and walks at his speed; within the arrival
// distance he is gone on the next frame.
TEST_F(CharactersTest, WalkerGoesToHisPlaceAndDisappearsOnArrival) {
  engine::GameObject* door = s.rt().CreateGameObject("Door");
  door->transform().SetPosition({6, 0, 0});
  CitizenController& c = Townsman();
  auto* walk = c.gameObject().AddComponent<AiMoveToLocation>();
  walk->_targetLocationToMove = &door->transform();
  c.PlayEmote(CharacterEmote::Cold);
  s.Frames(1);
  walk->StartMove();
  EXPECT_FALSE(Shown(c, "Cold")) << "walking hides the emote";
  EXPECT_EQ(State(c), "Walk2");
  // At 3 units a second he is at x = 3 after one second. He comes within 1 unit of the door at x =
  // 5, after about 1.67 s, so the further 0.7 s below is enough for him to vanish.
  s.Seconds(1.0);
  EXPECT_NEAR(c.transform().position().x, 3.f, 0.1f) << "3 units a second towards the door";
  EXPECT_GT(c.transform().forward().x, 0.99f);
  s.Seconds(0.7);
  EXPECT_FALSE(c.gameObject().activeSelf()) << "within 1 unit: gone";

  // Starts at 5.5 with the door at 6, already inside the arrival distance, so the arrival check
  // has to work without any walk before it.
  CitizenController& near = Townsman({5.5f, 0, 0});
  auto* walk2 = near.gameObject().AddComponent<AiMoveToLocation>();
  walk2->_targetLocationToMove = &door->transform();
  s.Frames(1);
  walk2->StartMove();
  s.Frames(1);
  EXPECT_FALSE(near.gameObject().activeSelf()) << "0.5 away: gone on the next frame";
}

// A scared townsman runs between his places, drawing a new one when he reaches one;
// a townsman on fire runs straight ahead and falls after his running time.
TEST_F(CharactersTest, ScaredAndBurningTownsfolkRunAsTold) {
  CitizenController& scared = Townsman();
  auto* run = scared.gameObject().AddComponent<ChaoticCitizenMovement>();
  run->_aiController = &scared;
  for (glm::vec3 p : {glm::vec3(4, 0, 0), glm::vec3(-4, 0, 0)}) {
    engine::GameObject* place = s.rt().CreateGameObject("Place");
    place->transform().SetPosition(p);
    run->_targetLocations.push_back(&place->transform());
  }
  s.Frames(1);
  run->StartRun();
  EXPECT_EQ(State(scared), "RunningScared");
  std::set<int> visited;
  // Runs 1200 single frames, 20 s at 60 frames a second, and notes the chosen index after each
  // one. The long run is needed because the next place is drawn, so the other one may take a while
  // to come up.
  for (int i = 0; i < 60 * 20; ++i) {
    s.Frames(1);
    visited.insert(run->_currentTargetLocationIndex);
    // The places lie at x = -4 and x = 4; the extra 0.1 allows for a small overshoot within a
    // frame.
    ASSERT_LT(std::abs(scared.transform().position().x), 4.1f) << "stays between his places";
  }
  EXPECT_EQ(visited.size(), 2u) << "both places drawn";
  run->StopRun();
  const glm::vec3 stopped = scared.transform().position();
  s.Seconds(0.5);
  EXPECT_EQ(scared.transform().position(), stopped);

  CitizenController& none = Townsman();
  auto* lost = none.gameObject().AddComponent<ChaoticCitizenMovement>();
  s.Frames(1);
  // Without places the run is refused before it starts: the flag stays false and an error is
  // logged, so no index into the empty list is needed.
  lost->StartRun();
  EXPECT_FALSE(lost->_moveStarted);
  EXPECT_TRUE(s.Logged(engine::LogLevel::Error, "no places to run to"));

  CitizenController& burning = Townsman();
  auto* burn = burning.gameObject().AddComponent<BurnedCitizenController>();
  burn->_aiAnimator = burning._characterAnimator;
  burn->_emote = &burning.transform().Find("Emotes/Screaming")->gameObject();
  burning.PlayEmote(CharacterEmote::Screaming);
  s.Frames(1);
  burn->StartRun();
  // He was spawned without a turn, so straight ahead is along z, and one second at 3 units a
  // second gives z = 3. The next wait brings the total to 2.1 s, past his running time.
  s.Seconds(1.0);
  EXPECT_NEAR(burning.transform().position().z, 3.f, 0.1f) << "straight ahead";
  s.Seconds(1.1);
  EXPECT_FALSE(burn->_moveStarted);
  EXPECT_FALSE(Shown(burning, "Screaming"));
  EXPECT_EQ(State(burning), "Death1");
  const float fellAt = burning.transform().position().z;
  s.Seconds(0.5);
  EXPECT_EQ(burning.transform().position().z, fellAt);
}

// The marching group: a town with two townsmen, the attack zone in front of it.
class EnemyGroupTest : public ::testing::Test {
 protected:
  // The group starts at z = 2 and the attack zone lies at z = -8, in front of the townsfolk at z =
  // -12. The half turn makes the group's forward direction point along negative z, so marching
  // lowers Z(). The two townsmen are entered as the level's default characters, and they are the
  // ones expected to die.
  void SetUp() override {
    s.SpawnPlayer();
    auto& level = s.MakeLevel();
    level._levelSubcontroller = s.levelRoot->AddComponent<LevelSubcontroller_1>();
    for (float x : {-2.f, 2.f})
      town.push_back(s.Spawn("templates/level/Citizen", {x, 0, -12}, &s.levelRoot->transform())
                         ->GetComponent<CitizenController>());
    level._defaultCharacters = {town[0], town[1]};
    s.Spawn("templates/level/AttackTarget", {0, 0, -8}, &s.levelRoot->transform());
    groupObj = s.Spawn("templates/level/EnemyGroup", {0, 0, 2}, &s.levelRoot->transform());
    groupObj->transform().SetEulerAngles({0, 180, 0});  // facing the town
    group = groupObj->GetComponent<EnemyGroupAi>();
    s.Frames(1);
  }
  // Press and release get a frame each, so the game sees the pointer go down before it goes up. A
  // touch therefore costs two frames of simulated time.
  void Touch() {
    s.rt().GetInput().PointerDown(9, {10, 10});
    s.Frames(1);
    s.rt().GetInput().PointerUp(9, {10, 10});
    s.Frames(1);
  }
  float Z() { return groupObj->transform().position().z; }
  std::string EnemyState() { return group->_citizens[0]->_characterAnimator->CurrentStateName(); }

  PlayScene s;
  std::vector<CitizenController*> town;
  engine::GameObject* groupObj = nullptr;
  EnemyGroupAi* group = nullptr;
};

TEST_F(EnemyGroupTest, WaitsForTheFirstTouchAndFreezesWhileTheGameIsOver) {
  EXPECT_EQ(EnemyState(), "IdleWeapon");
  s.Seconds(1.0);
  EXPECT_EQ(Z(), 2.f) << "no touch yet";
  s.hub->GameOver = true;
  Touch();
  s.Seconds(0.5);
  EXPECT_EQ(Z(), 2.f) << "a touch while the game is over does not start it";
  s.hub->GameOver = false;
  Touch();
  EXPECT_EQ(EnemyState(), "Walk");
  // Measured after the touch, so the frames spent on it do not count: half a second at 5 units a
  // second gives 2.5. Z falls during the march, hence the start minus the current value.
  const float from = Z();
  s.Seconds(0.5);
  EXPECT_NEAR(from - Z(), 2.5f, 0.1f) << "5 units a second towards the town";
  s.hub->GameOver = true;
  const float frozen = Z();
  s.Seconds(0.5);
  EXPECT_EQ(Z(), frozen);
}

// Reaching the attack zone: the enemies attack, a second later the townsfolk die and
// the level fails.
TEST_F(EnemyGroupTest, ReachingTheTownKillsTheTownsfolkAndFailsTheLevel) {
  Touch();
  while (EnemyState() != "Attack" && engine::Time::time() < 10) s.Frames(1);
  // The loop above also ends after 10 s of game time, so a group that never arrives fails here
  // instead of hanging the test.
  ASSERT_EQ(EnemyState(), "Attack");
  const float attackedAt = engine::Time::time();
  EXPECT_FALSE(group->_moveStarted);
  EXPECT_NE(town[0]->_characterAnimator->CurrentStateName(), "Death1");
  while (s.states.empty() && engine::Time::time() - attackedAt < 3) s.Frames(1);
  // The loop advances in whole frames, so the failure can be seen slightly off the exact second;
  // one and a half frames at 60 a second, 0.025 s, are allowed.
  EXPECT_NEAR(engine::Time::time() - attackedAt, 1.f, 1.5f / 60.f);
  ASSERT_EQ(s.states.size(), 1u);
  EXPECT_EQ(s.states[0], PlayScene::GameState::Fail);
  for (CitizenController* c : town) EXPECT_EQ(c->_characterAnimator->CurrentStateName(), "Death1");
}

// An attack that has begun completes though the group is killed during its wait; a
// dead group never marches again.
TEST_F(EnemyGroupTest, AnAttackBegunCompletesThoughTheGroupDies) {
  Touch();
  while (EnemyState() != "Attack" && engine::Time::time() < 10) s.Frames(1);
  // The group dies halfway through the one-second wait between attack and failure. The 0.6 s after
  // the death carries the time to 1.1 s, past the point where the level must fail.
  s.Seconds(0.5);
  group->PlayDeath();
  EXPECT_EQ(EnemyState(), "Death1");
  EXPECT_FALSE(group->_emote->activeSelf());
  s.Seconds(0.6);
  ASSERT_EQ(s.states.size(), 1u);
  EXPECT_EQ(s.states[0], PlayScene::GameState::Fail);
}

TEST_F(EnemyGroupTest, ADeadGroupNeverMarches) {
  // Killed before the first touch, so the touch that would normally start the march finds a dead
  // group; both its place and its death pose must stay.
  group->PlayDeath();
  Touch();
  s.Seconds(1.0);
  EXPECT_EQ(Z(), 2.f);
  EXPECT_EQ(EnemyState(), "Death1");
}

}  // namespace
