#pragma once

#include <cstdint>

/// Counts heap allocations made by the program (the global operator new is replaced in
/// AllocationCounter.cpp, every replaceable form), so a run or a benchmark can report allocations
/// per frame. Link that file into a program to count; it is kept out of the libraries and tests.
class AllocationCounter {
  public:
    static std::uint64_t Count();
};
