#pragma once

#include "editor/Gui_Window.hpp"
#include "editor/HeatMapLogger.hpp"
#include "editor/ToolFileList.hpp"

namespace Vesk
{

// "HeatMapWindow": the heat-map logger with its controls. "Enabled" and "Record:" switch sampling, the
// folder's heat maps are listed to choose from, "Save:", "Load:" and "Clear:" act on the map, and while it
// is enabled the window sets the markers' colour, size and the skips between samples, and draws the
// markers. Samples keep being taken while the window is closed, as long as it stays enabled and recording;
// the markers are drawn only while it is open and enabled. Main thread only.
class HeatMapLoggerWindow final : public Gui_Window, public HeatMapLogger
{
public:
    // "HeatMapWindow", closed, 200 by 300 at (300, 300), listening to the player's events.
    HeatMapLoggerWindow();
    void Draw(float dt) override;
    // The window and the logger as at start, no file chosen.
    void ResetState() override;
};

// The heat map chosen in the window's list (process-wide).
ChosenFile& ChosenHeatMap();

} // namespace Vesk
