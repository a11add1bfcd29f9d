// The shipped effects: every entry of the cohorts' particle records is filled, pick-ups
// burst on the player (additive, with a colour range from data) and the bursts remove
// themselves; an empty entry skips its effect; the score text stands, fades and goes.
#include <gtest/gtest.h>

#include "core/SpecificConfigurationProfile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TextMesh.h"
#include "engine/setup/StandardModules.h"
#include "gui/FloatingText.h"
#include "gui/ParticleController.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using Vantor::Casual::SDK::FloatingText;
using Vantor::Casual::SDK::ParticleConfig;
using Vantor::Casual::SDK::ParticleController;
using Vantor::Casual::SDK::SpecificConfigurationProfile;

class ParticleControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::InstallRender(s.rt());  // particles advance (and remove themselves) in the render step
    s.Hub();
    player = s.rt().CreateGameObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition({3, 0, 4});
    particles = s.rt().CreateGameObject("ParticleController")->AddComponent<ParticleController>();
    particles->_particleConfig = Shipped("config/specific_control");
    s.Frames(1);
  }
  // The config comes back by value, so a test that clears an entry on the controller changes only
  // the controller's copy and not the loaded profile.
  ParticleConfig Shipped(const std::string& path) {
    return s.rt().Assets().Load<SpecificConfigurationProfile>(path)->ParticleConfig;
  }
  // Searches beneath the player only, so a burst counts here because it was parented to the
  // player. The pointers are borrowed, and they dangle once a burst has removed itself.
  std::vector<engine::ParticleSystem*> Bursts() const { return player->GetComponentsInChildren<engine::ParticleSystem>(); }

  PlayScene s;
  engine::GameObject* player = nullptr;
  ParticleController* particles = nullptr;
};

TEST_F(ParticleControllerTest, EveryShippedCohortFillsEveryEffect) {
  for (const char* path : {"config/specific_control", "config/specific_test"}) {
    const ParticleConfig c = Shipped(path);
    EXPECT_TRUE(c.CoinsParticleTemplate && c.KeysTemplate && c.SkinUnlockedTemplate && c.SimpleCollectibleScore) << path;
    // The check above does not stop the test, so an empty entry still gets here. The null tests in
    // this loop and below it let such an entry be reported as a failure rather than dereferenced.
    for (const engine::GameObject* burst : {c.CoinsParticleTemplate.Get(), c.KeysTemplate.Get(), c.SkinUnlockedTemplate.Get()})
      if (burst) {
        EXPECT_NE(burst->GetComponent<engine::ParticleSystem>(), nullptr) << path;
      }
    if (c.SimpleCollectibleScore) {
      EXPECT_NE(c.SimpleCollectibleScore->GetComponent<FloatingText>(), nullptr) << path;
    }
  }
}

TEST_F(ParticleControllerTest, PickUpsBurstOnThePlayerAndTheBurstsRemoveThemselves) {
  // One coin gain and one key gain are raised before the same frame, and each brings one burst,
  // hence the two expected below.
  s.Hub().IncreaseCoins(false);
  s.Hub().IncreaseKeys();
  s.Frames(1);
  const auto bursts = Bursts();
  ASSERT_EQ(bursts.size(), 2u);
  for (engine::ParticleSystem* ps : bursts) {
    // A parent without a parent of its own means the burst hangs directly under a root object; the
    // next check shows that this root is the player.
    EXPECT_EQ(ps->transform().parent()->parent(), nullptr);
    EXPECT_EQ(&ps->transform().parent()->gameObject(), player) << "moves with the player";
    EXPECT_EQ(ps->blendMode, engine::ParticleBlendMode::Additive) << "from data";
    EXPECT_TRUE(ps->startColorMax.has_value()) << "a colour range from data";
    EXPECT_GT(ps->particleCount(), 0);
  }
  // Two seconds have to outlast both effects completely. The pointers in bursts must not be used
  // after this step, which is why the player's children are searched again.
  s.Seconds(2);
  EXPECT_TRUE(Bursts().empty()) << "a finished burst destroys itself";
}

TEST_F(ParticleControllerTest, AnEmptyEntrySkipsItsEffectQuietly) {
  particles->_particleConfig.KeysTemplate = nullptr;
  s.Hub().IncreaseKeys();
  s.Frames(1);
  EXPECT_TRUE(Bursts().empty());
  EXPECT_FALSE(s.Logged(engine::LogLevel::Warning, "ParticleController"));
  EXPECT_FALSE(s.Logged(engine::LogLevel::Error, "ParticleController"));
}

TEST_F(ParticleControllerTest, ScoreTextStandsWhereItWasMadeFadesAndGoes) {
  engine::GameObject* coin = s.rt().CreateGameObject("Coin");
  coin->transform().SetPosition({-2, 1, 6});
  // The amount 5 becomes the text "+5", and the coin supplies only the starting place.
  particles->PlayScoreIncrease(coin, 5);
  s.Frames(1);
  FloatingText* text = engine::FindObjectOfType<FloatingText>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->textMesh.Get()->text, "+5");
  EXPECT_EQ(text->transform().parent(), nullptr);
  // Copied before the coin moves away, so the later comparison shows that the text held its place
  // by itself.
  const glm::vec3 at = text->transform().position();
  EXPECT_EQ(at, glm::vec3(-2, 1, 6)) << "at the collectible";
  coin->transform().SetPosition({10, 0, 10});
  s.Seconds(0.5);
  EXPECT_EQ(text->transform().position(), at) << "not attached to the collectible";
  EXPECT_LT(text->Alpha(), 0.7f) << "with FadeEnd and a 1 s life the fade starts at once";
  EXPECT_GT(text->Alpha(), 0.3f);
  // With the half second above this makes 1.1 s, just past the life of 1 s. The text is looked up
  // afresh because the old pointer no longer refers to a live object.
  s.Seconds(0.6);
  EXPECT_EQ(engine::FindObjectOfType<FloatingText>(), nullptr) << "gone after its life";
}

}  // namespace
