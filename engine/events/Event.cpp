/*
 * Turns a listener stored as data into a method call. The target object is resolved first, then
 * the component on it, then the method by name and argument count, and a failure after the first
 * step is logged and ends the call.
 */
#include "engine/events/Event.h"

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"

namespace engine {

void PersistentCall::Describe(TypeBuilder<PersistentCall>& t) {
  t.Field("target", &PersistentCall::target);
  t.Field("component", &PersistentCall::component);
  t.Field("method", &PersistentCall::method);
  t.Field("argument", &PersistentCall::argument);
}

void InvokePersistentCall(const PersistentCall& call, const std::vector<json>& eventArgs) {
  GameObject* target = call.target.Get();
  if (!target) return;  // a listener whose object is gone is skipped, as a destroyed target is
  Object* self = target;
  if (!call.component.empty() && call.component != "GameObject") {
    const TypeInfo* type = TypeRegistry::Instance().Find(call.component);
    if (!type) {
      Log::Error("event listener: unknown component type " + call.component + " on " + target->name());
      return;
    }
    self = target->GetComponent(*type);
    if (!self) {
      Log::Error("event listener: " + target->name() + " has no " + call.component);
      return;
    }
  }
  std::vector<json> args;
  // A constant argument replaces the event's own values.
  if (!call.argument.is_null()) args.push_back(call.argument);
  const MethodInfo* m = self->GetType().FindMethod(call.method, static_cast<int>(args.size()));
  // Without a constant, a method taking no arguments wins. For an event with one value, the lookup
  // with 0 arguments comes first, and only if it fails is one with 1 argument tried.
  if (!m && args.empty() && !eventArgs.empty()) {
    m = self->GetType().FindMethod(call.method, static_cast<int>(eventArgs.size()));
    if (m) args = eventArgs;
  }
  if (!m) {
    Log::Error("event listener: " + self->GetType().name + " has no operation " + call.method + " taking " +
               std::to_string(args.size()) + " argument(s)");
    return;
  }
  // Collects the errors reported during the call so they are logged as one message.
  SimpleReadContext ctx;
  m->invoke(self, args, ctx);
  if (ctx.ErrorCount()) Log::Error("event listener " + call.method + ": " + ctx.Joined());
}

}  // namespace engine
