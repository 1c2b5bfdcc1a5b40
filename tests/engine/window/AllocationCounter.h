#pragma once
// Heap allocations made through operator new since the program started.

#include <cstddef>

std::size_t AllocationCount();
