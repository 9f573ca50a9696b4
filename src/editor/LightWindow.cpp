/*
 * Shows the lighting settings as checkboxes and sliders and writes back what the user edits. Each
 * drawn frame reads a fresh copy of the shared settings, lets the widgets alter a second copy,
 * and, once a widget reports a change, passes the differences between the two copies to
 * LightingSettings::Change.
 */
#include "editor/LightWindow.hpp"

#include "core/LightingSettings.hpp"

namespace Vesk
{
namespace
{
const RegisterWindow<LightWindow> lightWindow;
} // namespace

LightWindow::LightWindow() : Gui_Window("LightWindow", false, ImVec2(400, 300), ImVec2(0, 0)) {}

void LightWindow::Draw(float)
{
    // Typed values (Ctrl+click) are held to the ranges as well.
    constexpr ImGuiSliderFlags clamp = ImGuiSliderFlags_AlwaysClamp;
    // The untouched baseline; comparing it with the edited copy later tells which values the user
    // moved.
    const LightingSettings shown = LightingSettings::Get();
    LightingSettings edited = shown;
    bool changed = ImGui::Checkbox("Gamma: ", &edited.gammaOn);
    ImGui::SameLine();
    // Gathering with |= still calls the widget after an earlier change; a short-circuiting ||
    // would leave the later widgets out of that frame.
    changed |= ImGui::SliderFloat("GV:", &edited.gamma, 0.1f, 4.0f, "%.3f", clamp);
    changed |= ImGui::SliderFloat("Background/Ambient Light: ", &edited.ambient, 0.0f, 2.0f, "%.3f", clamp);
    changed |= ImGui::Checkbox("Exposure: ", &edited.exposureOn);
    ImGui::SameLine();
    changed |= ImGui::SliderFloat("EV: ", &edited.exposure, 0.0f, 5.0f, "%.3f", clamp);
    changed |= ImGui::Checkbox("Bloom: ", &edited.bloom);
    changed |= ImGui::SliderInt("BlurPasses: ", &edited.blurPasses, 0, 15, "%d", clamp);
    changed |= ImGui::SliderFloat("BloomCuttoff: ", &edited.bloomCutoff, 0.0f, 2.0f, "%.3f", clamp);
    changed |= ImGui::SliderFloat("Downsampling (Bloominess): ", &edited.downsampling, 1.0f, 4.0f, "%.3f", clamp);
    if (!changed)
        return;
    // Only the value edited: the level-loading task may have written others since they were read.
    LightingSettings::Change([&](LightingSettings& settings) {
        // If gamma is dragged from 2.0 to 2.2 while another task writes ambient, gamma differs
        // between the copies and is stored, while ambient is equal in both and keeps the other
        // task's value.
        auto take = [](auto& target, const auto& before, const auto& after) {
            if (after != before)
                target = after;
        };
        take(settings.gammaOn, shown.gammaOn, edited.gammaOn);
        take(settings.gamma, shown.gamma, edited.gamma);
        take(settings.ambient, shown.ambient, edited.ambient);
        take(settings.exposureOn, shown.exposureOn, edited.exposureOn);
        take(settings.exposure, shown.exposure, edited.exposure);
        take(settings.bloom, shown.bloom, edited.bloom);
        take(settings.blurPasses, shown.blurPasses, edited.blurPasses);
        take(settings.bloomCutoff, shown.bloomCutoff, edited.bloomCutoff);
        take(settings.downsampling, shown.downsampling, edited.downsampling);
    });
}

} // namespace Vesk
