#pragma once
// Counts heap allocations so that tests can prove a hot path allocates nothing. Every test
// program links the counting operator new and delete (all their forms); only the calling
// thread's allocations count, so a driver's or a pool's own threads stay out of it.

#include <cstddef>

namespace TestSupport {

// Allocations through operator new made by this thread since it started, and the blocks the
// physics backend took on it.
std::size_t AllocationsOnThisThread();

class AllocationScope {
  public:
    AllocationScope() : start_(AllocationsOnThisThread()) {}
    std::size_t Count() const { return AllocationsOnThisThread() - start_; }

  private:
    std::size_t start_;
};

}  // namespace TestSupport
