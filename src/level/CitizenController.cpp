/*
 * Shows a character's mood in two ways: emote bubbles, which are objects switched on and off, and
 * animator states played by name. PlayEmote swaps the bubble and then looks for a matching pose,
 * while PlayAnim plays any state and clears the bubbles on a death. Animator, bubbles and effect
 * are optional references; an unset one is skipped.
 */
#include "level/CitizenController.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/reflect/TypeInfo.h"

namespace Vantor::Palvo {

void CitizenController::Describe(engine::TypeBuilder<CitizenController>& t) {
  RegisterCharacterEmote();
  t.Base<engine::Behaviour>();
  t.Field("_characterAnimator", &CitizenController::_characterAnimator);
  t.Field("_characterEmotesType", &CitizenController::_characterEmotesType);
  t.Field("_characterEmotes", &CitizenController::_characterEmotes);
  t.Field("_effectAppear", &CitizenController::_effectAppear);
  t.Method("ActivateAppearEffect", &CitizenController::ActivateAppearEffect);
  t.Method("DisableEmotes", &CitizenController::DisableEmotes);
  t.Method("PlayEmote", &CitizenController::PlayEmote);
  t.Method("PlayAnim", &CitizenController::PlayAnim);
}

void CitizenController::ActivateAppearEffect() {
  if (engine::GameObject* effect = _effectAppear.Get()) effect->SetActive(true);
}

void CitizenController::DisableEmotes() {
  for (auto& emote : _characterEmotes)
    if (engine::GameObject* go = emote.Get()) go->SetActive(false);
}

void CitizenController::PlayEmote(CharacterEmote newEmote) {
  // Clearing first keeps at most one bubble visible, and none when the new emote has no entry.
  DisableEmotes();
  auto it = std::find(_characterEmotesType.begin(), _characterEmotesType.end(), newEmote);
  const auto index = static_cast<size_t>(it - _characterEmotesType.begin());
  // The type list may be longer than the bubble list, so the index is checked too: with types
  // {Cold, Crying} and one bubble, Crying finds index 1 and gets null.
  engine::GameObject* bubble =
      it != _characterEmotesType.end() && index < _characterEmotes.size() ? _characterEmotes[index].Get() : nullptr;
  if (bubble) bubble->SetActive(true);
  else
    engine::Log::Warning(fmt::format("CitizenController on {}: no emote object for emote {}",
                                     transform().HierarchyPath(), static_cast<int>(newEmote)));
  if (newEmote == CharacterEmote::Party) {
    PlayAnim("Cheers");
    return;
  }
  // A character whose animator has a pose for the emote strikes it (the rig's shiver,
  // sob, sulk, scream or slump); others keep the animation they had.
  engine::Animator* animator = _characterAnimator.Get();
  const engine::EnumInfo* names = engine::TypeRegistry::Instance().FindEnum(typeid(CharacterEmote));
  // The registered enum name serves as the state name, so the emote Cold looks for a state called
  // "Cold".
  const std::string* pose = names ? names->NameOf(static_cast<int64_t>(newEmote)) : nullptr;
  if (animator && pose && animator->HasState(*pose)) animator->Play(*pose);
}

void CitizenController::PlayAnim(const std::string& animName) {
  if (engine::Animator* animator = _characterAnimator.Get()) animator->Play(animName);
  std::string lower = animName;
  // The lambda takes unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find("death") != std::string::npos) DisableEmotes();
}

}  // namespace Vantor::Palvo
