/*
 * Plays a level by steering the player with a simulated finger on the on-screen joystick. Step
 * reads the current target from the level, Steer turns it into a heading on the ground plane, and
 * Feed presses and drags the stick to match. Steer follows a path that Plan finds with A* over a
 * grid of blocked cells; InView and CellOf keep using the grid of the last Plan. Without a target
 * or joystick the finger is lifted.
 */
#include "level/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "core/GameManager.h"
#include "engine/object/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "level/CollectibleObject.h"
#include "level/GameEndHelper.h"
#include "level/LevelController.h"
#include "level/PlayerController.h"

namespace palvo {

using Vantor::Casual::SDK::GameManager;
using Vantor::Casual::SDK::LevelController;
using Vantor::Casual::SDK::PlayerController;

namespace {

glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }

// What the character must keep out of: solid things it would bump into (not the
// ground under it, not what hangs over its head), and triggers it must not enter on
// the way: another pick-up (it would be carried off instead) or a losing zone.
bool IsObstacle(const engine::Collider& c, const engine::Transform& player, const engine::Transform& target) {
  // The target's own colliders are skipped, since a wanted pick-up would otherwise block the way
  // to itself.
  if (c.transform().IsChildOf(player) || c.transform().IsChildOf(target)) return false;
  if (c.isTrigger()) {
    if (c.GetComponent<Vantor::Palvo::CollectibleObject>()) return true;
    auto* end = c.GetComponent<Vantor::Casual::SDK::GameEndHelper>();
    return end && end->isFailed;
  }
  const engine::Bounds b = c.bounds();
  // Heights are in world units: a kerb up to 0.2 and a beam starting at 2.5 are ignored, a crate
  // from 0 to 1 blocks.
  return b.max().y > 0.3f && b.min().y < 2.2f;
}

}  // namespace

void LevelBot::Release() {
  if (holding_) {
    engine::Input& input = engine::Runtime::Current().GetInput();
    input.PointerUp(settings_.pointerId, input.MousePosition());
  }
  holding_ = false;
  heading_ = {0.f, 0.f};
}

void LevelBot::Step() {
  GameManager* gm = GameManager::Instance();
  PlayerController* player = gm ? gm->CurrentPlayerController.Get() : nullptr;
  LevelController* level = gm ? gm->CurrentLevelController.Get() : nullptr;
  bool isGoal = false;
  engine::Transform* target = level && gm && !gm->GameOver ? level->GetCurrentTarget(isGoal) : nullptr;
  engine::Joystick* joystick = player ? player->CurrentJoystick() : nullptr;
  if (!target || !joystick) {
    Release();
    return;
  }
  const glm::vec3 from = player->transform().position();
  Feed(*joystick, Steer(from, *target, player->transform()));
}

glm::vec2 LevelBot::Steer(const glm::vec3& from, const engine::Transform& target, const engine::Transform& player) {
  const glm::vec2 here = Flat(from);
  const glm::vec2 goal = Flat(target.position());

  // A character pressed against something sees its way blocked: side-step a little.
  if (++framesSinceCheck_ >= 60) {
    // Tested every 60 calls: less than 0.3 units of progress while pressing counts as stuck.
    if (holding_ && glm::distance(Flat(lastCheck_), here) < 0.3f) {
      sidestepFrames_ = 20;
      sidestepSign_ = -sidestepSign_;
      // A count this large passes the replan test below, so the path is rebuilt at once.
      framesSincePlan_ = 1 << 20;
    }
    lastCheck_ = from;
    framesSinceCheck_ = 0;
  }

  if (target.GetInstanceId() != plannedFor_ || ++framesSincePlan_ >= settings_.replanFrames) Plan(from, target, player);

  glm::vec2 aim = goal;
  if (glm::distance(here, goal) > 1.f && !path_.empty()) {
    // The furthest point of the path that can be walked to in a straight line.
    aim = path_.front();
    for (const glm::vec2& p : path_)
      if (InView(here, p)) aim = p;
  }
  glm::vec2 d = aim - here;
  // Standing on the aim point gives no direction, so the goal is used; on the goal itself the
  // heading is zero.
  if (glm::length(d) < 1e-4f) d = goal - here;
  if (glm::length(d) < 1e-4f) return heading_ = {0.f, 0.f};
  d = glm::normalize(d);
  if (sidestepFrames_ > 0) {
    --sidestepFrames_;
    // The sideways part outweighs the forward one: d = (0, 1) with sign 1 becomes (-1.5, 1),
    // normalised to about (-0.83, 0.55).
    d = glm::normalize(d + sidestepSign_ * glm::vec2(-d.y, d.x) * 1.5f);
  }
  return heading_ = d;
}

