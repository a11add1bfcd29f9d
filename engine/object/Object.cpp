/*
 * Ties each object to a slot of the current runtime from construction to deletion; without a
 * runtime its id stays empty.
 */
#include "engine/object/Object.h"

#include "engine/object/Runtime.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

Object::Object() {
  if (Runtime* rt = Runtime::CurrentOrNull()) id_ = rt->Register(this);
}

Object::~Object() {
  if (Runtime* rt = Runtime::CurrentOrNull()) rt->Unregister(id_);
}

std::string Object::ToString() const {
  return GetName() + " (" + (type_ ? type_->name : std::string("Object")) + ")";
}

}  // namespace engine
