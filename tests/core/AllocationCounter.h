#pragma once
// Counts heap allocations made on this thread while a scope is open (core_tests replaces the
// global operator new for this).

#include <cstddef>

namespace CoreTest {

size_t AllocationsSoFar();

class AllocationScope {
  public:
    AllocationScope() : start_(AllocationsSoFar()) {}
    size_t Count() const { return AllocationsSoFar() - start_; }

  private:
    size_t start_;
};

}  // namespace CoreTest
