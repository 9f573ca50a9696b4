/*
 * Checks when timed interpolators are updated and deleted. A channel is a queue of batches: the
 * front batch is updated as a whole and deleted as a whole once all its members are done. The
 * system owns the raw pointers put into it, so the tests count deletions in a Counts that outlives
 * it.
 */
#include <gtest/gtest.h>

#include "core/InterpolationSystem.hpp"

namespace
{
using Vesk::Interpolate::InterpolationSystem;
using Vesk::Interpolate::Interpolator;

struct Counts
{
    int updates = 0;
    int deleted = 0;
};

class Ticking final : public Interpolator
{
public:
    Ticking(float seconds, Counts& counts) : counts_(counts) { duration = seconds; }
    ~Ticking() override { ++counts_.deleted; }
    void Update(float dt) override
    {
        ++counts_.updates;
        elapsed += dt;
    }

private:
    Counts& counts_;
};

TEST(InterpolationSystemTest, StartsWithOneEmptyBatchThatTheFirstUpdateRemoves)
{
    InterpolationSystem system;
    ASSERT_EQ(system.channels.size(), 1u);
    ASSERT_EQ(system.channels[0].size(), 1u);
    EXPECT_TRUE(system.channels[0].front().empty());
    system.Update(0.1f);
    EXPECT_TRUE(system.channels[0].empty());
    system.Update(0.1f); // an empty channel is left alone
    EXPECT_TRUE(system.channels[0].empty());
}

TEST(InterpolationSystemTest, ABatchRunsUntilEveryMemberIsDoneThenTheNextBatchRuns)
{
    Counts first, second;
    InterpolationSystem system;
    // Takes out the empty starting batch, which would otherwise stand in front of the two pushed
    // next.
    system.channels[0].clear();
    system.channels[0].push_back({new Ticking(0.25f, first), new Ticking(0.5f, first)});
    system.channels[0].push_back({new Ticking(0.25f, second)});

    system.Update(0.25f); // the short member is done, the long one is not
    EXPECT_EQ(first.updates, 2);
    EXPECT_EQ(first.deleted, 0);
    system.Update(0.25f); // both done: the batch goes, the next one waits for the next update
    // Two members over two updates make 4, so the short one was still updated after it was done.
    EXPECT_EQ(first.updates, 4);
    EXPECT_EQ(first.deleted, 2);
    EXPECT_EQ(second.updates, 0);
    system.Update(0.25f);
    EXPECT_EQ(second.updates, 1);
    EXPECT_EQ(second.deleted, 1);
    EXPECT_TRUE(system.channels[0].empty());
}

TEST(InterpolationSystemTest, DestroyingTheSystemDeletesWhatIsStillQueued)
{
    Counts counts;
    {
        InterpolationSystem system;
        system.channels.emplace_back().push_back({new Ticking(1.0f, counts), new Ticking(1.0f, counts)});
        system.channels[0].push_back({new Ticking(1.0f, counts)});
        // Half of each duration passes, so none is done, and the three deletions must come from
        // the destructor, across both channels.
        system.Update(0.5f);
    }
    EXPECT_EQ(counts.deleted, 3);
}

} // namespace
