/*
 * Scans the arguments after the program name: one function only reports malformed switches, the
 * other only looks for the editor switch.
 */
#include "core/CommandLine.hpp"

#include <string_view>

namespace Vesk
{
namespace
{
constexpr std::string_view EditorSwitchText = "--editor";
} // namespace

void CheckCommandSwitches(int argc, const char* const* argv, std::ostream& err)
{
    for (int i = 1; i < argc; ++i)
    {
        // A null entry becomes empty text, which the next test skips before argument[0] is read.
        const std::string_view argument = argv[i] ? argv[i] : "";
        // The editor switch has to leave here: its second character is a dash, which the switch
        // below would report as unknown.
        if (argument.empty() || argument[0] != '-' || argument == EditorSwitchText)
            continue;
        if (argument.size() == 1)
        {
            err << "BAD COMMAND SWITCH!" << std::endl;
            err << "UNKNOWN COMMAND SWITCH!" << std::endl;
            continue;
        }
        const char* complaint = nullptr;
        switch (argument[1])
        {
        case 'e':
            complaint = "ERROR TAKES 0, or 1 as arguements!!!";
            break;
        case 'i':
            complaint = "INFO TAKES 0, or 1 as arguements!!!";
            break;
        case 'w':
            complaint = "WARNING TAKES 0, or 1 as arguements!!!";
            break;
        default:
            err << "UNKNOWN COMMAND SWITCH!" << std::endl;
            continue;
        }
        // Only the third character counts: "-e1" and "-e1x" pass, while "-e" and "-e2" get the
        // complaint.
        const bool validDigit = argument.size() > 2 && (argument[2] == '0' || argument[2] == '1');
        if (!validDigit)
            err << complaint << std::endl;
    }
}

bool HasEditorSwitch(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (argv[i] && argv[i] == EditorSwitchText)
            return true;
    }
    return false;
}

} // namespace Vesk
