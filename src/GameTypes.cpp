#include "GameTypes.h"

namespace palvo {

void RegisterGameTypes() {
  // Each subsystem adds its registration call here.
}

}  // namespace palvo
