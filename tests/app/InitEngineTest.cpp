/*
 * Checks, without needing a display, how the window area is derived from a monitor mode and how a
 * failed start ends the process. The sizing cases run as a parameterised suite. The failure tests
 * run InitEngine with a factory of StartWitness systems, or CheckWorkingFolder alone, inside
 * death-test children, and match the text on the error stream.
 */
#include <filesystem>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "app/InitEngine.hpp"
#include "core/StartupFailure.hpp"
#include "core/System.hpp"
#include "support/ProcessState.hpp"

namespace
{

struct SizingCase
{
    // The first pair is the monitor mode put in; the rest is the area expected back.
    int modeWidth, modeHeight;
    int width, height;
    float viewHeight;
};

// GoogleTest finds this by argument type and prints a failing case as, say, 1366x768 instead of
// raw bytes.
void PrintTo(const SizingCase& c, std::ostream* out) { *out << c.modeWidth << "x" << c.modeHeight; }

class WindowSizingTest : public ::testing::TestWithParam<SizingCase>
{
};

TEST_P(WindowSizingTest, GivesTheLargestSixteenByNineArea)
{
    const SizingCase& c = GetParam();
    const Vesk::WindowArea area = Vesk::LargestSixteenByNine(c.modeWidth, c.modeHeight);
    EXPECT_EQ(area.width, c.width);
    EXPECT_EQ(area.height, c.height);
    EXPECT_FLOAT_EQ(area.viewHeight, c.viewHeight);
}

// For 1366x768 the full width would need a height of 768.4, so the height decides: 768 * 16 / 9 is
// 1365.3, cut to 1365. For 1280x1024 the width decides: 1280 * 9 / 16 is 720.
INSTANTIATE_TEST_SUITE_P(Modes, WindowSizingTest,
                         ::testing::Values(SizingCase{1920, 1080, 1920, 1080, 1080.0f},
                                           SizingCase{1920, 1200, 1920, 1080, 1080.0f}, // too tall: width decides
                                           SizingCase{1280, 1024, 1280, 720, 720.0f},
                                           SizingCase{1366, 768, 1365, 768, 768.0f}, // cut to whole pixels
                                           SizingCase{2560, 1080, 1920, 1080, 1080.0f}, // too wide: height decides
                                           SizingCase{3840, 2160, 3840, 2160, 2160.0f},
                                           SizingCase{1024, 768, 1024, 576, 576.0f}),
                         [](const ::testing::TestParamInfo<SizingCase>& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ within the suite; this gives Mode1920x1080.
                             return "Mode" + std::to_string(info.param.modeWidth) + "x" +
                                    std::to_string(info.param.modeHeight);
                         });

// Stands in one place and tells on the error stream when it is shut down; the place given as failing
// gives up inside its Init.
class StartWitness final : public Vesk::System
{
public:
    // A failing value of -1 matches no place, so every system starts.
    StartWitness(int place, int failing) : place_(place), failing_(place == failing) {}
    void Init() override
    {
        if (failing_)
            Vesk::AbortStartup({"place " + std::to_string(place_) + " cannot start", "and says why"}, "witness");
    }
    void Update(float) override {}
    // Writes to the error stream because that is what EXPECT_EXIT matches.
    void Shutdown() override { std::cerr << "shut down " << place_ << '\n'; }

private:
    int place_;
    bool failing_;
};

TEST(StartupFailureDeathTest, ReportsThenShutsDownTheStartedSystemsLastFirstAndEndsWithCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Places 0 to 3 finish Init and place 4 gives up, so the report comes first and then the
    // shutdowns from 3 to 0.
    EXPECT_EXIT(
        {
            Vesk::Test::ResetProcessState();
            Vesk::InitEngine([](int place) -> Vesk::System* { return new StartWitness(place, 4); });
        },
        ::testing::ExitedWithCode(1),
        // Nothing after place 0: the failing place and those after it never started.
        "witness: place 4 cannot start\nand says why\nshut down 3\nshut down 2\nshut down 1\nshut down 0\n$");
}

TEST(StartupFailureDeathTest, OutsideStartUpOnlyReportsAndEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Once start-up is over, AbortStartup shuts nothing down: a shutdown line on either side of
    // the message would break the match. Without a second argument the message has no prefix.
    EXPECT_EXIT(
        {
            Vesk::Test::ResetProcessState();
            Vesk::InitEngine([](int place) -> Vesk::System* { return new StartWitness(place, -1); });
            Vesk::AbortStartup({"too late"});
        },
        ::testing::ExitedWithCode(1), "initialized!\ntoo late\n$");
}

TEST(StartupFailureDeathTest, OutsideTheRepositoryRootStartUpSaysWhereToStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The folder changes only in the child, so the parent is still in the repository root for the
    // last call.
    EXPECT_EXIT(
        {
            Vesk::Test::ResetProcessState();
            std::filesystem::current_path(std::filesystem::temp_directory_path());
            Vesk::CheckWorkingFolder();
        },
        ::testing::ExitedWithCode(1), "lacks them: start it from the repository root \\(scripts/run does\\)\\.\n$");
    Vesk::CheckWorkingFolder(); // the tests run from the repository root: nothing happens
}

} // namespace
