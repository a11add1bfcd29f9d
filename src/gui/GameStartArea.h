#pragma once
// The main screen's tap-to-start area: shown while a freshly built level waits for its
// first tap, hidden from the tap until the next level (or the restarted one) is built.
// The area's GameStartHelper press is wired to StartGame, which starts play only while
// the area is shown, so taps during play never restart anything.
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Vantor::Casual::SDK {

class GameStartArea : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<GameStartArea>& t);

  /// The start tap: GameManager::StartGame and the area hides. Nothing while hidden.
  void StartGame();
  /// Shows the area when the game manager waits on a level that has not started yet.
  void LateUpdate() override;

  engine::Ref<engine::GameObject> _startArea;  // editor-set: the object with the GameStartHelper

 private:
  engine::ObjectId _startedLevel;  // the level instance the last tap started
};

}  // namespace Vantor::Casual::SDK
