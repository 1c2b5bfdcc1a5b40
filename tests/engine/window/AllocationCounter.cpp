// Counts heap allocations so that tests can prove a hot path allocates nothing.

#include <cstdlib>
#include <new>

#include "AllocationCounter.h"

namespace {
std::size_t allocations = 0;
}

std::size_t AllocationCount() {
    return allocations;
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
