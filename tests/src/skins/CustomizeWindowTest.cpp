// The skins window on the shipped catalogue and window template: pages and footers, the
// random unlock's selector (blinks, haptics, the purchase in one write), not enough
// coins, and what may happen while the selector runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "feedback/VibrationController.h"
#include "skins/CustomizeWindowController.h"
#include "skins/SkinButton.h"
#include "support/PlayScene.h"

namespace {

using engine::HapticKind;
using engine::PlayerPrefs;
using namespace Vantor::Casual::SDK;

// Fixture that opens the real skins window in a play scene, with a garage and preview root for the
// previewed model. The tests set coins and owned skins straight on the game manager, act through
// the window or its cells, then compare the manager, the saved preferences, the haptic pulses and
// the animator states.
class CustomizeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.SettleCohort();
    s.rt().CreateGameObject("VibrationController")->AddComponent<VibrationController>();
    SkinsController& skins = s.Skins();
    garage = s.rt().CreateGameObject("Garage");
    auto* previewRoot = s.rt().CreateGameObject("PreviewRoot");
    previewRoot->transform().SetParent(&garage->transform());
    skins.PreviewRootObj = &previewRoot->transform();
    auto* canvas = s.rt().CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    s.Spawn("templates/ui/SkinsWindow", glm::vec3(0.f), &canvas->transform());
    window = engine::FindObjectOfType<CustomizeWindowController>(true);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the window
    // pointer without checking it.
    ASSERT_NE(window, nullptr);
    s.Frames(1);  // start steps: the catalogue sets the cells up
    ASSERT_EQ(skins.CustomizeUiController.Get(), window);
    window->InitializeSkinsPages();
    window->ShowHideDetails(true);
    window->GetComponent<engine::Animator>()->Play("ShowWindow");  // as the GUI opens it
    // Half a second of play follows the opening animation, and the pulses are cleared only after
    // it, so each test starts with an empty list.
    s.Seconds(0.5);
    s.rt().GetHaptics().ClearPulses();
  }

  GameManager& Hub() { return s.Hub(); }
  // Finds a cell by the skin it shows, not by its position in the list. It returns null when no
  // cell has that index, and the tests dereference the result directly, so they must ask for
  // indices the catalogue has.
  SkinButton* Cell(int skinIndex) {
    for (auto& ref : window->SkinButtons)
      if (ref && ref->SkinIndex == skinIndex) return ref.Get();
    return nullptr;
  }
  // The frame after the jump gives the pager time to report the new page to the window, which then
  // updates its footer and button.
  void OnPage(int page) {
    window->Pages->JumpToScreen(page);
    s.Frames(1);
  }
  std::vector<HapticKind> Pulses() {
    std::vector<HapticKind> kinds;
    for (const auto& p : s.rt().GetHaptics().Pulses()) kinds.push_back(p.kind);
    return kinds;
  }
  // True only when both buttons are on, so a false result does not say which one is off. A test
  // that needs both off has to check them one by one.
  bool ButtonsEnabled() { return window->UnlockRandomButton->interactable && window->ExitButton->interactable; }
  std::string SavedSkins() { return PlayerPrefs::GetString("skins"); }

  palvo_test::PlayScene s;
  engine::GameObject* garage = nullptr;
  CustomizeWindowController* window = nullptr;
};