void LevelBot::Plan(const glm::vec3& from, const engine::Transform& target, const engine::Transform& player) {
  // Stored before any early return, so a failed search also waits for the replan interval. Its
  // empty path makes Steer head straight for the goal.
  plannedFor_ = target.GetInstanceId();
  framesSincePlan_ = 0;
  path_.clear();
  const glm::vec2 here = Flat(from);
  const glm::vec2 goal = Flat(target.position());
  const float cell = settings_.cellSize;
  // For here (0, 0), goal (10, 4), margin 5 and cell 0.5, the origin is (-5, -5), the extent (20,
  // 14) and the grid 40 by 28 cells.
  origin_ = glm::min(here, goal) - settings_.margin;
  const glm::vec2 extent = glm::max(here, goal) + settings_.margin - origin_;
  // The cap holds the grid to a million cells; a goal beyond it falls outside and ends the search.
  width_ = std::clamp(static_cast<int>(std::ceil(extent.x / cell)), 1, 1000);
  depth_ = std::clamp(static_cast<int>(std::ceil(extent.y / cell)), 1, 1000);
  blocked_.assign(static_cast<size_t>(width_) * static_cast<size_t>(depth_), 0);

  for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>()) {
    if (!IsObstacle(*c, player, target)) continue;
    const engine::Bounds b = c->bounds();
    // Growing the footprint by the clearance lets the search treat the character as a point.
    const glm::vec2 lo = Flat(b.min()) - settings_.clearance;
    const glm::vec2 hi = Flat(b.max()) + settings_.clearance;
    // Clamping keeps the indices in the grid; a collider wholly outside yields an empty range.
    const glm::ivec2 a = glm::max(CellOf(lo), glm::ivec2(0));
    const glm::ivec2 z = glm::min(CellOf(hi), glm::ivec2(width_ - 1, depth_ - 1));
    for (int j = a.y; j <= z.y; ++j)
      for (int i = a.x; i <= z.x; ++i) {
        const glm::vec2 p = CentreOf({i, j});
        if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y)
          blocked_[static_cast<size_t>(j) * static_cast<size_t>(width_) + static_cast<size_t>(i)] = 1;
      }
  }

  const glm::ivec2 goalCell = CellOf(goal);
  auto index = [&](glm::ivec2 c) { return static_cast<size_t>(c.y) * static_cast<size_t>(width_) + static_cast<size_t>(c.x); };
  auto inside = [&](glm::ivec2 c) { return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < depth_; };
  if (!inside(goalCell)) return;
  blocked_[index(goalCell)] = 0;  // the target itself may stand in a grown footprint

  // A character squeezed into a grown footprint starts from the nearest free cell.
  glm::ivec2 start = CellOf(here);
  if (!inside(start)) return;
  // Breadth-first over four neighbours, so the first free cell met is the fewest steps away. If
  // there is none, the path stays empty.
  if (blocked_[index(start)]) {
    std::vector<uint8_t> seen(blocked_.size(), 0);
    std::queue<glm::ivec2> open;
    open.push(start);
    seen[index(start)] = 1;
    bool found = false;
    while (!open.empty() && !found) {
      const glm::ivec2 c = open.front();
      open.pop();
      for (glm::ivec2 s : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
        const glm::ivec2 n = c + s;
        if (!inside(n) || seen[index(n)]) continue;
        seen[index(n)] = 1;
        if (!blocked_[index(n)]) {
          start = n;
          found = true;
          break;
        }
        open.push(n);
      }
    }
    if (!found) return;
  }

  // A* over eight neighbours; a diagonal step needs both of its sides free.
  const float inf = 1e30f;
  std::vector<float> cost(blocked_.size(), inf);
  // Holds each cell's predecessor; the start keeps -1, which ends the trace back from the goal.
  std::vector<int32_t> from_(blocked_.size(), -1);
  using Entry = std::pair<float, int32_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  auto h = [&](glm::ivec2 c) {
    const glm::vec2 d = glm::abs(glm::vec2(c - goalCell));
    // The exact cost on an open grid, so it does not overestimate: 5 by 2 cells give 5 + 0.414 * 2
    // = 5.83, two diagonal steps and three straight ones.
    return std::max(d.x, d.y) + 0.41421356f * std::min(d.x, d.y);
  };
  cost[index(start)] = 0;
  open.push({h(start), static_cast<int32_t>(index(start))});
  bool reached = false;
  while (!open.empty()) {
    const auto [f, i] = open.top();
    open.pop();
    const glm::ivec2 c(i % width_, i / width_);
    if (c == goalCell) {
      reached = true;
      break;
    }
    // f minus h is the cost at the time of the push; if a cheaper way was found since, it exceeds
    // the stored cost.
    if (f - h(c) > cost[static_cast<size_t>(i)] + 1e-4f) continue;  // a stale entry
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dz == 0) continue;
        const glm::ivec2 n = c + glm::ivec2(dx, dz);
        if (!inside(n) || blocked_[index(n)]) continue;
        if (dx != 0 && dz != 0 && (Blocked(c.x + dx, c.y) || Blocked(c.x, c.y + dz))) continue;
        const float step = (dx != 0 && dz != 0) ? 1.41421356f : 1.f;
        const float g = cost[static_cast<size_t>(i)] + step;
        if (g < cost[index(n)]) {
          cost[index(n)] = g;
          from_[index(n)] = i;
          open.push({g + h(n), static_cast<int32_t>(index(n))});
        }
      }
  }
  if (!reached) return;  // no way round: steer straight at it
  for (int32_t i = static_cast<int32_t>(index(goalCell)); i >= 0; i = from_[static_cast<size_t>(i)])
    path_.push_back(CentreOf({i % width_, i / width_}));
  std::reverse(path_.begin(), path_.end());
  // The last point becomes the target's exact position instead of its cell's centre.
  path_.back() = goal;
}

