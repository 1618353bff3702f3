// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

// Replaces the global allocator of a test program so a test can see whether a stretch of code allocates at
// all. The replacement operators are definitions: include this header in exactly one source file of a test
// program, the one whose tests read the count.

#include <atomic>
#include <cstdlib>
#include <new>

namespace test_support
{
inline std::atomic<long> allocationCount{0};

inline void* CountedAllocate(std::size_t size) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

/// Allocations made by the whole program so far.
inline long AllocationCount()
{
    return allocationCount.load();
}
} // namespace test_support

// Every unaligned form is replaced, so no block is made by one allocator and freed by another.
void* operator new(std::size_t size)
{
    if (void* p = test_support::CountedAllocate(size))
    {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return test_support::CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return test_support::CountedAllocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
