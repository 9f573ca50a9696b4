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

// The thread caches: a handful of blocks of each of the first pools made (the pools a level's objects use
// are made by the first objects); the later ones have none.
constexpr std::size_t CachedPools = 48;
constexpr std::size_t CachedBlocks = 16;
// What a cache takes from or gives back to the shared stack at once.
constexpr std::size_t Batch = CachedBlocks / 2;

// The pool of each cache slot, null once the pool is gone.
std::atomic<BlockPool*> cachedPools[CachedPools];
std::atomic<std::size_t> poolsMade{0};

struct ThreadCache
{
    struct Slot
    {
        std::size_t count = 0;
        void* blocks[CachedBlocks];
    };
    Slot slots[CachedPools];
};

// The calling thread's cache: made on first use, its blocks given back to their pools when the thread
// ends. After that (a block freed while the thread's other objects go away) the shared stacks are used.
thread_local ThreadCache* threadCache = nullptr;
thread_local bool threadCacheGone = false;

struct ThreadCacheOwner
{
    ThreadCache* cache = nullptr;
    ~ThreadCacheOwner()
    {
        threadCache = nullptr;
        threadCacheGone = true;
        if (!cache)
            return;
        for (std::size_t i = 0; i < CachedPools; ++i)
        {
            if (BlockPool* pool = cachedPools[i].load(std::memory_order_acquire); pool && cache->slots[i].count)
                pool->GiveShared(cache->slots[i].blocks, cache->slots[i].count);
        }
        delete cache;
    }
};
thread_local ThreadCacheOwner threadCacheOwner;

// The thread's cache, made when there is none yet; null after the thread's end began. Throws
// std::bad_alloc.
ThreadCache* CacheOfThisThread()
{
    if (ThreadCache* cache = threadCache)
        return cache;
    if (threadCacheGone)
        return nullptr;
    threadCacheOwner.cache = new ThreadCache; // the owner's first use registers its end
    threadCache = threadCacheOwner.cache;
    return threadCache;
}

} // namespace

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

void BlockPool::SpinLock::lock() noexcept
{
    for (int tries = 0; held_.exchange(true, std::memory_order_acquire); ++tries)
    {
        // The holder moves a batch of pointers; it may have lost its core meanwhile on a busy machine.
        while (held_.load(std::memory_order_relaxed))
        {
            if (++tries > 64)
                std::this_thread::yield();
        }
    }
}

BlockPool::BlockPool(std::size_t blockBytes)
    : blockBytes_((std::max(blockBytes, sizeof(void*)) + Alignment - 1) / Alignment * Alignment),
      slot_(poolsMade.fetch_add(1))
{
    if (slot_ < CachedPools)
        cachedPools[slot_].store(this, std::memory_order_release);
}

BlockPool::~BlockPool()
{
    if (slot_ < CachedPools)
        cachedPools[slot_].store(nullptr, std::memory_order_release);
}

void* BlockPool::Take()
{
    if constexpr (!PoolsKeepBlocks)
        return ::operator new(blockBytes_);
    ThreadCache* cache = slot_ < CachedPools ? CacheOfThisThread() : nullptr;
    if (!cache)
    {
        void* block = nullptr;
        TakeShared(&block, 1);
        return block;
    }
    ThreadCache::Slot& mine = cache->slots[slot_];
    if (mine.count == 0)
        mine.count = TakeShared(mine.blocks, Batch);
    void* block = mine.blocks[--mine.count];
    if (mine.count)
        Prefetch(mine.blocks[mine.count - 1], blockBytes_);
    return block;
}

void BlockPool::Give(void* block) noexcept
{
    if (!block)
        return;
    if constexpr (!PoolsKeepBlocks)
    {
        ::operator delete(block);
        return;
    }
    ThreadCache* cache = nullptr;
    if (slot_ < CachedPools)
    {
        try
        {
            cache = CacheOfThisThread();
        }
        catch (const std::bad_alloc&)
        {
            // No memory for a cache: the shared stack takes the block.
        }
    }
    if (!cache)
    {
        GiveShared(&block, 1);
        return;
    }
    ThreadCache::Slot& mine = cache->slots[slot_];
    if (mine.count == CachedBlocks)
    {
        // The older half goes back, so that the blocks most recently freed stay at hand.
        GiveShared(mine.blocks, Batch);
        std::copy(mine.blocks + Batch, mine.blocks + CachedBlocks, mine.blocks);
        mine.count -= Batch;
    }
    mine.blocks[mine.count++] = block;
}

std::size_t BlockPool::TakeShared(void** out, std::size_t count)
{
    {
        std::lock_guard<SpinLock> guard(lock_);
        if (!free_.empty())
        {
            // In the order single takes would hand them out: the top of the stack last.
            const std::size_t taken = std::min(count, free_.size());
            std::copy(free_.end() - static_cast<std::ptrdiff_t>(taken), free_.end(), out);
            free_.resize(free_.size() - taken);
            return taken;
        }
    }
    // A new chunk is carved outside the lock; its first blocks are the answer, the rest join the stack.
    const std::size_t blocks = std::max<std::size_t>(1, ChunkBytes / blockBytes_);
    auto* chunk = static_cast<std::byte*>(::operator new(blocks * blockBytes_));
    const std::size_t taken = std::min(count, blocks);
    try
    {
        std::lock_guard<SpinLock> guard(lock_);
        if (free_.capacity() < carved_ + blocks)
            free_.reserve(std::max(carved_ + blocks, 2 * free_.capacity()));
        carved_ += blocks;
        // Lower addresses on top: a run of takes walks the chunk upwards.
        for (std::size_t i = blocks - 1; i >= taken; --i)
            free_.push_back(chunk + i * blockBytes_);
    }
    catch (...)
    {
        ::operator delete(chunk);
        throw;
    }
    for (std::size_t i = 0; i < taken; ++i)
        out[i] = chunk + (taken - 1 - i) * blockBytes_;
    return taken;
}

void BlockPool::GiveShared(void* const* blocks, std::size_t count) noexcept
{
    std::lock_guard<SpinLock> guard(lock_);
    // Within the capacity reserved when the blocks were carved.
    free_.insert(free_.end(), blocks, blocks + count);
}

} // namespace Vesk
