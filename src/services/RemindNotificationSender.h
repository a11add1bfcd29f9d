#pragma once
// Reserved for reminder notifications ("come back, a reward waits"); this edition
// sends none.
#include "engine/object/Behaviour.h"

namespace Vantor::AppSDK::Notifications {

class RemindNotificationSender : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<RemindNotificationSender>& t) { t.Base<engine::Behaviour>(); }
};

}  // namespace Vantor::AppSDK::Notifications
