/*
 * Replaces the C allocation functions with ones that count calls and requested bytes before
 * handing over to glibc. A benchmark takes the totals before and after a stretch of code and
 * subtracts.
 */
#include "CountingMalloc.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizers bring their own malloc, so the replacements are left out and the totals stay 0.
#define MANEKEN_COUNTS_ALLOCATIONS 0
#else
#define MANEKEN_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<std::uint64_t> calls{0};
std::atomic<std::uint64_t> bytes{0};
} // namespace

#if MANEKEN_COUNTS_ALLOCATIONS
namespace {
void Count(std::size_t n) {
    // Relaxed order is enough, since no other data depends on these counters.
    calls.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(n, std::memory_order_relaxed);
}
} // namespace

// glibc's own entry points, which its malloc family calls; free stays the library's.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

void* malloc(std::size_t n) {
    Count(n);
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t size) {
    Count(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t n) {
    // Counts the whole new size, not just the growth.
    Count(n);
    return __libc_realloc(p, n);
}
}
#endif

namespace mk::bench {

bool AllocationsCounted() { return MANEKEN_COUNTS_ALLOCATIONS != 0; }

AllocationCount AllocationsSoFar() {
    return {calls.load(std::memory_order_relaxed), bytes.load(std::memory_order_relaxed)};
}

} // namespace mk::bench
