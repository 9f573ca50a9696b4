#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CommandLine.hpp"

namespace
{

std::string Check(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "emberlow");
    std::ostringstream err;
    Vesk::CheckCommandSwitches(static_cast<int>(arguments.size()), arguments.data(), err);
    return err.str();
}

struct SwitchCase
{
    std::vector<const char*> arguments;
    std::string errorStream;
};

class CommandLineTest : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P(CommandLineTest, WritesExactlyTheExpectedLines)
{
    EXPECT_EQ(Check(GetParam().arguments), GetParam().errorStream);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLineTest,
    ::testing::Values(
        SwitchCase{{"-e1", "-i0", "-w1", "-e0"}, ""},
        SwitchCase{{"-e1junk"}, ""}, // characters after the digit are not looked at
        SwitchCase{{"-w"}, "WARNING TAKES 0, or 1 as arguements!!!\n"},
        SwitchCase{{"-e7"}, "ERROR TAKES 0, or 1 as arguements!!!\n"},
        SwitchCase{{"-i"}, "INFO TAKES 0, or 1 as arguements!!!\n"},
        SwitchCase{{"-i2"}, "INFO TAKES 0, or 1 as arguements!!!\n"},
        SwitchCase{{"-x1"}, "UNKNOWN COMMAND SWITCH!\n"},
        SwitchCase{{"-"}, "BAD COMMAND SWITCH!\nUNKNOWN COMMAND SWITCH!\n"},
        SwitchCase{{"level", "e1", ""}, ""}, // not switches
        SwitchCase{{"-w9", "-", "-q"},
                   "WARNING TAKES 0, or 1 as arguements!!!\nBAD COMMAND SWITCH!\nUNKNOWN COMMAND SWITCH!\n"
                   "UNKNOWN COMMAND SWITCH!\n"}));

} // namespace
