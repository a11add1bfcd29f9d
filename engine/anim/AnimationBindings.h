#pragma once
// What one animated object's clips drive and call: for each clip, the target of every
// curve, resolved once against the object and its children, and the prepared calls of
// its events. Animator and Animation keep one each; it knows nothing of states.
//
// A curve writes through its target only: targets are held as handles, so an object or
// component destroyed since binding is skipped, never touched. Binding allocates;
// staging, flushing and sending events allocate nothing.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/object/Object.h"

namespace engine {

class Component;
class GameObject;
class Transform;
struct FieldInfo;

class AnimationBindings {
 public:
  AnimationBindings();
  ~AnimationBindings();
  AnimationBindings(AnimationBindings&&) noexcept;
  AnimationBindings& operator=(AnimationBindings&&) noexcept;

  /// Resolves the curves of `clip` against `root` (the animated object) and prepares its
  /// events. A clip bound before returns its table as it was. Each curve that cannot be
  /// bound (no such child, component or field, or a field that is not a number) logs one
  /// error naming `owner`'s object, the clip and the curve, and is skipped from then on.
  /// `clip` must outlive the table (Clear before letting it go).
  /// With `memo`, paths are looked up once for every clip bound with it: give one to a
  /// run of Bind calls on one root with nothing changing its hierarchy in between (the
  /// clips of one controller share most of their paths).
  struct PathKey {
    std::string_view path;
    size_t hash;  // PropertyCurve::pathHash: worked out once per clip, not at every lookup
    bool operator==(const PathKey& other) const { return path == other.path; }
  };
  struct PathKeyHash {
    size_t operator()(const PathKey& key) const { return key.hash; }
  };
  using PathMemo = std::unordered_map<PathKey, Transform*, PathKeyHash>;
  size_t Bind(const AnimationClip& clip, GameObject& root, const Component& owner, PathMemo* memo = nullptr);
  /// Forgets every table.
  void Clear() { tables_.clear(); }
  size_t TableCount() const { return tables_.size(); }
  /// Number of curves of table `table` that found their target.
  size_t BoundCurveCount(size_t table) const;

  /// Records the value of curve `curve` for the next Flush of its table.
  void Stage(size_t table, size_t curve, float value) {
    Table& t = *tables_[table];
    const int target = t.curveTarget[curve];
    if (target < 0) return;
    Target& g = t.targets[static_cast<size_t>(target)];
    const int channel = t.curveChannel[curve];
    g.staged[channel] = value;
    g.mask = static_cast<uint8_t>(g.mask | (1u << channel));
  }
  /// Writes every staged value of table `table` to its target, once per target.
  void Flush(size_t table);

  /// Calls the operation `event` names, with its constant argument if it has one, on every
  /// component of `target` whose type has it, as a message to the whole object. An event
  /// no component answers logs one error (once per event of a bound clip).
  void Send(const AnimationEvent& event, GameObject& target, const Component& owner);

 private:
  enum class TargetKind : uint8_t {
    Position,      // Transform, local position axes
    Rotation,      // Transform, local Euler angles in degrees
    Scale,         // Transform, local scale axes
    Active,        // GameObject active flag
    Float,         // component field stored as float
    Double,        // component field stored as double
    Bool,          // component field stored as bool: on above 0.5
    Vector,        // channels of a glm vector field (size 2..4)
    PropertyFloat, // a float reached through a getter and setter
    PropertyBool,  // a bool reached through a getter and setter
  };
  struct Target {
    TargetKind kind = TargetKind::Float;
    ObjectId object;
    const FieldInfo* field = nullptr;
    uint8_t size = 1;  // channels of a Vector
    uint8_t mask = 0;  // channels staged since the last flush
    glm::vec4 staged{0};
    // Rotation is written whole from Euler angles; axes no curve drives keep the angles
    // the object had when it was bound (reading them back from the quaternion would
    // flip between equivalent triples and jolt the animated axes). The angles are worked
    // out from the bound rotation at the first flush that needs them: most rotations
    // are driven on all three axes, and the conversion was a tenth of building a level.
    glm::quat restRotation{1, 0, 0, 0};
    glm::vec3 restEuler{0};
    bool restEulerKnown = false;
  };
  struct Table {
    const AnimationClip* clip = nullptr;
    std::vector<int32_t> curveTarget;  // per curve: index into targets, -1 when unbound
    std::vector<uint8_t> curveChannel;
    std::vector<Target> targets;
    std::vector<std::vector<nlohmann::json>> eventArgs;  // per event: its argument list
    std::vector<uint8_t> eventReported;                  // per event: its error was logged
  };

  /// `at`: the object the curve's path names under `root`, null when none.
  int BindCurve(Table& table, const PropertyCurve& curve, GameObject& root, Transform* at, const Component& owner,
                size_t index, int* channel);

  class CallContext;

  // Boxed so a table stays put while an event receiver runs.
  std::vector<std::unique_ptr<Table>> tables_;
  std::unique_ptr<CallContext> calls_;  // made when a clip with events is bound
};

}  // namespace engine
