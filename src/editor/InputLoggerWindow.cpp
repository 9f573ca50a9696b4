/*
 * Wires the logger's steps to ImGui: a draw closes the recorded frame, lets the controls change
 * the recording and playback state, then plays one frame, so pressing Play takes effect within the
 * same draw.
 */
#include "editor/InputLoggerWindow.hpp"

#include <imgui.h>

namespace Vesk
{
namespace
{
const RegisterWindow<InputLoggerWindow> inputLoggerWindow;
} // namespace

ChosenFile& ChosenReplay()
{
    static ChosenFile* chosen = new ChosenFile;
    return *chosen;
}

InputLoggerWindow::InputLoggerWindow() : Gui_Window("InputLoggerWindow", false, ImVec2(200, 300), ImVec2(0, 0)) {}

void InputLoggerWindow::Draw(float)
{
    EndFrame();
    const std::vector<std::string> files = Files();
    ImGui::Checkbox("Record Input", &recording);
    ImGui::SameLine();
    ImGui::SmallButton("(?)");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", RecordInputHelp);
    DrawToolFileList(files, ChosenReplay());
    // An index below zero counts as no choice, so the press is ignored.
    if (ImGui::Button("Play") && ChosenReplay().index >= 0)
        Play(folder + ChosenReplay().name);
    if (ImGui::Button("Finish"))
        Save();
    PlayFrame();
}

void InputLoggerWindow::ResetState()
{
    Gui_Window::ResetState();
    Reset();
    ChosenReplay() = ChosenFile{};
}

} // namespace Vesk
