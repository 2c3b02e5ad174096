/*
 * Replaces the program's global allocation operators so that each allocation made through new adds
 * one to a shared atomic counter. The replaced new operators go through one helper that counts and
 * allocates, and the throwing forms add a step that turns null into an exception. The delete forms
 * hand the block to free and leave the counter alone, so the count is a running total of
 * allocations, not of live blocks.
 */
#include "app/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Relaxed order is enough: the counter publishes no other data between threads.
std::atomic<std::uint64_t> g_allocations{0};

void* Allocate(std::size_t size, std::size_t align) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the callers would take for a failure.
    if (size == 0) size = 1;
    // The forms without an alignment pass 0 and so take this path.
    if (align <= alignof(std::max_align_t)) return std::malloc(size);
    // Rounds the size up to a multiple of the alignment: 20 bytes at 32 become 51 / 32 * 32 = 32.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

void* AllocateOrThrow(std::size_t size, std::size_t align) {
    if (void* p = Allocate(size, align)) return p;
    throw std::bad_alloc();
}

} // namespace

std::uint64_t AllocationCounter::Count() {
    return g_allocations.load(std::memory_order_relaxed);
}

// Every replaceable form, so nothing slips past the count.
void* operator new(std::size_t n) {
    return AllocateOrThrow(n, 0);
}
void* operator new[](std::size_t n) {
    return AllocateOrThrow(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n, 0);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(n, static_cast<std::size_t>(a));
}
// free takes blocks from both malloc and aligned_alloc, so size and alignment can be ignored.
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
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
