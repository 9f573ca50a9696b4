#include <algorithm>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/BlockPool.hpp"

namespace Vesk
{
namespace
{

// Blocks are handed out on one thread and given back on another, as a level's objects are.
TEST(BlockPoolTest, BlocksCrossThreadsWithoutSharing)
{
    BlockPool pool(40);
    constexpr int Rounds = 50, PerRound = 300;
    for (int round = 0; round < Rounds; ++round)
    {
        std::vector<void*> taken;
        std::thread maker([&] {
            for (int i = 0; i < PerRound; ++i)
            {
                auto* block = static_cast<std::uint64_t*>(pool.Take());
                std::fill(block, block + 5, static_cast<std::uint64_t>(i)); // the whole block is ours
                taken.push_back(block);
            }
        });
        maker.join();
        ASSERT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size()); // no block twice
        for (int i = 0; i < PerRound; ++i)
        {
            const auto* block = static_cast<const std::uint64_t*>(taken[static_cast<std::size_t>(i)]);
            ASSERT_TRUE(std::all_of(block, block + 5, [i](std::uint64_t v) { return v == static_cast<std::uint64_t>(i); }));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        }
        // Given back while the next round's maker is already taking.
        std::thread giver([&] {
            for (void* block : taken)
                pool.Give(block);
        });
        std::vector<void*> more;
        for (int i = 0; i < PerRound; ++i)
            more.push_back(pool.Take());
        giver.join();
        for (void* block : more)
            pool.Give(block);
    }
}

#if EMBERLOW_POOLS_KEEP_BLOCKS
// Each thread keeps some blocks of its own: those go back to the pool when the thread ends, so that
// another thread takes the same blocks again instead of new ones. (Under a sanitizer there is no pooling:
// every block is the allocator's own.)
TEST(BlockPoolTest, AThreadsBlocksGoBackWhenItEnds)
{
    BlockPool pool(48);
    const auto takeAndGiveBack = [&pool] {
        std::set<void*> taken;
        std::thread([&] {
            std::vector<void*> blocks;
            for (int i = 0; i < 100; ++i)
                blocks.push_back(pool.Take());
            for (void* block : blocks)
                pool.Give(block);
            taken.insert(blocks.begin(), blocks.end());
        }).join();
        return taken;
    };
    const std::set<void*> first = takeAndGiveBack();
    ASSERT_EQ(first.size(), 100u);
    EXPECT_EQ(takeAndGiveBack(), first);
}
#endif

struct Pooled : PooledNew<Pooled>
{
    virtual ~Pooled() = default;
    int value = 7;
};

struct Larger : Pooled
{
    double more[8] = {};
};

TEST(BlockPoolTest, DerivedClassesOfOtherSizesUseTheAllocator)
{
    Pooled* small = new Pooled;
    Pooled* large = new Larger;
    EXPECT_EQ(small->value, 7);
    EXPECT_EQ(large->value, 7);
    delete large; // the size of the whole object reaches the class's delete
    delete small;
}

} // namespace
} // namespace Vesk
