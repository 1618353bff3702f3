// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace engine
{

/// A bounded lock-free queue for exactly one producer thread and one consumer thread. Neither side ever
/// blocks or allocates, so the consumer may be a real-time audio callback.
template <class T, std::size_t Capacity> class SpscQueue final
{
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    SpscQueue() = default;
    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;

    /// Producer side. Returns false, leaving the queue unchanged, when it is full.
    bool TryPush(const T& item)
    {
        const std::size_t t = tail.load(std::memory_order_relaxed);
        if (t - head.load(std::memory_order_acquire) == Capacity)
        {
            return false;
        }
        items[t & (Capacity - 1)] = item;
        tail.store(t + 1, std::memory_order_release);
        return true;
    }

    /// Consumer side. Returns false when the queue is empty.
    bool TryPop(T& item)
    {
        const std::size_t h = head.load(std::memory_order_relaxed);
        if (h == tail.load(std::memory_order_acquire))
        {
            return false;
        }
        item = items[h & (Capacity - 1)];
        head.store(h + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, Capacity> items{};
    // Separate cache lines keep the two threads from invalidating each other's counter on every push.
    alignas(64) std::atomic<std::size_t> head{0};
    alignas(64) std::atomic<std::size_t> tail{0};
};

} // namespace engine
