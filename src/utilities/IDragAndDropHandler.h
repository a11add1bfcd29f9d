#pragma once

namespace Vantor::Casual::SDK {

/// Told when a drag starts and when it ends.
class IDragAndDropHandler {
 public:
  virtual ~IDragAndDropHandler() = default;
  virtual void OnStartDrag() = 0;
  virtual void OnDrop() = 0;
};

}  // namespace Vantor::Casual::SDK
