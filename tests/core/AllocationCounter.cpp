/*
 * Replaces the global operator new and delete with malloc and free, counting calls of new thread
 * by thread.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local size_t allocations = 0;
}

namespace CoreTest {
size_t AllocationsSoFar() {
    return allocations;
}
}  // namespace CoreTest

void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would throw here, so size 0 asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
