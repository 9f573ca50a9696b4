#include "core/BlockPool.hpp"

#include <algorithm>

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

} // namespace

BlockPool::BlockPool(std::size_t blockBytes)
    : blockBytes_((std::max(blockBytes, sizeof(void*)) + Alignment - 1) / Alignment * Alignment)
{
}

void* BlockPool::Take()
{
    if constexpr (!Pooling)
        return ::operator new(blockBytes_);
    {
        std::lock_guard<std::mutex> guard(lock_);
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
        std::lock_guard<std::mutex> guard(lock_);
        free_.reserve(carved_ + count);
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
    std::lock_guard<std::mutex> guard(lock_);
    free_.push_back(block); // within the capacity reserved when the block was carved
}

} // namespace Vesk
