#pragma once
// The run-time owner of the skin catalogue, one per scene. It swaps the player's
// character when the worn skin changes (the character lives under PlayerRootObj),
// shows a skin's preview model on the preview stage, lists the skins of a category,
// picks random locked skins for the accumulation reward, and describes skins for
// analytics. Which skins are owned or worn is the game manager's saved progress.
#include <optional>
#include <vector>

#include "core/GenericMBSingletone.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/Sprite.h"
#include "skins/SkinsConfigurationPreset.h"

namespace Vantor::Casual::SDK {

class CustomizeWindowController;

class SkinsController : public Vantor::AppSDK::Core::GenericMBSingletone<SkinsController> {
 public:
  static void Describe(engine::TypeBuilder<SkinsController>& t);

  /// The skins window, when it is built (at its first showing): it takes the catalogue's
  /// icons and the skin last previewed. Until then the catalogue and the saved progress
  /// are all this controller needs.
  void AttachWindow(CustomizeWindowController& window);

  /// Every skin of the category, in catalogue order (a new list).
  std::vector<Skin> GetSkins(SkinUniqueness uniqueness) const;
  /// Puts the skin on: the old character is renamed "..._DELETE" and destroyed (at the
  /// end of the frame), the skin's template is instantiated under PlayerRootObj and
  /// handed to the game manager as the current player, and the skins window's cells
  /// show the new selection. An unknown index changes nothing; a record without a
  /// template leaves the player without a character.
  void ChangeSkin(int skinIndex, bool needShowPreview);
  /// The character template of the worn skin, or of the secondary skin; nullptr
  /// (logged) when the catalogue has no such record.
  engine::GameObject* GetPlayerSkinTemplate(bool getSecondarySkin) const;
  /// Shows the skin's preview model in place of the one shown so far; the skins window
  /// selects the skin.
  void PreparePreview(int skinIndex);
  void RemovePreviewObj();
  void ShowHidePreviewCamera(bool show);
  /// The preview stage: the parent of PreviewRootObj.
  engine::GameObject* GetGarageRoot() const;
  /// The record's unlocked icon; nullptr for an index not in the catalogue.
  engine::Sprite* GetIconForSkin(int skinIndex) const;
  /// The skins window calls this when a colour is picked; the game applies no colour
  /// materials, so nothing changes.
  void ChangeColor(int skinIndex, int color, bool needChangePreview) {}
  std::pair<bool, std::optional<Vantor::AppSDK::Services::SkinInfo>> GetSkinInfo(int skinIndex) const;
  /// A random locked skin of the Accumulation category, or -1.
  int GetRandomSkinForAccumulation() const;
  /// A random locked PrizeMachine skin of the catalogue, or nothing.
  std::optional<int> RequestRandomSkinIndexForChest() const;

  // Editor-set.
  engine::Ref<engine::Transform> PlayerRootObj;
  engine::Ref<engine::Transform> PreviewRootObj;
  engine::Ref<engine::GameObject> PreviewCameraObj;
  engine::Ref<SkinsConfigurationPreset> SkinsPreset;
  /// The skins window once built (not editor-set).
  engine::Ref<CustomizeWindowController> CustomizeUiController;

 private:
  const Skin* FindSkin(int index) const;
  // The skin last previewed, for a window built later.
  std::optional<int> _previewedSkin;
};

}  // namespace Vantor::Casual::SDK
