/*
 * Joins the skin catalogue to the scene, to the game manager's progress and to the skins window.
 * ChangeSkin looks up the record, replaces the model under PlayerRootObj, then tells the game
 * manager and last the window; PreparePreview does the like for the preview stage. The window may
 * be built late, so calls to it are skipped while CustomizeUiController is empty, and
 * _previewedSkin keeps the last preview for AttachWindow to replay. The random pickers only choose
 * an index; they neither unlock the skin nor put it on.
 */
#include "skins/SkinsController.h"

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/SdkLogger.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "level/PlayerController.h"
#include "skins/CustomizeWindowController.h"

namespace Vantor::Casual::SDK {

using Vantor::AppSDK::Core::SdkLogger;

void SkinsController::Describe(engine::TypeBuilder<SkinsController>& t) {
  // RegisterSkinsTypes makes this call too, so the enum can be registered more than once in a run.
  RegisterSkinUniqueness();
  t.Base<Vantor::AppSDK::Core::GenericMBSingletone<SkinsController>>();
  t.Field("PlayerRootObj", &SkinsController::PlayerRootObj);
  t.Field("PreviewRootObj", &SkinsController::PreviewRootObj);
  t.Field("PreviewCameraObj", &SkinsController::PreviewCameraObj);
  t.Field("SkinsPreset", &SkinsController::SkinsPreset);
  t.Field("CustomizeUiController", &SkinsController::CustomizeUiController);
  t.Method("ChangeSkin", &SkinsController::ChangeSkin);
  t.Method("PreparePreview", &SkinsController::PreparePreview);
  t.Method("RemovePreviewObj", &SkinsController::RemovePreviewObj);
  t.Method("ShowHidePreviewCamera", &SkinsController::ShowHidePreviewCamera);
  t.Method("ChangeColor", &SkinsController::ChangeColor);
  t.Method("GetRandomSkinForAccumulation", &SkinsController::GetRandomSkinForAccumulation);
}

void SkinsController::AttachWindow(CustomizeWindowController& window) {
  CustomizeUiController = &window;
  // The window takes the catalogue first, so that its cells can exist before one of them is
  // selected. The preset is passed on as it is, which means nullptr when SkinsPreset is not set.
  window.InitializeFromPreset(SkinsPreset.Get());
  if (_previewedSkin) window.SelectSkin(*_previewedSkin);
}

// A missing preset and an unknown index both give nullptr, so callers need one check for the two.
// The record still belongs to the preset.
const Skin* SkinsController::FindSkin(int index) const {
  const SkinsConfigurationPreset* preset = SkinsPreset.Get();
  return preset ? preset->GetSkinById(index) : nullptr;
}

// The records are copied, so changing the list leaves the catalogue as it was. Without a preset
// the list is empty.
std::vector<Skin> SkinsController::GetSkins(SkinUniqueness uniqueness) const {
  std::vector<Skin> out;
  if (const SkinsConfigurationPreset* preset = SkinsPreset.Get())
    for (const Skin& s : preset->Skins)
      if (s.Uniqueness == uniqueness) out.push_back(s);
  return out;
}

void SkinsController::ChangeSkin(int skinIndex, bool needShowPreview) {
  const Skin* skin = FindSkin(skinIndex);
  if (!skin) {
    SdkLogger::Info(fmt::format("Skin {} does not exist", skinIndex));
    return;
  }
  engine::Transform* root = PlayerRootObj.Get();
  // The root is checked before anything is destroyed, so a scene without one keeps its state.
  if (!root) {
    engine::Log::Error(fmt::format("SkinsController on {}: no PlayerRootObj; skin {} is not put on",
                                   transform().HierarchyPath(), skinIndex));
    return;
  }
  // The old character stays until the end of the frame; the new name tells it apart.
  for (engine::Transform* child : std::vector<engine::Transform*>(root->Children())) {
    // The loop runs over a copy of the child list, so changes to the root's children cannot
    // disturb it. A child called "Hero" becomes "Hero_DELETE", and a search by the old name no
    // longer finds it.
    child->gameObject().SetName(child->gameObject().name() + "_DELETE");
    engine::Destroy(&child->gameObject());
  }
  engine::GameObject* templ = skin->SkinTemplate.Get();
  if (!templ) {
    SdkLogger::Info(fmt::format("SkinTemplate for {} skin does not exist. Instantiation failed", skinIndex));
    return;
  }
  engine::GameObject* character = engine::Instantiate(*templ, root);
  // A template without a PlayerController still gives a visible character; player is then nullptr,
  // and the game manager receives it as such.
  PlayerController* player = character ? character->GetComponent<PlayerController>() : nullptr;
  if (!player)
    engine::Log::Error(fmt::format("SkinsController: the template of skin {} has no PlayerController on its root",
                                   skinIndex));
  if (needShowPreview) PreparePreview(skinIndex);
  // The cells are refreshed after the game manager has the new index, since they show which skin
  // is worn.
  if (GameManager* gm = GameManager::Instance()) gm->SwitchCurrentSkin(skinIndex, player);
  if (CustomizeWindowController* window = CustomizeUiController.Get()) window->UpdateAllButtons();
}

engine::GameObject* SkinsController::GetPlayerSkinTemplate(bool getSecondarySkin) const {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    engine::Log::Error("SkinsController: no game manager to say which skin is worn");
    return nullptr;
  }
  // The game manager holds only indices; the template comes from the catalogue. The result can
  // also be nullptr without a log, when the record exists but its template reference is empty.
  const int index = getSecondarySkin ? gm->SecondarySkin : gm->CurrentSkin;
  const Skin* skin = FindSkin(index);
  if (!skin) {
    SdkLogger::Info(fmt::format("Skin {} does not exist", index));
    return nullptr;
  }
  return skin->SkinTemplate.Get();
}

