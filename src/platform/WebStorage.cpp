#include "platform/WebStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's Module.persist queues one sync at a time (IndexedDB syncs must not overlap).
EM_JS(void, mk_persist_writes, (), { if (Module.persist) Module.persist(); });
#endif

namespace mk {

void PersistWrites() {
#ifdef __EMSCRIPTEN__
    mk_persist_writes();
#endif
}

} // namespace mk