// Indices 20-25 are page 1's Common skins; with 20-22 owned three are left.
TEST_F(CustomizeWindowTest, TheSelectorBlinksOverThreeLockedSkinsAndLandsOnTheOneAlreadyPaidFor) {
  GameManager& gm = Hub();
  // Writing the fields directly changes only the running game. The store is written by the
  // purchase, which is why the preferences checked below show what the purchase saved.
  gm.UnlockedSkins = {10, 20, 21, 22};
  gm.CoinsCount = 1000;
  OnPage(1);
  // The price grows with the number of Common skins owned: four give 400 here, and after the
  // purchase the fifth makes the next price 500.
  const int price = gm.GetCurrentSkinCost(false);
  ASSERT_EQ(price, 400) << "four Common skins owned";
  const std::set<int> candidates = {23, 24, 25};

  window->UnlockRandomSkin();
  // Paid and owned at once, in the store too, before anything is shown.
  EXPECT_EQ(gm.CoinsCount, 600);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 600);
  ASSERT_EQ(gm.UnlockedSkins.size(), 5u);
  // The purchase appends the new index to the owned list, so the last element is the skin that was
  // picked.
  const int landed = gm.UnlockedSkins.back();
  EXPECT_TRUE(candidates.count(landed)) << landed;
  EXPECT_EQ(SavedSkins(), "10,20,21,22," + std::to_string(landed));
  EXPECT_TRUE(window->IsSelecting());
  EXPECT_TRUE(Cell(landed)->LockedIcon->activeSelf()) << "the pick keeps its locked look until it is shown";
  EXPECT_FALSE(ButtonsEnabled());

  // Seven steps 0.1 s apart: six single blinks over the candidates, then the triple one.
  std::set<int> blinked;
  int tripled = -1;
  std::vector<size_t> pulsesAt;
  // At 60 frames a second, 42 frames cover the seven steps at 6 frames each.
  for (int frame = 0; frame < 42; ++frame) {  // 0.7 s
    s.Frames(1);
    // The owned cells 20 to 22 are watched as well, so a blink on one of them would make the set
    // differ from the candidates.
    for (int index : {20, 21, 22, 23, 24, 25}) {
      const std::string& state = Cell(index)->SelectorAnimator->CurrentStateName();
      // Single and triple blinks are separate states. The bought skin must therefore also have had
      // a single blink for the set to equal all three candidates.
      if (state == SkinButton::BLINK_STATE) blinked.insert(index);
      if (state == SkinButton::TRIPPLE_BLINK_STATE) tripled = index;
    }
    // Samples on the third frame of each step (frames 2, 8, 14, up to 38), away from the step
    // edges, so a pulse landing a frame early or late does not change the count.
    if (frame % 6 == 2) pulsesAt.push_back(Pulses().size());
  }
  EXPECT_EQ(blinked, candidates) << "every candidate blinks, no other cell does";
  EXPECT_EQ(tripled, landed) << "the last blink is on the skin bought";
  EXPECT_EQ(pulsesAt, (std::vector<size_t>{1, 2, 3, 4, 5, 6, 7})) << "one step every 0.1 s";
  const std::vector<HapticKind> selector(6, HapticKind::Selection);
  std::vector<HapticKind> expected = selector;
  expected.push_back(HapticKind::MediumImpact);  // the collect kind ends it
  EXPECT_EQ(Pulses(), expected);
  // The skin is owned and saved from the first moment, but the worn skin changes only when the
  // triple blink's event arrives.
  EXPECT_NE(PlayerPrefs::GetInt("cskin"), landed) << "not worn before the triple blink ends";

  s.Seconds(1.0);  // the triple blink's event
  EXPECT_FALSE(window->IsSelecting());
  EXPECT_EQ(gm.CurrentSkin, landed);
  EXPECT_EQ(PlayerPrefs::GetInt("cskin"), landed);
  EXPECT_EQ(window->CurrentSelectedSkin, landed) << "previewed";
  EXPECT_TRUE(Cell(landed)->SelectedBG->activeSelf());
  EXPECT_TRUE(ButtonsEnabled());
  EXPECT_EQ(gm.CoinsCount, 600) << "paid once";
  EXPECT_EQ(window->SkinCostText->text, "500") << "the next price";
}

// With 23 the only locked skin on page 1, there is nothing to choose between, so the run of single
// blinks and their Selection pulses is skipped. Locked skins on page 0 do not count, because the
// draw is limited to the current page.
TEST_F(CustomizeWindowTest, ASingleCandidateGetsOnlyTheTripleBlink) {
  GameManager& gm = Hub();
  gm.UnlockedSkins = {10, 20, 21, 22, 24, 25};
  gm.CoinsCount = 2000;
  OnPage(1);
  window->UnlockRandomSkin();
  s.Seconds(0.3);
  EXPECT_EQ(Pulses(), std::vector{HapticKind::MediumImpact});
  s.Seconds(1.0);
  EXPECT_EQ(gm.CurrentSkin, 23);
  EXPECT_TRUE(ButtonsEnabled());
}

TEST_F(CustomizeWindowTest, NotEnoughCoinsShowsTheNoticeAndSpendsNothing) {
  GameManager& gm = Hub();
  OnPage(0);
  // One coin below the price is the closest case that must still be refused.
  gm.CoinsCount = gm.GetCurrentSkinCost(false) - 1;
  const int coins = gm.CoinsCount;
  window->UnlockRandomSkin();
  EXPECT_EQ(window->NotEnoughCoins->CurrentStateName(), "NotEnoughShow");
  // This is longer than a whole run of single blinks, so a selection that started late would show
  // up in the pulses.
  s.Seconds(1.5);
  EXPECT_EQ(gm.CoinsCount, coins);
  // The key is missing altogether, which shows that the refused purchase did not write to the
  // store, not even an unchanged amount.
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_EQ(gm.UnlockedSkins, std::vector<int>{10});
  EXPECT_TRUE(Pulses().empty()) << "no blink started";
  EXPECT_TRUE(ButtonsEnabled());
}

