#pragma once

#include "editor/Gui_Window.hpp"

namespace Vesk
{

class CameraSettings;

// "Camera Editor": tunes the camera shake (and the shown level's shake values with it), shakes the
// camera on demand, and edits the shown level's camera section: each field takes effect on Enter, when
// the record's value takes it, the group is marked used and the whole record is sent to the camera.
// Main thread only.
class CameraEditor final : public Gui_Window
{
public:
    // "Camera Editor", open, 450 by 700 at (0, 0).
    CameraEditor();
    // DrawCameraEditor on the shown scene's camera settings; empty without a shown scene.
    void Draw(float dt) override;
    // The next draw loads the fields from the record again (a new level may sit in the same buffer).
    void OnSceneChange() override;
    void ResetState() override;
};

// The camera editor's contents for a settings record. Needs a Dear ImGui frame.
void DrawCameraEditor(CameraSettings& settings);

} // namespace Vesk
