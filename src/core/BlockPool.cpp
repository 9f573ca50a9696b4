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

} // namespace

BlockPool::BlockPool(std::size_t blockBytes)
    : blockBytes_((std::max(blockBytes, sizeof(FreeBlock)) + Alignment - 1) / Alignment * Alignment)
{
}

void* BlockPool::Take()
{
    if constexpr (!Pooling)
        return ::operator new(blockBytes_);
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (FreeBlock* block = free_)
        {
            free_ = block->next;
            return block;
        }
    }
    // A new chunk is carved outside the lock; its first block is the answer, the rest join the free list.
    const std::size_t count = std::max<std::size_t>(1, ChunkBytes / blockBytes_);
    auto* chunk = static_cast<std::byte*>(::operator new(count * blockBytes_));
    if (count > 1)
    {
        FreeBlock* first = nullptr;
        for (std::size_t i = count - 1; i >= 1; --i)
            first = new (chunk + i * blockBytes_) FreeBlock{first};
        auto* last = reinterpret_cast<FreeBlock*>(chunk + (count - 1) * blockBytes_);
        std::lock_guard<std::mutex> guard(lock_);
        last->next = free_;
        free_ = first;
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
    free_ = new (block) FreeBlock{free_};
}

} // namespace Vesk