// The pager reports every page change to UpdateUnlockButtonState, which brought the
// buttons back in the middle of the selection.
TEST_F(CustomizeWindowTest, APageChangeDuringTheSelectionKeepsTheButtonsOff) {
  GameManager& gm = Hub();
  gm.CoinsCount = 1000;
  OnPage(0);
  window->UnlockRandomSkin();
  ASSERT_TRUE(window->IsSelecting());
  // Unlike the jump in OnPage, this goes through the pager's normal page change while the selector
  // is still running.
  window->Pages->GoToScreen(1);
  s.Frames(2);
  // Calls the update directly for the page the selection began on, so the check does not depend on
  // which page the pager reported.
  window->UpdateUnlockButtonState(0);
  EXPECT_FALSE(window->UnlockRandomButton->interactable);
  EXPECT_FALSE(window->ExitButton->interactable);
  // Read after the first purchase has been paid, so any difference below would come from the
  // second press.
  const int coins = gm.CoinsCount;
  window->UnlockRandomSkin();  // a second press (by the protocol, say) buys nothing
  EXPECT_EQ(gm.CoinsCount, coins);
  s.Seconds(3);
  EXPECT_FALSE(window->IsSelecting());
  EXPECT_TRUE(ButtonsEnabled());
}

TEST_F(CustomizeWindowTest, ClosingTheWindowDuringTheSelectionShowsTheSkinAtOnce) {
  GameManager& gm = Hub();
  gm.CoinsCount = 1000;
  OnPage(0);
  window->UnlockRandomSkin();
  const int landed = gm.UnlockedSkins.back();
  // A quarter of a second falls in the middle of the single blinks, before the pick has been
  // revealed.
  s.Seconds(0.25);
  // Hiding the details ends the selection within the call itself: the skin is worn and the buttons
  // are back before another frame runs.
  window->ShowHideDetails(false);
  EXPECT_FALSE(window->IsSelecting());
  EXPECT_EQ(gm.CurrentSkin, landed);
  EXPECT_TRUE(ButtonsEnabled());
  const size_t pulses = Pulses().size();
  s.Seconds(2);
  EXPECT_EQ(Pulses().size(), pulses) << "the selector stopped";
  // With one Common skin owned the price is 100, so 1000 becomes 900, and closing early neither
  // refunds nor charges again.
  EXPECT_EQ(gm.CoinsCount, 900);
}

// A cell index below 10 computed page -1, which the page operations read as "the
// pager's page".
TEST_F(CustomizeWindowTest, PagesOfIndicesIncludingThoseBelowTen) {
  // A page holds ten indices starting at 10, so 37 gives 37 / 10 - 1 = 2 and 52 gives 4. Indices
  // below 10 would give -1 and are expected on page 0 instead.
  const std::pair<int, int> cases[] = {{0, 0}, {5, 0}, {9, 0}, {10, 0}, {19, 0}, {20, 1}, {37, 2}, {52, 4}};
  for (auto [index, page] : cases) EXPECT_EQ(SkinButton::PageOf(index), page) << index;
  // Gives a cell on page 0 an index below 10. It must not turn up among the locked cells when
  // another page is open.
  Cell(18)->SkinIndex = 5;
  OnPage(1);
  // Passing -1 asks for the page the pager is on. The result holds positions in SkinButtons, not
  // skin indices, so each one is looked up before comparing.
  const std::vector<int> page1 = window->GetLockedSkinsOnPage(-1);
  for (int position : page1) EXPECT_NE(window->SkinButtons[static_cast<size_t>(position)]->SkinIndex, 5);
}

