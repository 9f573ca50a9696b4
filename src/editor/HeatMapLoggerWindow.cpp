/*
 * Puts the controls of the heat-map logger into an editor window, built before main by the static
 * registration below. Each frame the buttons act on the logger directly, and the file list fills
 * in the chosen file that loading then uses. While the logger is disabled, drawing stops after the
 * buttons, so neither the style controls nor the markers appear.
 */
#include "editor/HeatMapLoggerWindow.hpp"

#include <imgui.h>

namespace Vesk
{
namespace
{

const RegisterWindow<HeatMapLoggerWindow> heatMapWindow;

constexpr const char* SavesFirst = "Will save the current heatmap if it was not saved.";

bool WideButton(const char* label, const char* tip = nullptr)
{
    const bool pressed = ImGui::Button(label, ImVec2(100, 25));
    // The hover test refers to the last item submitted, so it must directly follow the button.
    if (tip && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", tip);
    return pressed;
}

} // namespace

ChosenFile& ChosenHeatMap()
{
    static ChosenFile* chosen = new ChosenFile;
    return *chosen;
}

HeatMapLoggerWindow::HeatMapLoggerWindow() : Gui_Window("HeatMapWindow", false, ImVec2(200, 300), ImVec2(300, 300)) {}

void HeatMapLoggerWindow::Draw(float dt)
{
    ImGui::Checkbox("Enabled", &enabled);
    if (WideButton("Record:"))
        ToggleRecording();
    DrawToolFileList(Files(), ChosenHeatMap());
    if (WideButton("Save:"))
        Save();
    if (WideButton("Load:", SavesFirst))
        Load(folder + ChosenHeatMap().name);
    if (WideButton("Clear:", SavesFirst))
        Clear();
    if (!enabled)
        return;
    ImGui::Separator();
    ImGui::Text("Display: ");
    ImGui::Separator();
    ImGui::ColorPicker4("Sample Color: ", sampleColor.data());
    // The slider writes two consecutive floats from this address, the x and y of the size.
    ImGui::SliderFloat2("Size: ", &markerSize.x, 1.0f, 100.0f, "%.3f");
    ImGui::SliderInt("Skips: ", &skips, 1, 10, "%d");
    DrawMarkers(dt);
    ApplyStyle();
}

void HeatMapLoggerWindow::ResetState()
{
    Gui_Window::ResetState();
    Reset();
    ChosenHeatMap() = ChosenFile{};
}

} // namespace Vesk