void SkinsController::PreparePreview(int skinIndex) {
  const Skin* skin = FindSkin(skinIndex);
  if (!skin) {
    SdkLogger::Info(fmt::format("Skin {} does not exist", skinIndex));
    return;
  }
  // The old model goes before the new template is checked, so a record without a preview template
  // leaves the stage empty.
  RemovePreviewObj();
  engine::Transform* root = PreviewRootObj.Get();
  if (engine::GameObject* templ = skin->SkinPreviewTemplate.Get(); templ && root) engine::Instantiate(*templ, root);
  // Remembered even when no model could be shown or no window exists yet; AttachWindow selects
  // this skin later.
  _previewedSkin = skinIndex;
  if (CustomizeWindowController* window = CustomizeUiController.Get()) window->SelectSkin(skinIndex);
}

void SkinsController::RemovePreviewObj() {
  if (engine::Transform* root = PreviewRootObj.Get())
    for (engine::Transform* child : root->Children()) engine::Destroy(&child->gameObject());
}

void SkinsController::ShowHidePreviewCamera(bool show) {
  if (engine::GameObject* cam = PreviewCameraObj.Get()) cam->SetActive(show);
}

engine::GameObject* SkinsController::GetGarageRoot() const {
  engine::Transform* root = PreviewRootObj.Get();
  // nullptr when PreviewRootObj is not set or has no parent of its own.
  engine::Transform* garage = root ? root->parent() : nullptr;
  return garage ? &garage->gameObject() : nullptr;
}

engine::Sprite* SkinsController::GetIconForSkin(int skinIndex) const {
  const Skin* skin = FindSkin(skinIndex);
  return skin ? skin->IconUnlocked.Get() : nullptr;
}

std::pair<bool, std::optional<Vantor::AppSDK::Services::SkinInfo>> SkinsController::GetSkinInfo(int skinIndex) const {
  if (const SkinsConfigurationPreset* preset = SkinsPreset.Get()) return preset->GetSkinInfo(skinIndex);
  return {false, std::nullopt};
}

// Gives -1 both when every skin of the category is owned and when there is no game manager; only
// the second is logged as an error.
int SkinsController::GetRandomSkinForAccumulation() const {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    engine::Log::Error("SkinsController: no game manager to say which skins are owned");
    return -1;
  }
  std::vector<int> locked;
  for (const Skin& s : GetSkins(SkinUniqueness::Accumulation))
    if (!gm->IsSkinUnlocked(s.Index)) locked.push_back(s.Index);
  if (locked.empty()) return -1;
  // The upper bound of Range is exclusive: with locked skins 4, 9 and 12 the call is Range(0, 3),
  // which gives position 0, 1 or 2. The check for an empty list above keeps the range from being
  // empty.
  return locked[static_cast<size_t>(engine::Random::Current().Range(0, static_cast<int>(locked.size())))];
}

std::optional<int> SkinsController::RequestRandomSkinIndexForChest() const {
  // In catalogue order, which is the window's cell order, so the draw is the one the
  // window's cells gave.
  GameManager* gm = GameManager::Instance();
  // Without a game manager the pool stays empty, so the caller gets the same answer as when every
  // PrizeMachine skin is owned. Nothing is reserved by the draw: a second call can return the same
  // skin until it is unlocked.
  std::vector<int> pool;
  if (gm)
    for (const Skin& s : GetSkins(SkinUniqueness::PrizeMachine))
      if (!gm->IsSkinUnlocked(s.Index)) pool.push_back(s.Index);
  if (pool.empty()) {
    SdkLogger::Info("Skin for reward non available");
    return std::nullopt;
  }
  const int skin = pool[static_cast<size_t>(engine::Random::Current().Range(0, static_cast<int>(pool.size())))];
  SdkLogger::Info(fmt::format("Skin for reward is available. Use id {}", skin));
  return skin;
}

}  // namespace Vantor::Casual::SDK
