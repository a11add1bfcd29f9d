#pragma once
// A player for tests and the autoplay run: it puts a finger on the on-screen joystick
// and steers the character, as a person would, towards the target the arrow points
// at, around what stands in the way. Call Step() before each frame of a running
// level; it feeds the run's Input and touches nothing else.
//
// Steering plans on a grid over the ground (the footprints of solid colliders, and of
// the pick-ups and losing zones that are not the target, grown by a clearance), with
// A* from the character to the target and a straight line to the furthest point of
// the path in view. A character that stops making way side-steps for a moment.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Object.h"

namespace engine {
class Joystick;
class Transform;
}  // namespace engine

namespace palvo {

class LevelBot {
 public:
  struct Settings {
    float cellSize = 0.5f;         // planning grid, metres
    float clearance = 0.6f;        // kept from obstacles: the character's radius and a margin
    float margin = 12.f;           // the grid reaches this far beyond the character and the target
    int replanFrames = 15;         // a new plan at least this often
    float stickDeflection = 0.9f;  // of the stick's radius
    int pointerId = 7;             // the finger's id in the Input
  };

  LevelBot() : LevelBot(Settings{}) {}
  explicit LevelBot(Settings settings) : settings_(settings) {}

  /// Feeds this frame's finger. Lifts it while there is nothing to do (no level, no
  /// player, the game over, no target left).
  void Step();
  /// Lifts the finger (at once, through the Input).
  void Release();
  bool Holding() const { return holding_; }
  /// The last plan, in world x/z from the character to the target; empty when the
  /// target was steered at directly.
  const std::vector<glm::vec2>& Path() const { return path_; }
  /// The world direction the last step steered (x/z, length 1), or zero.
  glm::vec2 Heading() const { return heading_; }

 private:
  struct Box {
    glm::vec2 min, max;
  };
  void Plan(const glm::vec3& from, const engine::Transform& target, const engine::Transform& player);
  glm::vec2 Steer(const glm::vec3& from, const engine::Transform& target, const engine::Transform& player);
  void Feed(engine::Joystick& joystick, glm::vec2 heading);
  bool Blocked(int x, int z) const;
  bool InView(glm::vec2 a, glm::vec2 b) const;
  glm::ivec2 CellOf(glm::vec2 p) const;
  glm::vec2 CentreOf(glm::ivec2 c) const;

  Settings settings_;
  bool holding_ = false;
  glm::vec2 heading_{0.f};
  // The plan.
  std::vector<glm::vec2> path_;
  std::vector<uint8_t> blocked_;
  glm::vec2 origin_{0.f};
  int width_ = 0, depth_ = 0;
  engine::ObjectId plannedFor_;
  int framesSincePlan_ = 1 << 20;
  // Making way.
  glm::vec3 lastCheck_{0.f};
  int framesSinceCheck_ = 0;
  int sidestepFrames_ = 0;
  float sidestepSign_ = 1.f;
};

}  // namespace palvo
