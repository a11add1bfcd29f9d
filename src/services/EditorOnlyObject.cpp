/*
 * Deactivates the whole game object, not just this component, when it wakes outside the editor;
 * nothing here reactivates it.
 */
#include "services/EditorOnlyObject.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"

namespace Vantor::AppSDK {

void EditorOnlyObject::Describe(engine::TypeBuilder<EditorOnlyObject>& t) { t.Base<engine::Behaviour>(); }

void EditorOnlyObject::Awake() {
  if (!engine::Application::Current().IsEditor()) gameObject().SetActive(false);
}

}  // namespace Vantor::AppSDK
