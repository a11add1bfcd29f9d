#pragma once

namespace Vantor::Casual::SDK {

/// Registers the feedback subsystem's types (audio).
void RegisterFeedbackTypes();

}  // namespace Vantor::Casual::SDK
