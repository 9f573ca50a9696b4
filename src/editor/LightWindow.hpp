#pragma once

#include "editor/Gui_Window.hpp"

namespace Vesk
{

// "LightWindow": edits the lighting settings (gamma, ambient light, exposure, bloom) in place; each edit
// takes effect from the next lighting pass and is saved with the level (all but the two switches).
// Main thread only.
class LightWindow final : public Gui_Window
{
public:
    // "LightWindow", closed, 400 by 300 at (0, 0).
    LightWindow();
    void Draw(float dt) override;
};

} // namespace Vesk