TEST_F(CustomizeWindowTest, EachPageShowsItsCategorysFooterAndOnlyCommonPagesSell) {
  GameManager& gm = Hub();
  gm.CoinsCount = 5000;
  const std::pair<int, SkinUniqueness> pages[] = {{0, SkinUniqueness::Common},
                                                  {1, SkinUniqueness::Common},
                                                  {2, SkinUniqueness::PrizeMachine},
                                                  {3, SkinUniqueness::Accumulation},
                                                  {4, SkinUniqueness::SurpriseChest}};
  for (auto [page, category] : pages) {
    SCOPED_TRACE(page);
    OnPage(page);  // the pager reports the page itself
    // Each group is checked on each page, so a footer left over from the previous page fails as
    // well as a missing one.
    EXPECT_EQ(window->ButtonsGroup->activeSelf(), category == SkinUniqueness::Common);
    EXPECT_EQ(window->PrizeMachineGroup->activeSelf(), category == SkinUniqueness::PrizeMachine);
    EXPECT_EQ(window->AccumulationGroup->activeSelf(), category == SkinUniqueness::Accumulation);
    EXPECT_EQ(window->SurpriseChestGroup->activeSelf(), category == SkinUniqueness::SurpriseChest);
  }
  // There are plenty of coins here, so the refusal can only come from the page's category and not
  // from the price.
  OnPage(2);
  window->UnlockRandomSkin();
  EXPECT_EQ(gm.CoinsCount, 5000) << "nothing is sold on a prize-machine page";
  EXPECT_FALSE(window->IsSelecting());
}

TEST_F(CustomizeWindowTest, OpeningGoesToTheFirstLockedCommonSkinsPage) {
  GameManager& gm = Hub();
  // These are all the Common skins of page 0, so the first locked one is 20, which lies on page 1.
  gm.UnlockedSkins = {10, 11, 12, 13, 14, 15, 16, 17, 18};
  window->OpenStartPage();
  s.Frames(1);
  EXPECT_EQ(window->CurrentPage(), 1);
  for (int i = 20; i <= 25; ++i) gm.UnlockedSkins.push_back(i);
  // With 20 to 25 owned too, no Common skin is left to offer, and 37 / 10 - 1 = 2 gives the page
  // of the selected skin.
  window->CurrentSelectedSkin = 37;
  window->OpenStartPage();
  s.Frames(1);
  EXPECT_EQ(window->CurrentPage(), 2) << "no locked Common skin: the selected skin's page";
}

TEST_F(CustomizeWindowTest, PressingAnOwnedCellWearsItAndAWornOneChangesNothing) {
  GameManager& gm = Hub();
  gm.UnlockedSkins = {10, 12};
  // The owned list was changed directly, so the cells have to be refreshed before their buttons
  // reflect it.
  window->UpdateAllButtons();
  EXPECT_FALSE(Cell(11)->gameObject().GetComponent<engine::Button>()->interactable) << "locked";
  Cell(12)->OnSkinButtonPressed();
  EXPECT_EQ(gm.CurrentSkin, 12);
  EXPECT_EQ(window->CurrentSelectedSkin, 12);
  EXPECT_TRUE(Cell(12)->SelectedBG->activeSelf());
  EXPECT_TRUE(Cell(10)->NotSelectedBG->activeSelf());
  // The frame lets the previous character be removed, so the root holds only the new one when it
  // is remembered.
  s.Frames(1);
  engine::Transform& root = *s.skins->PlayerRootObj;
  ASSERT_EQ(root.childCount(), 1u);
  engine::GameObject* worn = &root.GetChild(0)->gameObject();
  Cell(12)->OnSkinButtonPressed();
  s.Frames(1);
  // Comparing addresses proves that it is the same object. A fresh character made from the same
  // template would look alike but fail here.
  EXPECT_EQ(&root.GetChild(0)->gameObject(), worn) << "the worn skin is not put on again";
}

TEST_F(CustomizeWindowTest, APrizeMachineSkinIsOfferedOnlyWhileOneIsLocked) {
  GameManager& gm = Hub();
  std::set<int> offered;
  for (int i = 0; i < 40; ++i)
    if (auto skin = s.skins->RequestRandomSkinIndexForChest()) offered.insert(*skin);
  // Forty draws are enough to see all five skins: with even odds, one given skin is missed with a
  // chance of 0.8 to the 40th power, about 0.01 percent.
  EXPECT_EQ(offered, (std::set<int>{30, 31, 32, 33, 34}));
  for (int i = 30; i <= 34; ++i) gm.UnlockedSkins.push_back(i);
  // With every skin of the pool owned, the request returns an empty optional and not an index, so
  // callers must test it before reading it.
  EXPECT_FALSE(s.skins->RequestRandomSkinIndexForChest().has_value());
  EXPECT_TRUE(s.Logged(engine::LogLevel::Info, "[Vantor] Skin for reward non available"));
}

}  // namespace
