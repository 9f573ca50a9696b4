/*
 * Feeds argument lists to CheckCommandSwitches and compares all it writes to the error stream with
 * the expected text, character for character. The table cases go through Check, which supplies the
 * program name. HasEditorSwitch is tested apart, with complete argument lists.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CommandLine.hpp"

namespace
{

// Taken by value, so putting the program name at index 0, where main's argv has it, changes only
// this copy. The array has no closing null; the count alone marks its end.
std::string Check(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "emberlow");
    std::ostringstream err;
    Vesk::CheckCommandSwitches(static_cast<int>(arguments.size()), arguments.data(), err);
    return err.str();
}

struct SwitchCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    std::string name;
    std::vector<const char*> arguments;
    std::string errorStream;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in SwitchCase's namespace.
void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class CommandLineTest : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P(CommandLineTest, WritesExactlyTheExpectedLines)
{
    EXPECT_EQ(Check(GetParam().arguments), GetParam().errorStream);
}

// One argument can give two lines, as the lone dash does. "-editor" is read as the switch e
// followed by a wrong digit, hence the ERROR line, while "--editors" counts as an unknown letter.
INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLineTest,
    ::testing::Values(
        SwitchCase{"ValidSwitchesPrintNothing", {"-e1", "-i0", "-w1", "-e0"}, ""},
        SwitchCase{"CharactersAfterTheDigitAreIgnored", {"-e1junk"}, ""}, // characters after the digit are not looked at
        SwitchCase{"WarningWithoutDigit", {"-w"}, "WARNING TAKES 0, or 1 as arguements!!!\n"},
        SwitchCase{"ErrorWithWrongDigit", {"-e7"}, "ERROR TAKES 0, or 1 as arguements!!!\n"},
        SwitchCase{"InfoWithoutDigit", {"-i"}, "INFO TAKES 0, or 1 as arguements!!!\n"},
        SwitchCase{"InfoWithWrongDigit", {"-i2"}, "INFO TAKES 0, or 1 as arguements!!!\n"},
        SwitchCase{"UnknownLetter", {"-x1"}, "UNKNOWN COMMAND SWITCH!\n"},
        SwitchCase{"LoneDash", {"-"}, "BAD COMMAND SWITCH!\nUNKNOWN COMMAND SWITCH!\n"},
        SwitchCase{"NonSwitchesAreIgnored", {"level", "e1", ""}, ""}, // not switches
        SwitchCase{"TheEditorSwitchIsNoComplaint", {"--editor", "-e1"}, ""},
        SwitchCase{"ANearEditorSwitchIsUnknown", {"--editors", "-editor"}, "UNKNOWN COMMAND SWITCH!\nERROR TAKES 0, or 1 as arguements!!!\n"},
        SwitchCase{"SeveralWrongSwitchesInOrder", {"-w9", "-", "-q"},
                   "WARNING TAKES 0, or 1 as arguements!!!\nBAD COMMAND SWITCH!\nUNKNOWN COMMAND SWITCH!\n"
                   "UNKNOWN COMMAND SWITCH!\n"}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

TEST(EditorSwitch, OnlyTheExactArgumentMakesTheEditorAvailable)
{
    struct Case
    {
        std::vector<const char*> arguments;
        bool editor;
    };
    const Case cases[] = {{{"emberlow"}, false},
                          {{"emberlow", "--editor"}, true},
                          {{"emberlow", "-e1", "--editor"}, true},
                          {{"emberlow", "--Editor", "-editor", "--editor=1", "editor"}, false}};
    // The lists have 1, 2, 3 and 5 entries, so the printed size tells which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(Vesk::HasEditorSwitch(static_cast<int>(c.arguments.size()), c.arguments.data()), c.editor)
            << c.arguments.size();
}

} // namespace
