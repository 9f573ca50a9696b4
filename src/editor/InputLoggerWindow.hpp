#pragma once

#include "editor/Gui_Window.hpp"
#include "editor/InputLogger.hpp"
#include "editor/ToolFileList.hpp"

namespace Vesk
{

// "InputLoggerWindow": the input recorder with its controls. Every draw ends a recorded frame while "Record
// Input" is ticked and plays one frame of the replay being played; the folder's recordings are listed to
// choose from, "Play" plays the chosen one and "Finish" saves the recording. Closing the window stops the
// frame steps: what arrives meanwhile lands in the last recorded frame. Main thread only.
class InputLoggerWindow final : public Gui_Window, public InputLogger
{
public:
    // "InputLoggerWindow", closed, 200 by 300 at (0, 0), listening to key messages.
    InputLoggerWindow();
    void Draw(float dt) override;
    // The window and the logger as at start, no file chosen.
    void ResetState() override;
};

// The recording chosen in the window's list (process-wide).
ChosenFile& ChosenReplay();

// The help shown beside "Record Input".
inline constexpr const char* RecordInputHelp =
    "Records the keys of every frame until Finish saves them.\n"
    "Keys the input system cannot name (key code -1) are not recorded:\n"
    "-1 marks the end of a frame in the file.";

} // namespace Vesk
