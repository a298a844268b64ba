#pragma once
// Counts the heap allocations of the whole process, SDL's and the C++ library's included: the
// program that links CountingMalloc.cpp puts its own malloc, calloc and realloc in front of the C
// library's. Sanitizer builds keep their own allocator and count nothing.
#include <cstdint>

namespace mk::bench {

struct AllocationCount {
    std::uint64_t calls = 0;
    std::uint64_t bytes = 0;
};

// False where nothing is counted (a sanitizer build).
bool AllocationsCounted();
AllocationCount AllocationsSoFar();

} // namespace mk::bench
