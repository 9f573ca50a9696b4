#pragma once

#include <ostream>

namespace Vesk
{

// Checks the program's switches: a dash, one of the letters e, i or w, and the digit 0 or 1. Each wrong
// switch writes its line to err ("BAD COMMAND SWITCH!" and "UNKNOWN COMMAND SWITCH!" for a lone dash,
// "ERROR/INFO/WARNING TAKES 0, or 1 as arguements!!!" for a wrong or missing digit, "UNKNOWN COMMAND
// SWITCH!" for another letter). Arguments that do not begin with a dash are ignored, and so is the editor
// switch "--editor". The values select nothing and a wrong switch does not stop the program.
void CheckCommandSwitches(int argc, const char* const* argv, std::ostream& err);

// Whether one of the arguments is the editor switch "--editor" (which makes the built-in editor
// available in the run).
bool HasEditorSwitch(int argc, const char* const* argv);

} // namespace Vesk
