#include "engine/platform/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::PersistentStorage {

#ifdef __EMSCRIPTEN__
void Changed() {
  // The page's loader (web/pre.js) owns the copying: it coalesces requests and
  // reports when the data is in IndexedDB. Run on the main thread, where the file
  // system lives, whichever thread wrote.
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module.palvoStorage) Module.palvoStorage.changed();
  });
}
bool NeedsCopies() { return true; }
#else
void Changed() {}
bool NeedsCopies() { return false; }
#endif

}  // namespace engine::PersistentStorage
