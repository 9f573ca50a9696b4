/*
 * Draws the camera editor's window with Dear ImGui, straight onto the settings record of the shown
 * scene. Shake sliders work on the live shake values and mirror them into the record, while the
 * position, zoom, border and speed fields are edited in a process-wide copy and reach the record
 * when committed. That copy is loaded when a different record is shown, or when OnSceneChange or
 * ResetState has cleared the remembered pointer. The "use default" boxes are worked out from the
 * record's flags on each draw.
 */
#include "editor/CameraEditor.hpp"

#include "core/CameraSettings.hpp"
#include "core/CameraShakeSettings.hpp"
#include "core/MessageData.hpp"
#include "core/SceneBuffer.hpp"
#include "editor/EditorInternals.hpp"
#include "editor/SystemEditor.hpp"

namespace Vesk
{
namespace
{

const RegisterWindow<CameraEditor> cameraEditor;

// The camera editor's process-wide edit values.
struct CameraFields
{
    float shakeAmount = 0.0f;
    const CameraSettings* shown = nullptr; // the record the fields were loaded from
    float positionX = 0, positionY = 0;
    float zoomMin = 0, zoomMax = 0;
    float borderLeft = 0, borderRight = 0, borderBottom = 0, borderTop = 0;
    float speed = 0;
    bool defaultPosition = false, defaultZoom = false, defaultBorder = false, defaultSpeed = false,
         defaultHeight = false;
};

// One set of values for the process, allocated at first use and never deleted, so it outlives
// static destruction.
CameraFields& Fields()
{
    static auto* fields = new CameraFields;
    return *fields;
}

// A shake slider over a camera-shake value, copied into the record's value whenever they differ.
void ShakeSlider(const char* label, float CameraShakeSettings::*value, float high, float& recordValue)
{
    // Starts from the live value on each draw, so a change made elsewhere shows up in the slider.
    float edited = CameraShakeSettings::Get().*value;
    // The clamp flag also limits a number typed into the slider, so the live value receives
    // nothing outside 0 to high from here.
    if (ImGui::SliderFloat(label, &edited, 0.0f, high, "%.3f", ImGuiSliderFlags_AlwaysClamp))
        CameraShakeSettings::Change([&](CameraShakeSettings& shake) { shake.*value = edited; });
    // Tested outside the slider's branch, so the live value wins even when nobody moves the
    // slider: with 0.5 live and 0.3 in a newly shown record, the first draw sets the record to
    // 0.5.
    if (edited != recordValue)
        recordValue = edited;
}

// A group's "use defaults" box: ticking it marks the group unused (from the next load on), unticking
// used; nothing is sent.
void DefaultBox(const char* label, bool& box, bool& use)
{
    if (ImGui::Checkbox(label, &box))
        use = !box;
}

// A group's default box with its caption beside it and, when given, its heading on the next line.
void GroupHeading(const char* boxLabel, bool& box, bool& use, const char* caption, const char* heading = nullptr)
{
    DefaultBox(boxLabel, box, use);
    ImGui::SameLine();
    ImGui::TextColored(EditorColours::Yellow, "%s", caption);
    if (heading)
        ImGui::TextColored(EditorColours::Yellow, "%s", heading);
}

// One field of a group; on Enter the record's value takes it, the group is used and the record is sent.
void GroupField(const char* label, float& field, float fastStep, const char* caption, float& recordValue,
                bool& use, const CameraSettings& settings, const ImVec4& captionColour = EditorColours::LightBlue)
{
    // The step buttons move the value by 1, or by fastStep while Ctrl is held.
    if (ImGui::InputFloat(label, &field, 1.0f, fastStep, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue))
    {
        // recordValue and use refer into the same record as settings, so both are written before
        // SendOptions; sent earlier, the message would carry the old value.
        recordValue = field;
        use = true;
        settings.SendOptions();
    }
    ImGui::SameLine();
    ImGui::TextColored(captionColour, "%s", caption);
}

} // namespace

CameraEditor::CameraEditor() : Gui_Window("Camera Editor", true, ImVec2(450, 700), ImVec2(0, 0)) {}

void CameraEditor::Draw(float)
{
    if (SceneBuffer* scene = SystemEditor::ShownScene())
        DrawCameraEditor(scene->cameraSettings);
}

// No record has a null address, so the next draw sees a difference and reloads even when the new
// level's record sits at the old address.
void CameraEditor::OnSceneChange() { Fields().shown = nullptr; }

void CameraEditor::ResetState()
{
    // The base class resets its own state first. Replacing the fields also nulls the remembered
    // record, so the next draw loads it again, and returns the shake amount to 0.
    Gui_Window::ResetState();
    Fields() = CameraFields{};
}

void DrawCameraEditor(CameraSettings& settings)
{
    CameraFields& fields = Fields();
    // This amount lives in the editor alone; it goes out with the Shake button and is not stored
    // in the record.
    ImGui::SliderFloat("Shakitude ", &fields.shakeAmount, 0.0f, 50.0f, "%.3f", ImGuiSliderFlags_AlwaysClamp);
    ShakeSlider("Shake Falloff ", &CameraShakeSettings::drain, 1.0f, settings.ShakeDrain());
    ShakeSlider("MaxShake ", &CameraShakeSettings::maximum, 500.0f, settings.MaxShake());
    ShakeSlider("Smoothness ", &CameraShakeSettings::blend, 0.99f, settings.Smoothfactor());
    if (ImGui::Button("Shake", ImVec2(100, 50)))
        (new CamShakeMessageData(fields.shakeAmount))->Post();

    // Records are told apart by address. While the same one is shown the fields keep their own
    // values, so a change made to the record by other code does not appear in them until a reload.
    if (fields.shown != &settings)
    {
        fields.shown = &settings;
        fields.positionX = settings.PositionX();
        fields.positionY = settings.PositionY();
        fields.zoomMin = settings.ZoomMin();
        fields.zoomMax = settings.ZoomMax();
        fields.borderLeft = settings.BorderLeft();
        fields.borderRight = settings.BorderRight();
        fields.borderBottom = settings.BorderBottom();
        fields.borderTop = settings.BorderTop();
        fields.speed = settings.Speed();
    }
    // Derived anew on each draw, so a box loses its tick on the draw after a field of its group
    // was committed, since GroupField sets the use flag.
    fields.defaultPosition = !settings.usePosition;
    fields.defaultZoom = !settings.useZoom;
    fields.defaultBorder = !settings.useBorder;
    fields.defaultSpeed = !settings.useSpeed;
    fields.defaultHeight = !settings.useHeight;

    // A collapsed header ends the drawing here; the shake controls and the loading above have run
    // by then.
    if (!ImGui::CollapsingHeader("Camera"))
        return;
    ImGui::TextColored(ImVec4(0.9f, 0.2f, 0.2f, 1.0f), "Switching to default will occur on restart.");
    ImGui::NewLine();

    // Text after "##" is not displayed but still forms the widget's ID, so these labels have to
    // differ from one another within the window.
    GroupHeading("##DPos", fields.defaultPosition, settings.usePosition, " Default Position", "Position: ");
    GroupField("##X", fields.positionX, 5.0f, " X", settings.PositionX(), settings.usePosition, settings);
    GroupField("##Y", fields.positionY, 5.0f, " Y", settings.PositionY(), settings.usePosition, settings);
    ImGui::NewLine();

    GroupHeading("##DZoom", fields.defaultZoom, settings.useZoom, " Default Zoom", "Zoom: ");
    // Both limits share useZoom: committing a new minimum also puts the record's present maximum
    // into use.
    GroupField("##MinimumZoom", fields.zoomMin, 5.0f, " Minimum", settings.ZoomMin(), settings.useZoom, settings);
    GroupField("##MaximumZoom", fields.zoomMax, 10.0f, " Maximum", settings.ZoomMax(), settings.useZoom, settings);
    ImGui::NewLine();

    GroupHeading("##DBorder", fields.defaultBorder, settings.useBorder, " Default Border", "Border: ");
    // The four borders share one flag in the same way, so entering a single side turns on the
    // whole group with the other three as the record holds them.
    GroupField("##MinX", fields.borderLeft, 5.0f, " Left Border", settings.BorderLeft(), settings.useBorder, settings);
    GroupField("##MaxX", fields.borderRight, 5.0f, " Right Border", settings.BorderRight(), settings.useBorder,
               settings);
    GroupField("##MinY", fields.borderBottom, 5.0f, " Bottom Border", settings.BorderBottom(), settings.useBorder,
               settings);
    GroupField("##MaxY", fields.borderTop, 5.0f, " Top Border", settings.BorderTop(), settings.useBorder, settings);
    ImGui::NewLine();

    // With a single value in the group there is no heading line; the field's own caption names it.
    GroupHeading("##DSpeed", fields.defaultSpeed, settings.useSpeed, "Default Speed");
    GroupField("##Speed", fields.speed, 5.0f, " Speed", settings.Speed(), settings.useSpeed, settings,
               EditorColours::Yellow);
    ImGui::NewLine();

    ImGui::Separator();
}

} // namespace Vesk
