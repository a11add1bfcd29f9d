#pragma once
// Joins the player and the cameras to each level the game manager builds, for as long
// as the game manager does not do it itself: it puts on the worn skin when there is no
// player character, takes the new level's LevelController as the current one and
// resets the player into it, and makes the virtual cameras follow the player.
// Each step looks first whether it is already done, so once the game manager wires
// its levels itself this component finds nothing left to do.
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/vcam/VirtualCamera.h"

namespace Vantor::Casual::SDK {

class LevelWiring : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<LevelWiring>& t);

  /// After the frame's updates, so a level built during them is wired before it starts.
  void LateUpdate() override;
  /// The same steps at once (a level was just built outside the frame's updates).
  void WireNow() { LateUpdate(); }

  /// Editor-set: cameras whose follow target becomes the player (when the game manager tracks).
  std::vector<engine::Ref<engine::VirtualCamera>> _virtualCameras;

 private:
  engine::ObjectId _wiredLevel;    // the level instance last joined
  engine::ObjectId _skinTriedFor;  // the level for which a missing character was last put on
};

}  // namespace Vantor::Casual::SDK
