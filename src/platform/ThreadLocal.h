#pragma once

// For a thread_local that other files reach by name (a class's static instance, the handle
// table). The game's code all lives in its executables, so the direct access of the local-exec
// model is valid, and it needs no rewrite by the linker: GCC 12 tests the flags of the add that
// the linker's TLS relaxation turns into an lea, so its sanitizer builds would report a null
// pointer where there is none.
#if defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define MK_THREAD_LOCAL thread_local __attribute__((tls_model("local-exec")))
#else
#define MK_THREAD_LOCAL thread_local
#endif
