#pragma once
// The standard coroutine header, or the experimental one where the standard library predates
// it (libc++ 13, the browser build's); `mk::coro` names whichever is there.
#if __has_include(<coroutine>)
#include <coroutine>
namespace mk {
namespace coro = std;
}
#else
#include <experimental/coroutine>
namespace mk {
namespace coro = std::experimental;
}
#endif
