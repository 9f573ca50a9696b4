#include "core/BlockPool.hpp"

#include <algorithm>
#include <array>
#include <mutex>
#include <thread>
#include <utility>

namespace Vesk
{
namespace
{

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Pooling = false;
#else
constexpr bool Pooling = true;
#endif

constexpr std::size_t Alignment = alignof(std::max_align_t);
// Blocks carved from one allocation; small enough that a pool used for a handful of objects stays small.
constexpr std::size_t ChunkBytes = 16 * 1024;

// Asks for the lines of the block the next take hands out, to be written: blocks come back cold (a level's
// objects are freed long before the next level takes them again), and the one now handed out is being
// filled meanwhile.
void Prefetch(const void* block, std::size_t bytes)
{
    const auto* at = static_cast<const char*>(block);
    for (std::size_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(at + offset, 1, 3);
}

constexpr std::size_t SizeClass = 16;
constexpr std::size_t SizeClasses = SmallBlockLimit / SizeClass;

template <std::size_t... Index> std::array<BlockPool*, SizeClasses> MakeSmallPools(std::index_sequence<Index...>)
{
    return {&PoolOf<(Index + 1) * SizeClass>()...};
}

// The pool of each size class; made on first use (objects are made before main).
const std::array<BlockPool*, SizeClasses>& SmallPools()
{
    static const std::array<BlockPool*, SizeClasses> pools = MakeSmallPools(std::make_index_sequence<SizeClasses>());
    return pools;
}

} // namespace

void BlockPool::SpinLock::lock() noexcept
{
    for (int tries = 0; held_.exchange(true, std::memory_order_acquire); ++tries)
    {
        // The holder pushes or pops one block; it may have lost its core meanwhile on a busy machine.
        while (held_.load(std::memory_order_relaxed))
        {
            if (++tries > 64)
                std::this_thread::yield();
        }
    }
}

void* TakeSmall(std::size_t bytes)
{
    if (bytes == 0 || bytes > SmallBlockLimit)
        return ::operator new(bytes);
    return SmallPools()[(bytes - 1) / SizeClass]->Take();
}

void GiveSmall(void* block, std::size_t bytes) noexcept
{
    if (bytes == 0 || bytes > SmallBlockLimit)
        ::operator delete(block);
    else
        SmallPools()[(bytes - 1) / SizeClass]->Give(block);
}

BlockPool::BlockPool(std::size_t blockBytes)
    : blockBytes_((std::max(blockBytes, sizeof(void*)) + Alignment - 1) / Alignment * Alignment)
{
}

void* BlockPool::Take()
{
    if constexpr (!Pooling)
        return ::operator new(blockBytes_);
    {
        std::lock_guard<SpinLock> guard(lock_);
        if (!free_.empty())
        {
            void* block = free_.back();
            free_.pop_back();
            if (!free_.empty())
                Prefetch(free_.back(), blockBytes_);
            return block;
        }
    }
    // A new chunk is carved outside the lock; its first block is the answer, the rest join the free blocks.
    const std::size_t count = std::max<std::size_t>(1, ChunkBytes / blockBytes_);
    auto* chunk = static_cast<std::byte*>(::operator new(count * blockBytes_));
    try
    {
        std::lock_guard<SpinLock> guard(lock_);
        if (free_.capacity() < carved_ + count)
            free_.reserve(std::max(carved_ + count, 2 * free_.capacity()));
        carved_ += count;
        // Lower addresses on top: a run of takes walks the chunk upwards.
        for (std::size_t i = count - 1; i >= 1; --i)
            free_.push_back(chunk + i * blockBytes_);
    }
    catch (...)
    {
        ::operator delete(chunk);
        throw;
    }
    return chunk;
}

void BlockPool::Give(void* block) noexcept
{
    if (!block)
        return;
    if constexpr (!Pooling)
    {
        ::operator delete(block);
        return;
    }
    std::lock_guard<SpinLock> guard(lock_);
    free_.push_back(block); // within the capacity reserved when the block was carved
}

} // namespace Vesk
