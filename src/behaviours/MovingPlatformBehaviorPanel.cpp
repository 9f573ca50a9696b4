// The inspector panel of MovingPlatformBehavior with its point editor; the runtime part is in
// MovingPlatformBehavior.cpp.
#include <algorithm>
#include <optional>

#include "behaviours/MovingPlatformBehavior.hpp"
#include "behaviours/PanelStyle.hpp"

namespace Vesk
{
namespace
{

constexpr float MaxSpeed = 1000.0f;

// The panel's copies of "Loop" and "Speed", one set for all moving platforms, reloaded when the panel
// shows another platform than the last time, and the point being typed for "Add", kept between frames.
struct PlatformFields
{
    const MovingPlatformBehavior* shown = nullptr;
    bool loop = true;
    float speed = 0.0f;
    float newX = 0.0f;
    float newY = 0.0f;
};

PlatformFields& Fields()
{
    static auto* fields = new PlatformFields;
    return *fields;
}

} // namespace

void MovingPlatformBehavior::EditorWindow(unsigned index)
{
    PlatformFields& fields = Fields();
    if (fields.shown != this)
    {
        fields.shown = this;
        fields.loop = *loop;
        fields.speed = *speed;
    }
    if (!PanelStyle::Header(index, "MovingPlatform Behavior"))
        return;

    ImGui::TextColored(PanelStyle::Yellow, "%s", "Loops:");
    ImGui::SameLine();
    if (ImGui::Checkbox("##Loops", &fields.loop))
        *loop = fields.loop;
    ImGui::TextColored(PanelStyle::Yellow, "%s", "Speed:");
    ImGui::SameLine();
    if (ImGui::InputFloat("##SpeedPlatform", &fields.speed, 10.0f, 100.0f, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue))
    {
        fields.speed = std::clamp(fields.speed, 0.0f, MaxSpeed);
        *speed = fields.speed;
    }

    // A platform without two points has nowhere to go.
    if (Count() < 2)
        SetEnabled(false);

    ImGui::TextColored(PanelStyle::Yellow, "%s", "Destinations:");
    const float fieldWidth = ImGui::GetWindowWidth() * 0.3f;
    std::optional<std::size_t> removed;
    for (std::size_t i = 0; i < Count(); ++i)
    {
        const std::string number = std::to_string(i);
        Point& point = *destinations->elements[i];
        ImGui::TextColored(PanelStyle::LightBlue, "%s", ("Pt " + number + ": ").c_str());
        ImGui::SameLine();
        ImGui::PushItemWidth(fieldWidth);
        ImGui::InputFloat(("##X" + number).c_str(), &point.first, 1.0f, 10.0f, "%.2f");
        ImGui::SameLine();
        ImGui::InputFloat(("##Y" + number).c_str(), &point.second, 1.0f, 10.0f, "%.2f");
        ImGui::PopItemWidth();
        if (Count() > 2)
        {
            ImGui::SameLine();
            if (ImGui::Button(("Delete##" + number).c_str(), ImVec2(80.0f, 20.0f)))
                removed = i;
        }
    }
    // Removed after the list is drawn, so the loop never runs past the end.
    if (removed)
    {
        SetEnabled(false);
        delete destinations->elements[*removed];
        destinations->elements.erase(destinations->elements.begin() + static_cast<std::ptrdiff_t>(*removed));
    }

    ImGui::TextUnformatted("");
    ImGui::TextColored(PanelStyle::LightBlue, "%s", "New : ");
    ImGui::PushItemWidth(fieldWidth);
    ImGui::InputFloat("##NewX", &fields.newX, 1.0f, 10.0f, "%.2f");
    ImGui::InputFloat("##NewY", &fields.newY, 1.0f, 10.0f, "%.2f");
    ImGui::PopItemWidth();
    if (ImGui::Button("Add", ImVec2(80.0f, 20.0f)))
    {
        Point* added = destinations->Append();
        added->first = fields.newX;
        added->second = fields.newY;
        Start();
    }
}

} // namespace Vesk
