// The generated mazes are shared with the benchmarks, which compile them the same way.
#include "support/Maze.cpp"