bool LevelBot::Blocked(int x, int z) const {
  // Outside the grid counts as blocked, so InView does not look past its edge.
  if (x < 0 || z < 0 || x >= width_ || z >= depth_) return true;
  return blocked_[static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x)] != 0;
}

bool LevelBot::InView(glm::vec2 a, glm::vec2 b) const {
  const float length = glm::distance(a, b);
  // Samples lie at most half a cell apart: 1.1 units with cell 0.5 take ceil(1.1 / 0.25) = 5
  // steps. The start point is not tested, so a character inside a grown footprint can still look
  // out.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / (settings_.cellSize * 0.5f))));
  for (int s = 1; s <= steps; ++s) {
    const glm::ivec2 c = CellOf(a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps)));
    if (Blocked(c.x, c.y)) return false;
  }
  return true;
}

glm::ivec2 LevelBot::CellOf(glm::vec2 p) const {
  // The floor matters below zero: -0.5 must land in cell -1, while truncation would put it in cell
  // 0, inside the grid.
  return glm::ivec2(glm::floor((p - origin_) / settings_.cellSize));
}

glm::vec2 LevelBot::CentreOf(glm::ivec2 c) const { return origin_ + (glm::vec2(c) + 0.5f) * settings_.cellSize; }

void LevelBot::Feed(engine::Joystick& joystick, glm::vec2 heading) {
  engine::Input& input = engine::Runtime::Current().GetInput();
  engine::RectTransform* background = joystick.background.Get();
  engine::RectTransform* area = joystick.gameObject().GetComponent<engine::RectTransform>();
  if (!background || !area) {
    Release();
    return;
  }
  // A press the stick did not take (it was released, or another finger has it): lift and press again.
  if (holding_ && joystick.PointerId() != settings_.pointerId) Release();
  if (!holding_) {
    const glm::vec2 press =
        joystick.mode == engine::JoystickMode::Floating ? area->GetScreenCenter() : background->GetScreenCenter();
    input.PointerDown(settings_.pointerId, press);
    holding_ = true;
    // The drag waits for a later call, when PointerId shows whether the stick took the press.
    return;
  }
  // Reach of the handle on screen: width 200, handleRange 1 and scale 1.5 give 150. With
  // deflection 0.9 and heading (0, 1) the pointer goes 135 above the centre.
  const float radius = background->Size().x * 0.5f * joystick.handleRange * background->ScreenScale().x;
  const glm::vec2 centre = background->GetScreenCenter();
  // The stick's y is up the screen, which is the world's +z; screen y grows downwards.
  input.PointerMove(settings_.pointerId, centre + glm::vec2(heading.x, -heading.y) * radius * settings_.stickDeflection);
}

}  // namespace palvo
