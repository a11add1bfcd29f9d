/*
 * Connects a clip's curves and events to live objects. Bind resolves each curve once into a target
 * and a channel, kept in a table per clip; curves on the same property share a target. Each frame
 * the caller stages sampled values and then calls Flush, which writes every staged target in one
 * go. Send follows a separate path: it calls the operation named by an event on the object's
 * components, with arguments prepared in Bind. Targets are held by instance id, so objects
 * destroyed after binding are skipped.
 */
#include "engine/anim/AnimationBindings.h"

#include <exception>
#include <functional>

#include <fmt/format.h>

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Context.h"

namespace engine {
namespace {

std::string OwnerName(const Component& owner) {
  return fmt::format("{} on {}", owner.GetType().name, owner.transform().HierarchyPath());
}

// Writing a number or a flag through a property cannot fail once its type was checked
// at binding, so nothing needs reporting.
class QuietReadContext final : public ReadContext {
 public:
  void Error(std::string_view) override { ++errors_; }
  void ResolveRef(const std::string&, const TypeInfo&, std::function<void(Object*)>) override {}
};

}  // namespace

// Operation calls name their arguments on the context's field stack; one context kept
// for the run keeps that stack's storage, so an event costs no allocation.
class AnimationBindings::CallContext final : public ReadContext {
 public:
  // Gathers all the problems of one call into a single text, separated by "; ", so that Send can
  // log them as one line.
  void Error(std::string_view message) override {
    ++errors_;
    if (!text_.empty()) text_ += "; ";
    const std::string where = FieldPath();
    text_ += where.empty() ? std::string(message) : where + ": " + std::string(message);
  }
  // Reports the reference as an error and drops the callback, so no object is ever handed to the
  // operation.
  void ResolveRef(const std::string& text, const TypeInfo& expected, std::function<void(Object*)>) override {
    Error("an event argument cannot refer to objects (\"" + text + "\")");
  }
  // Needed before each call, since one context serves them all and would carry over the errors of
  // the call before.
  void Reset() {
    errors_ = 0;
    text_.clear();
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

namespace {

// The number of float channels in a field of this type, or 0 when it is not a vector.
int VectorSize(std::type_index type) {
  if (type == typeid(glm::vec2)) return 2;
  if (type == typeid(glm::vec3)) return 3;
  if (type == typeid(glm::vec4)) return 4;
  return 0;
}

}  // namespace

// Defaulted here rather than in the header because destroying the owned pointers needs CallContext
// to be a complete type, which it is from this file's definition on.
AnimationBindings::AnimationBindings() = default;
AnimationBindings::~AnimationBindings() = default;
AnimationBindings::AnimationBindings(AnimationBindings&&) noexcept = default;
AnimationBindings& AnimationBindings::operator=(AnimationBindings&&) noexcept = default;

// Returns the index of the clip's table for use with Stage and Flush. A clip bound before gets its
// old table back, whatever root is passed this time. The table keeps a pointer to the clip, and
// Send reads the events through it, so the clip must outlive the binding.
size_t AnimationBindings::Bind(const AnimationClip& clip, GameObject& root, const Component& owner, PathMemo* memo) {
  for (size_t i = 0; i < tables_.size(); ++i)
    if (tables_[i]->clip == &clip) return i;
  auto table = std::make_unique<Table>();
  table->clip = &clip;
  const auto& curves = clip.Curves();
  // A target of -1 marks a curve that is not bound, and it stays so when BindCurve fails.
  table->curveTarget.assign(curves.size(), -1);
  table->curveChannel.assign(curves.size(), 0);
  table->targets.reserve(clip.PropertyRuns());
  // A clip's curves come in runs on one path (x, y, z of one property): found once a run.
  const std::string* path = nullptr;
  Transform* at = nullptr;
  for (size_t i = 0; i < curves.size(); ++i) {
    int channel = 0;
    // False for the first curve, as path is still null; that is what makes reading entry i - 1
    // below valid.
    const bool samePath = path && *path == curves[i].path;
    const AnimatedPropertyKind kind = curves[i].property.kind;
    // The next axis of a transform property on the path before goes to the target the
    // axis before it found: nothing about it can fail, and most curves are such axes.
    if (samePath && table->curveTarget[i - 1] >= 0 && kind == curves[i - 1].property.kind &&
        (kind == AnimatedPropertyKind::Position || kind == AnimatedPropertyKind::Rotation ||
         kind == AnimatedPropertyKind::Scale)) {
      // For position.x, .y and .z in a row, x goes through BindCurve and gets, say, target 0; y
      // and z copy that 0 and differ just in their channels, 1 and 2. Had x failed, its -1 would
      // send y through BindCurve as well.
      table->curveTarget[i] = table->curveTarget[i - 1];
      table->curveChannel[i] = static_cast<uint8_t>(curves[i].property.channel);
      continue;
    }
    if (!samePath) {
      path = &curves[i].path;
      if (path->empty()) {
        at = &root.transform();
      } else if (memo) {
        // A path that is not found is remembered as null too, so later clips do not search for it
        // again.
        auto [it, added] = memo->try_emplace(PathKey{*path, curves[i].pathHash}, nullptr);
        if (added) it->second = root.transform().Find(*path);
        at = it->second;
      } else {
        at = root.transform().Find(*path);
      }
    }
    table->curveTarget[i] = BindCurve(*table, curves[i], root, at, owner, i, &channel);
    table->curveChannel[i] = static_cast<uint8_t>(channel);
  }
  for (const AnimationEvent& e : clip.Events()) {
    std::vector<nlohmann::json> args;
    // An event without an argument gets an empty list and so looks for an operation taking none;
    // any other value makes a list of one.
    if (!e.argument.is_null()) args.push_back(e.argument);
    table->eventArgs.push_back(std::move(args));
  }
  // One flag per event, set once a problem with it has been logged, so a looping clip does not
  // repeat the error on every pass.
  table->eventReported.assign(clip.Events().size(), 0);
  if (!clip.Events().empty() && !calls_) {
    calls_ = std::make_unique<CallContext>();
    // An operation's arguments go on the field stack; give it room once, here.
    calls_->PushField("arg0");
    calls_->PopField();
  }
  tables_.push_back(std::move(table));
  return tables_.size() - 1;
}

size_t AnimationBindings::BoundCurveCount(size_t table) const {
  size_t n = 0;
  for (int32_t t : tables_[table]->curveTarget) n += t >= 0 ? 1 : 0;
  return n;
}

// Returns the index of the curve's target in the table, adding one if needed, or -1 after logging
// why the curve cannot be bound. The checks on type and channel are made here so that Flush can
// cast and write without repeating them.
int AnimationBindings::BindCurve(Table& table, const PropertyCurve& curve, GameObject& root, Transform* at,
                                 const Component& owner, size_t index, int* channel) {
  const AnimatedProperty& p = curve.property;
  auto fail = [&](const std::string& problem) {
    Log::Error(fmt::format("{}: clip \"{}\": curves[{}] ({}{}{}): {}; the curve is skipped", OwnerName(owner),
                           table.clip->Name(), index, curve.path, curve.path.empty() ? "" : ": ", p.ToString(),
                           problem));
    return -1;
  };

  if (!at) return fail(fmt::format("{} has no child \"{}\"", root.name(), curve.path));

  Target target;
  switch (p.kind) {
    case AnimatedPropertyKind::Position:
    case AnimatedPropertyKind::Rotation:
    case AnimatedPropertyKind::Scale:
      target.kind = p.kind == AnimatedPropertyKind::Position   ? TargetKind::Position
                    : p.kind == AnimatedPropertyKind::Rotation ? TargetKind::Rotation
                                                               : TargetKind::Scale;
      target.object = at->GetInstanceId();
      *channel = p.channel;
      break;
    case AnimatedPropertyKind::Active:
      target.kind = TargetKind::Active;
      target.object = at->gameObject().GetInstanceId();
      *channel = 0;
      break;
    case AnimatedPropertyKind::Field: {
      const TypeInfo* type = TypeRegistry::Instance().Find(p.component);
      if (!type) return fail(fmt::format("no component type {} is registered", p.component));
      if (!type->isComponent) return fail(fmt::format("{} is not a component type", p.component));
      Component* component = at->gameObject().GetComponent(*type);
      if (!component) return fail(fmt::format("{} has no {}", at->gameObject().name(), p.component));
      // Looked up on the type of the component found, not on the type named by the curve.
      const FieldInfo* field = component->GetType().FindField(p.field);
      if (!field) return fail(fmt::format("{} has no field {}", component->GetType().name, p.field));
      if (field->runTime)
        return fail(fmt::format("{}.{} is run-time state: the game sets it, a clip cannot", p.component, p.field));
      target.object = component->GetInstanceId();
      target.field = field;
      // A field without an address is a property reached through read, so it counts as having no
      // channels even if its value is a vector.
      const int size = field->address ? VectorSize(field->valueType) : 0;
      if (p.channel >= 0) {
        if (size == 0)
          return fail(fmt::format("{}.{} is a {}, which has no channels", p.component, p.field, field->typeName));
        // Channel 3 ("a" or "w") is refused on a vec3, whose size is 3, but accepted on a vec4.
        if (p.channel >= size)
          return fail(fmt::format("{}.{} is a {}, which has no channel {}", p.component, p.field, field->typeName,
                                  "xyzw"[p.channel]));
        target.kind = TargetKind::Vector;
        target.size = static_cast<uint8_t>(size);
        *channel = p.channel;
        break;
      }
      *channel = 0;
      if (size > 0)
        return fail(fmt::format("{}.{} is a {}; name one channel ({}.{}.x, .y ...)", p.component, p.field,
                                field->typeName, p.component, p.field));
      // Fields with an address are written straight to memory, so the exact C++ type must match.
      // Properties have no address and are told apart by type name.
      if (field->address && field->valueType == typeid(float)) target.kind = TargetKind::Float;
      else if (field->address && field->valueType == typeid(double)) target.kind = TargetKind::Double;
      else if (field->address && field->valueType == typeid(bool)) target.kind = TargetKind::Bool;
      else if (!field->address && field->typeName == "float") target.kind = TargetKind::PropertyFloat;
      else if (!field->address && field->typeName == "bool") target.kind = TargetKind::PropertyBool;
      else return fail(fmt::format("{}.{} is a {}, not a number or a flag", p.component, p.field, field->typeName));
      break;
    }
  }

  // Curves on one target (x, y and z of a position) share it, so it is written once.
  // They come one after another: the newest target is the likeliest.
  for (size_t i = table.targets.size(); i-- > 0;) {
    const Target& t = table.targets[i];
    // The channel is left out of the comparison on purpose: color.r and color.g must meet in one
    // target. The field keeps apart two properties of the same component.
    if (t.kind == target.kind && t.object == target.object && t.field == target.field) return static_cast<int>(i);
  }
  // Only a rotation needs its rest pose, and only once for its target.
  if (target.kind == TargetKind::Rotation) target.restRotation = at->localRotation();
  table.targets.push_back(target);
  return static_cast<int>(table.targets.size() - 1);
}

// Writes the values staged since the last call. Bit i of a target's mask says that channel i was
// staged; a target with an empty mask is left alone.
void AnimationBindings::Flush(size_t table) {
  for (Target& g : tables_[table]->targets) {
    if (g.mask == 0) continue;
    const uint8_t mask = g.mask;
    // Cleared before the object is looked up, so a destroyed target drops its values as well.
    g.mask = 0;
    Object* o = ResolveObject(g.object);
    if (!o) continue;  // destroyed since binding
    // Takes the staged channels and keeps the rest of v. With mask 5 (binary 101), x and z come
    // from the curves and y stays as it was.
    auto merge = [&](glm::vec3 v) {
      for (int i = 0; i < 3; ++i)
        if (mask & (1u << i)) v[i] = g.staged[i];
      return v;
    };
    switch (g.kind) {
      case TargetKind::Position: {
        auto* t = static_cast<Transform*>(o);
        t->SetLocalPosition(merge(t->localPosition()));
        break;
      }
      case TargetKind::Rotation:
        // Mask 7 means that all three axes are staged and the rest angles are not used. Otherwise
        // the missing axes come from the rotation held at binding, not from the current one: one
        // rotation has several sets of Euler angles, so reading them back each frame could make
        // the other axes jump. The conversion is done once, when first needed.
        if (mask != 7 && !g.restEulerKnown) {
          g.restEuler = ToEulerDegrees(g.restRotation);
          g.restEulerKnown = true;
        }
        static_cast<Transform*>(o)->SetLocalEulerAngles(merge(g.restEuler));
        break;
      case TargetKind::Scale: {
        auto* t = static_cast<Transform*>(o);
        t->SetLocalScale(merge(t->localScale()));
        break;
      }
      case TargetKind::Active: static_cast<GameObject*>(o)->SetActive(AnimatedProperty::IsOn(g.staged[0])); break;
      case TargetKind::Float: *static_cast<float*>(g.field->address(o)) = g.staged[0]; break;
      case TargetKind::Double: *static_cast<double*>(g.field->address(o)) = g.staged[0]; break;
      case TargetKind::Bool: *static_cast<bool*>(g.field->address(o)) = AnimatedProperty::IsOn(g.staged[0]); break;
      case TargetKind::Vector: {
        auto* v = static_cast<float*>(g.field->address(o));
        // Writes the staged components in place, so a channel without a curve keeps what the game
        // gave it.
        for (int i = 0; i < g.size; ++i)
          if (mask & (1u << i)) v[i] = g.staged[i];
        break;
      }
      case TargetKind::PropertyFloat:
      case TargetKind::PropertyBool: {
        QuietReadContext ctx;
        const nlohmann::json value = g.kind == TargetKind::PropertyFloat
                                         ? nlohmann::json(g.staged[0])
                                         : nlohmann::json(AnimatedProperty::IsOn(g.staged[0]));
        // Goes through the property's own read function, which takes JSON, hence the wrapped
        // value.
        g.field->read(o, value, ctx);
        break;
      }
    }
  }
}

// Calls the event's operation on every component of the target that has one by that name and
// argument count, not just the first. The table search finds the arguments made in Bind and the
// flag that limits error logs.
void AnimationBindings::Send(const AnimationEvent& event, GameObject& target, const Component& owner) {
  // The event lives in one of the bound clips' event lists; its prepared arguments sit at
  // the same index of that clip's table.
  const std::vector<nlohmann::json>* args = nullptr;
  uint8_t* reported = nullptr;
  const AnimationClip* clip = nullptr;
  // The event may belong to another array than the one compared with. The built-in < gives no
  // dependable order for such pointers, while std::less does.
  const std::less<const AnimationEvent*> before;
  for (auto& table : tables_) {
    const auto& events = table->clip->Events();
    // Skips the table unless the event's address lies from the first element up to, but not
    // including, the end.
    if (events.empty() || before(&event, events.data()) || !before(&event, events.data() + events.size())) continue;
    const auto index = static_cast<size_t>(&event - events.data());
    args = &table->eventArgs[index];
    reported = &table->eventReported[index];
    clip = table->clip;
    break;
  }
  std::vector<nlohmann::json> unprepared;
  if (!args) {
    if (!event.argument.is_null()) unprepared.push_back(event.argument);
    // The list is built on the spot by the same rule as in Bind. With no flag to set, errors of
    // such an event are logged each time.
    args = &unprepared;
  }
  const int arity = static_cast<int>(args->size());

  bool answered = false;
  const ObjectId self = target.GetInstanceId();
  // By index: a receiver may add components to the object while we walk it.
  for (size_t i = 0; i < target.Components().size(); ++i) {
    Component* c = target.Components()[i].get();
    if (c->IsDying()) continue;
    const MethodInfo* method = c->GetType().FindMethod(event.function, arity);
    if (!method) continue;
    // Set before the call, so an operation that fails still counts as found and does not also
    // cause the "no component" error below.
    answered = true;
    if (!calls_) calls_ = std::make_unique<CallContext>();  // an event of a clip never bound
    CallContext& ctx = *calls_;
    ctx.Reset();
    method->invoke(c, *args, ctx);  // contains what the operation throws
    if (ctx.ErrorCount() > 0 && !(reported && *reported)) {
      if (reported) *reported = 1;
      Log::Error(fmt::format("{}: animation event \"{}\" of clip \"{}\": {}.{}: {}", OwnerName(owner), event.function,
                             clip ? clip->Name() : std::string(), c->GetType().name, event.function, ctx.Text()));
    }
    // The operation may have destroyed the target. The reference must then not be touched again,
    // neither for the loop nor for the message after it.
    if (!ResolveObject(self)) return;
  }
  // Reached with nothing answered when the name is unknown or the argument count differs: an event
  // with one argument does not match an operation taking none.
  if (!answered && !(reported && *reported)) {
    if (reported) *reported = 1;
    Log::Error(fmt::format("{}: animation event \"{}\" at {}s of clip \"{}\": no component of {} has an operation {} "
                           "taking {} argument{}",
                           OwnerName(owner), event.function, event.time, clip ? clip->Name() : std::string(),
                           target.name(), event.function, arity, arity == 1 ? "" : "s"));
  }
}

}  // namespace engine
