#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <vector>

namespace Vesk
{

// Whether the pools keep blocks of their own. Under a sanitizer every block is the allocator's own, so that
// misuse of a freed object is still caught.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define EMBERLOW_POOLS_KEEP_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define EMBERLOW_POOLS_KEEP_BLOCKS 0
#else
#define EMBERLOW_POOLS_KEEP_BLOCKS 1
#endif
#else
#define EMBERLOW_POOLS_KEEP_BLOCKS 1
#endif
inline constexpr bool PoolsKeepBlocks = EMBERLOW_POOLS_KEEP_BLOCKS != 0;

// Blocks of one size, handed out and taken back on any thread (a level's objects are made on the loading
// task and freed on the main thread). Blocks are carved from chunks of the allocator and never given back
// to it: a pool holds as many blocks as were ever out at once, which a level's objects take again when
// the next level loads. A level's thousands of tiles would otherwise each cost the allocator a search
// through the blocks the previous level freed.
// Each thread keeps a few blocks of each pool of its own, taken from and given back to the pool's shared
// stack a batch at a time (and all given back when the thread ends): a locked instruction per block would
// wait for every store still pending, and a level's objects are stored into memory that has gone cold.
// Under a sanitizer every block is the allocator's own (PoolsKeepBlocks).
class BlockPool
{
public:
    explicit BlockPool(std::size_t blockBytes);
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    // Keeps its chunks (blocks may still be out); the blocks threads still hold in their caches are
    // forgotten. No thread may use the pool any more.
    ~BlockPool();

    // A block of the pool's size, aligned for any scalar. Throws std::bad_alloc.
    void* Take();
    // Takes back a block this pool handed out.
    void Give(void* block) noexcept;

    // The shared stack's side of the thread caches (BlockPool.cpp): moves up to count blocks from the
    // stack to out (carving a chunk when it is empty) and answers how many; moves count blocks back.
    std::size_t TakeShared(void** out, std::size_t count);
    void GiveShared(void* const* blocks, std::size_t count) noexcept;

private:
    // Held while a batch of pointers moves: a lock word the taker and the giver spin on briefly.
    class SpinLock
    {
    public:
        void lock() noexcept;
        void unlock() noexcept { held_.store(false, std::memory_order_release); }

    private:
        std::atomic<bool> held_{false};
    };

    SpinLock lock_;
    // The free blocks, the last given back on top. Kept apart from the blocks themselves, so that taking
    // one does not wait for the memory of the one before (a freed level's blocks are rarely in the cache).
    // Its capacity is kept at the number of blocks carved, so that giving back never allocates.
    std::vector<void*> free_;
    std::size_t carved_ = 0;
    std::size_t blockBytes_;
    // Which slot of the thread caches is this pool's (pools past the slots have none).
    std::size_t slot_;
};

// The pool of blocks of Bytes; never destroyed, since objects may outlive static destruction.
template <std::size_t Bytes> BlockPool& PoolOf()
{
    static BlockPool* const pool = new BlockPool(Bytes);
    return *pool;
}

// Small blocks by size: one pool per size class of 16 bytes up to SmallBlockLimit, for the small arrays and
// heap properties every object of a level is made with; a larger request goes to the allocator. A block is
// given back with the size it was taken with. Any thread.
inline constexpr std::size_t SmallBlockLimit = 256;
void* TakeSmall(std::size_t bytes);
void GiveSmall(void* block, std::size_t bytes) noexcept;

// An allocator over the small blocks, for the containers every object of a level holds (its component
// list, its lists of properties).
template <class T> struct SmallBlockAllocator
{
    using value_type = T;

    SmallBlockAllocator() = default;
    template <class U> SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(TakeSmall(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { GiveSmall(block, count * sizeof(T)); }

    template <class U> bool operator==(const SmallBlockAllocator<U>&) const noexcept { return true; }
    static_assert(alignof(T) <= alignof(std::max_align_t));
};

// A base for classes made by the thousand: `new` of exactly T takes its block from the pool of T's size;
// classes derived from T (of other sizes) use the allocator as usual.
template <class T> class PooledNew
{
public:
    static void* operator new(std::size_t bytes)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return bytes == sizeof(T) ? PoolOf<sizeof(T)>().Take() : ::operator new(bytes);
    }
    static void operator delete(void* block, std::size_t bytes) noexcept
    {
        if (bytes == sizeof(T))
            PoolOf<sizeof(T)>().Give(block);
        else
            ::operator delete(block); // unsized: clang declares the sized form only with -fsized-deallocation
    }
};

// An allocator over the pools, for std::allocate_shared of flags and handles made with every object.
template <class T> struct PoolAllocator
{
    using value_type = T;

    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t count)
    {
        if (count != 1)
            return static_cast<T*>(::operator new(count * sizeof(T)));
        return static_cast<T*>(PoolOf<sizeof(T)>().Take());
    }
    void deallocate(T* block, std::size_t count) noexcept
    {
        if (count != 1)
            ::operator delete(block);
        else
            PoolOf<sizeof(T)>().Give(block);
    }

    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
    static_assert(alignof(T) <= alignof(std::max_align_t));
};

} // namespace Vesk
