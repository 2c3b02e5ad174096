#pragma once

#include <cstdint>

/// Counts heap allocations made by the program (the global operator new is replaced in
/// AllocationCounter.cpp), so a run can report allocations per frame.
class AllocationCounter {
  public:
    static std::uint64_t Count();
};
