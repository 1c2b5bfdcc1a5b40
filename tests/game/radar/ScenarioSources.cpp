// The scenario levels are shared with the benchmarks, which compile them the same way.
#include "support/Scenarios.cpp"
