/*
 * Draws the Emitter's inspector panel with Dear ImGui and applies what is entered there. On each
 * frame the panel copies the current values into buffers, draws fields over them and writes a
 * value back when its field reports a change. Edits to the rate, interval, pool size, particle
 * type and mesh go through the EmitterEditor functions, which check or apply them without needing
 * a frame; other particle settings go to the manager's or origin's setters. Picking another
 * manager or origin ends the panel for that frame, because the rest would work on the replaced
 * object.
 */
#include "render/EmitterEditor.hpp"

#include <algorithm>
#include <vector>

#include <imgui.h>

#include "core/FileChooser.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/PanelColors.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Utilities.hpp"
#include "render/Emitter.hpp"
#include "render/ParticleBehavior.hpp"
#include "render/ParticleManager.hpp"
#include "render/ParticleManagerTexture.hpp"
#include "render/ParticleOrigin.hpp"

namespace Vesk
{
namespace
{

using PanelColors::Yellow;
const ImVec4 White(1.0f, 1.0f, 1.0f, 1.0f);
const ImVec4 Hint(0.75f, 0.75f, 0.75f, 0.75f);
const ImVec4 Warning(1.0f, 0.3f, 0.3f, 1.0f);
constexpr std::size_t LabelWidth = 22;
// Starting count in the circle popup, and the count passed along for the meshes that do not ask
// for one.
constexpr int DefaultCircleVertices = 16;

// Leaves the cursor on the same line, so the next widget lands beside the text. The text goes
// through "%s" so that a percent sign in it is not read as a format.
void Label(const char* text, const ImVec4& colour = Yellow)
{
    ImGui::TextColored(colour, "%s", PadText(LabelWidth, text, true).c_str());
    ImGui::SameLine();
}

// Dear ImGui hides what follows "##" but still uses it as the identifier, which suits fields whose
// label is drawn separately.
std::string Id(const std::string& label) { return "##" + label; }

// Returns true when Enter is pressed or a step button is used, not on each keystroke, so
// half-typed numbers are not committed. The fast step applies while Ctrl is held.
bool IntField(const char* label, int& value, int step, int fast)
{
    Label(label);
    return ImGui::InputInt(Id(label).c_str(), &value, step, fast, ImGuiInputTextFlags_EnterReturnsTrue);
}

bool FloatField(const char* label, float& value, float step, float fast, const ImVec4& colour = Yellow)
{
    Label(label, colour);
    return ImGui::InputFloat(Id(label).c_str(), &value, step, fast, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue);
}

// A "Low:" / "High:" pair; prefix keeps the identifiers of different ranges apart.
bool RangeField(const std::string& prefix, float& low, float& high, float step, float fast)
{
    // All ranges use the labels "Low:" and "High:", so without the pushed prefix their fields
    // would share identifiers and interfere with each other.
    ImGui::PushID(prefix.c_str());
    bool changed = FloatField("Low:", low, step, fast, White);
    ImGui::SameLine();
    // The field is called before the "or": the other way round, a change to the low value would
    // skip drawing the high one for that frame.
    changed = FloatField("High:", high, step, fast, White) || changed;
    ImGui::PopID();
    return changed;
}

// True on the frame an option is clicked, even the one already selected; picked is untouched
// otherwise.
bool Combo(const char* id, const std::string& current, const std::vector<std::string>& options, std::string& picked)
{
    bool changed = false;
    if (ImGui::BeginCombo(id, current.c_str(), ImGuiComboFlags_HeightSmall))
    {
        for (const std::string& option : options)
        {
            if (ImGui::Selectable(option.c_str(), option == current))
            {
                picked = option;
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    return changed;
}

const std::vector<std::string>& ManagerKinds()
{
    // Filled from the registry on the first call and kept, so kinds registered after that would
    // not be listed.
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> names;
        for (const auto& [name, prototype] : ParticleManagerRegistry::Global().Entries())
            names.push_back(name.str());
        return names;
    }();
    return kinds;
}

const std::vector<std::string>& OriginKinds()
{
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> names;
        // "OriginLine" is listed as "Line". Each registered name must have at least six
        // characters, or substr throws.
        for (const auto& [name, prototype] : ParticleOriginRegistry::Global().Entries())
            names.push_back(name.str().substr(6)); // without "Origin"
        return names;
    }();
    return kinds;
}

// Pushes a style value even when nothing is dimmed, so the caller must pop exactly one in either
// case.
void Dimmed(bool dim) { ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * (dim ? 0.9f : 1.0f)); }

} // namespace

namespace EmitterEditor
{

// A negative count is refused and the old one stays; 0 is accepted. Setting dirty marks the
// Emitter for a rebuild, whose Start resets the pool.
bool CommitParticleNumber(Emitter& emitter, int value)
{
    if (value < 0)
        return false;
    *emitter.particleNumber = value;
    emitter.dirty = true;
    return true;
}

// Accepts 0, which makes the next Start derive the rate from the particle number and mean life.
bool CommitEmitterRate(Emitter& emitter, int value)
{
    if (value < 0)
        return false;
    *emitter.emitterRate = value;
    emitter.dirty = true;
    return true;
}

bool CommitEmissionTimer(Emitter& emitter, float value)
{
    // Written as a negated comparison so that NaN is refused together with negative values.
    if (!(value >= 0.0f))
        return false;
    *emitter.emissionTimer = value;
    emitter.dirty = true;
    return true;
}

void PickParticleType(Emitter& emitter, const Hash_String& kind)
{
    ParticleManager* prototype = ParticleManagerRegistry::Global().Find(kind);
    if (!prototype || !emitter.manager)
        return;
    // The clone is made from the old manager before SetManager runs and deletes it, so the
    // settings can carry over to the new kind.
    emitter.SetManager(prototype->CloneFrom(*emitter.manager, &emitter));
    // The same rule as in ApplyShaderRule, needed again because SetManager does not touch the
    // shader.
    const bool shape = kind == ParticleManager::ShapeName();
    *emitter.shader = ShaderTypeConversion(shape ? SpriteShaderType::ParticleColor : SpriteShaderType::ParticleTexture);
    emitter.dirty = true;
}

void ApplyMesh(Emitter& emitter, const std::string& meshName, int vertices)
{
    if (!emitter.manager)
        return;
    emitter.manager->SetMesh(meshName, vertices);
    emitter.dirty = true;
}

// For 4 rows and 5 columns the valid frames are 0 to 19, so 25 becomes 19 and -3 becomes 0. A
// count of 0 is taken as 1, which keeps the upper limit from falling below the lower one.
unsigned ClampFrameIndex(int value, unsigned rows, unsigned columns)
{
    const long cells = static_cast<long>(std::max(1u, rows)) * static_cast<long>(std::max(1u, columns));
    return static_cast<unsigned>(std::clamp<long>(value, 0, cells - 1));
}

// Hands this Emitter to the first archetype whose name matches the object's archetype name.
// Returns false when there is no object, no scene buffer or no match.
bool ApplyToArchetype(Emitter& emitter)
{
    GameObject* object = emitter.GetOwner();
    if (!object || !object->sceneBuffer)
        return false;
    for (GameObject* archetype : object->sceneBuffer->archetypes)
    {
        if (archetype && archetype->Name() == object->ArchetypeName())
        {
            archetype->ReplaceComponent(&emitter);
            return true;
        }
    }
    return false;
}

} // namespace EmitterEditor

bool Emitter::DrawImGui()
{
    return Component::DrawImGui() && Sprite::properties.DrawAll() && properties.DrawAll();
}

void Emitter::DrawParticleEditor(unsigned index)
{
    // Edit buffers, refreshed from the Emitter every frame.
    static int order, number, rate, circleVertices = DefaultCircleVertices;
    static float parallaxValue, light, timer, tint[4];
    static bool loopValue, uniform, attachedValue;
    // Shared by all panels and created by the first textured Emitter shown; it then lives as long
    // as the program.
    static FileChooser* textures = nullptr;

    const std::string header = PadText(2, std::to_string(index), false) + ". " + GetName().str();
    if (!ImGui::CollapsingHeader(header.c_str()))
        return;
    const float width = ImGui::GetWindowWidth();

    // Buttons and their confirmation popups.
    const bool popupOpen = ImGui::IsPopupOpen("ApplyArchetype") || ImGui::IsPopupOpen("ApplyAll");
    // Fades the buttons while a confirmation is open. They are still drawn, so the layout does not
    // jump.
    Dimmed(popupOpen);
    const bool archetypePressed = ImGui::Button(" APPLY TO\nARCHETYPE", ImVec2(width / 4.0f, 50.0f));
    ImGui::SameLine();
    const bool allPressed = ImGui::Button("APPLY TO\n  ALL", ImVec2(100.0f, 50.0f));
    ImGui::SameLine();
    const bool emitPressed = ImGui::Button("EMIT", ImVec2(100.0f, 50.0f));
    ImGui::PopStyleVar();
    // The presses were stored above and are acted on here, after the style is popped; while a
    // confirmation is open they are ignored.
    if (!popupOpen)
    {
        if (archetypePressed)
            ImGui::OpenPopup("ApplyArchetype");
        if (allPressed)
            ImGui::OpenPopup("ApplyAll");
        if (emitPressed)
            Emit();
    }
    const ImGuiWindowFlags popupFlags =
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;
    // EndPopup may only be called when BeginPopup returned true, so it stays inside the block.
    if (ImGui::BeginPopup("ApplyArchetype", popupFlags))
    {
        ImGui::TextColored(Warning, "This will overwrite the Archetype.");
        ImGui::TextColored(Yellow, "Are you sure you want to make this change?");
        if (ImGui::Button("Yes", ImVec2(100.0f, 20.0f)))
        {
            EmitterEditor::ApplyToArchetype(*this);
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("No", ImVec2(100.0f, 20.0f)))
            ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    if (ImGui::BeginPopup("ApplyAll", popupFlags))
    {
        ImGui::TextColored(Warning, "This will restart the level and overwrite the Archetype.");
        ImGui::TextColored(Yellow, "You may lose unsaved changes.Do you wish to continue?");
        if (ImGui::Button("Yes", ImVec2(100.0f, 20.0f)))
        {
            // The archetype is replaced before the restart is requested, so the change is in place
            // when the request goes out.
            EmitterEditor::ApplyToArchetype(*this);
            RequestScene("Restart");
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("No", ImVec2(100.0f, 20.0f)))
            ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }

    // The buffers serve every Emitter, so they must be reloaded before the fields are drawn. This
    // also undoes refused entries: after typing a rate of -5, the stored rate is back on the next
    // frame.
    order = *precedence;
    parallaxValue = *parallax;
    light = *objectLight;
    for (int i = 0; i < 4; ++i)
        tint[i] = color[i];
    number = *particleNumber;
    rate = *emitterRate;
    timer = *emissionTimer;

    if (manager)
    {
        loopValue = manager->Loop();
        Label("Loop Behavior: ");
        if (ImGui::Checkbox(Id("Loop Behavior: ").c_str(), &loopValue))
        {
            // Set before Emit, so the burst already runs under the new setting. Switching looping
            // off releases nothing.
            manager->SetLoop(loopValue);
            if (loopValue)
                Emit();
        }
    }

    static const std::vector<std::string> layers{"Background", "Midground", "Foreground", "HUD"};
    Label("Layer: ");
    ImGui::SetNextItemWidth(width * 0.3f);
    std::string picked;
    if (Combo(Id("Layer: ").c_str(), layer->text, layers, picked))
    {
        const DrawLayer value = LayerEnum(picked);
        // The text is derived from the enum value and not taken from the list, so the two halves
        // of the property agree.
        layer->value = value;
        layer->text = LayerString(value);
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(width * 0.2f);
    if (ImGui::InputInt(Id("Order in Layer: ").c_str(), &order, 1, 5, ImGuiInputTextFlags_EnterReturnsTrue))
        *precedence = order;

    // Popped before the early return for a missing manager below; a return in between would leave
    // the width stack unbalanced.
    ImGui::PushItemWidth(width / 4.0f);
    if (FloatField("Parallax: ", parallaxValue, 0.1f, 0.5f))
        *parallax = parallaxValue;
    if (FloatField("Light: ", light, 0.25f, 1.0f))
        *objectLight = light;

    Label("Color: ");
    ImGui::TextColored(Hint, "Tints all particles.");
    bool tinted = false;
    const char* channels[4] = {"R: ", "G: ", "B: ", "A: "};
    for (int i = 0; i < 4; ++i)
    {
        ImGui::PushID(i);
        // Called before the "or" so that the remaining channels are still drawn after one has
        // changed.
        tinted = FloatField(channels[i], tint[i], 0.01f, 0.05f) || tinted;
        ImGui::PopID();
        // Channels 0 and 2 keep the line open, giving one row with R and G and another with B and
        // A.
        if (i % 2 == 0)
            ImGui::SameLine();
    }
    if (tinted)
        SetColor({tint[0], tint[1], tint[2], tint[3]});

    if (IntField("Emitter Rate: ", rate, 5, 10))
        EmitterEditor::CommitEmitterRate(*this, rate);
    ImGui::SameLine();
    ImGui::TextColored(Hint, "  Particles/Average Lifespan");
    if (FloatField("Emission Interval: ", timer, 0.5f, 1.0f))
        EmitterEditor::CommitEmissionTimer(*this, timer);
    ImGui::SameLine();
    ImGui::TextColored(Hint, "  (in Seconds)");
    if (IntField("Particle Number: ", number, 5, 10))
        EmitterEditor::CommitParticleNumber(*this, number);
    ImGui::PopItemWidth();

    // Everything below edits the manager, so an Emitter without one shows only its own properties.
    if (!manager)
        return;

    // Particle type and mesh.
    ImGui::SetNextItemWidth(width / 4.0f);
    if (Combo(Id("Particle Type: ").c_str(), manager->typeName.str(), ManagerKinds(), picked))
    {
        EmitterEditor::PickParticleType(*this, Hash_String(picked));
        return; // the old manager is gone; the next frame shows the new one
    }
    ImGui::SameLine();
    if (ImGui::CollapsingHeader("Particles"))
    {
        static const std::vector<std::string> meshes{"Point", "Line", "Triangle", "Square", "Circle"};
        const bool choosing = ImGui::IsPopupOpen("VertexChoice");
        Dimmed(choosing);
        const bool meshPicked = Combo(Id("Particle Shape").c_str(), manager->MeshText(), meshes, picked);
        ImGui::PopStyleVar();
        ImGui::SameLine();
        ImGui::TextColored(Yellow, "Particle Shape");
        // A circle is not applied yet, since its vertex count has to be asked for first; the other
        // shapes take effect at once.
        if (meshPicked && !choosing)
        {
            if (picked == "Circle")
                ImGui::OpenPopup("VertexChoice");
            else
                EmitterEditor::ApplyMesh(*this, picked, DefaultCircleVertices);
        }
        if (ImGui::BeginPopup("VertexChoice"))
        {
            ImGui::TextColored(Yellow, "How many points would you like on the circle?");
            IntField("Vertices: ", circleVertices, 1, 5);
            if (ImGui::Button("Apply", ImVec2(100.0f, 20.0f)))
            {
                EmitterEditor::ApplyMesh(*this, "Circle", circleVertices);
                // The buffer is static, so it is reset for the next circle to start from 16 again.
                circleVertices = DefaultCircleVertices;
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
    }

    if (ImGui::CollapsingHeader("Behaviors"))
    {
        int column = 0;
        // Walks the registry and not the manager's own list, so adding or removing a behavior
        // inside the loop does not disturb the iteration.
        for (const auto& [name, behavior] : ParticleBehaviorRegistry::Global().Entries())
        {
            bool has = manager->FindBehavior(name) != nullptr;
            if (ImGui::Checkbox(name.c_str(), &has))
            {
                if (has)
                    manager->AddBehavior(name);
                else
                    manager->RemoveBehavior(name);
            }
            // The first, third and later odd entries keep the line open for a neighbour at half
            // the window's width.
            if (++column % 2 == 1)
                ImGui::SameLine(width / 2.0f);
        }
        // With three behaviors the last one stands alone on an open line, which has to be closed
        // before the next header.
        if (column % 2 == 1)
            ImGui::NewLine();
    }

    // The header is tested first, so it is drawn even when the manager has no origin.
    if (ImGui::CollapsingHeader("Origin") && manager->origin)
    {
        ParticleOrigin& origin = *manager->origin;
        attachedValue = origin.Attached();
        Label("Attached Origin to Transformation: ");
        if (ImGui::Checkbox(Id("Attached Origin to Transformation: ").c_str(), &attachedValue))
            origin.SetAttached(attachedValue);
        Label("Origin: ");
        ImGui::SetNextItemWidth(width / 4.0f);
        if (Combo(Id("Origin: ").c_str(), origin.GetName().str().substr(6), OriginKinds(), picked))
        {
            // Puts back the prefix cut from the list, turning "Line" into "OriginLine". The panel
            // stops here because its reference was taken from the previous origin.
            manager->SetOrigin(Hash_String("Origin" + picked));
            return;
        }
        // The step buttons move an attached origin by 0.01 and a detached one by 1.
        const float step = origin.Attached() ? 0.01f : 1.0f;
        Label("Origin Point: ");
        ImGui::TextColored(Hint, "(in relation to object's transform)");
        float startX = origin.X(), startY = origin.Y();
        bool moved = FloatField("Start X: ", startX, step, 5.0f);
        moved = FloatField("Start Y: ", startY, step, 5.0f) || moved;
        if (moved)
            origin.SetPosition(startX, startY);
        // Line, circle and rectangle have fields of their own; any other kind has just the start
        // point above.
        const Hash_String kind = origin.GetName();
        if (kind == ParticleOrigin::LineName())
        {
            glm::vec2 end = origin.GetEnd();
            bool changed = FloatField("End X: ", end.x, step, 5.0f);
            changed = FloatField("End Y: ", end.y, step, 5.0f) || changed;
            if (changed)
                origin.SetEnd(end.x, end.y);
        }
        else if (kind == ParticleOrigin::CircleName())
        {
            float radius = origin.GetRadius();
            if (FloatField("Radius: ", radius, step, 5.0f))
                origin.SetRadius(radius);
        }
        else if (kind == ParticleOrigin::RectangleName())
        {
            glm::vec2 extent = origin.GetSize();
            bool changed = FloatField("Width: ", extent.x, step, 5.0f);
            changed = FloatField("Height: ", extent.y, step, 5.0f) || changed;
            if (changed)
                origin.SetSize(extent.x, extent.y);
        }
    }

    if (ImGui::CollapsingHeader("Attribrutes"))
    {
        ImGui::PushItemWidth(width * 0.225f);
        if (auto* textured = dynamic_cast<ParticleManagerTexture*>(manager))
        {
            if (!textures)
                textures = new FileChooser("Texture: ", "./Kolt_Assets/Art_Assets/VFX/", ".png", textured->GetTexture().str(),
                                           true);
            // Another panel may have used the chooser last, so this Emitter's texture is selected
            // again before drawing.
            textures->SetSelection(textured->GetTexture().str());
            textures->Draw();
            // Compared on each frame, so the texture is set only when the selection really
            // differs.
            if (Hash_String(textures->GetSelection()) != textured->GetTexture())
                textured->SetTexture(Hash_String(textures->GetSelection()));
            int frame = static_cast<int>(textured->GetStartFrame());
            // The clamp uses the current sheet, so an index outside it ends on the first or last
            // cell.
            if (IntField("Frame Index: ", frame, 1, 2))
                textured->SetStartFrame(EmitterEditor::ClampFrameIndex(frame, textured->GetRows(), textured->GetColumns()));
            int columnCount = static_cast<int>(textured->GetColumns()), rowCount = static_cast<int>(textured->GetRows());
            bool sheet = IntField("Columns: ", columnCount, 1, 2);
            ImGui::SameLine();
            sheet = IntField("Rows: ", rowCount, 1, 2) || sheet;
            // Raised to 1 before the cast, since a negative count would turn into a huge unsigned
            // one. The setter takes rows first, although columns are drawn first.
            if (sheet)
                textured->SetRowsColumns(static_cast<unsigned>(std::max(1, rowCount)),
                                         static_cast<unsigned>(std::max(1, columnCount)));
        }

        uniform = manager->UniformSize();
        const glm::vec2 lifeValues = manager->LifeProperty();
        // Both limits are edited as copies and passed on together, so changing one sends the other
        // along unchanged. The ranges below work the same way.
        float lifeLow = lifeValues.x, lifeHigh = lifeValues.y;
        Label("Life Range: ");
        ImGui::TextColored(Hint, " (in Seconds)");
        if (RangeField("Life", lifeLow, lifeHigh, 0.25f, 1.0f))
            manager->SetLifeRange(lifeLow, lifeHigh);

        float intervalLow = manager->interval->first, intervalHigh = manager->interval->second;
        Label("Behavior Interval: ");
        ImGui::TextColored(Hint, "(in Seconds)");
        if (RangeField("Interval", intervalLow, intervalHigh, 0.25f, 1.0f))
            manager->SetIntervalRange(intervalLow, intervalHigh);
        ImGui::TextColored(Warning, "If the average interval is less\nthan the average particle life,\nthe behavior is unlikely to show.");

        float speedLow = manager->speed->first, speedHigh = manager->speed->second;
        Label("Speed Range: ");
        // Label leaves the line open, so this moves the low and high fields to a row of their own.
        ImGui::NewLine();
        if (RangeField("Speed", speedLow, speedHigh, 5.0f, 10.0f))
            manager->SetSpeedRange(speedLow, speedHigh);

        Label("Size Range: ");
        Label("Uniform Size: ");
        if (ImGui::Checkbox(Id("Uniform Size: ").c_str(), &uniform))
            manager->SetUniformSize(uniform);
        // Ordered as low width, low height, high width, high height: 10, 20, 30, 40 means widths
        // from 10 to 30 and heights from 20 to 40. That is why the width fields use entries 0 and
        // 2.
        auto sizes = manager->size->values;
        Label("Width: ");
        ImGui::NewLine();
        bool sized = RangeField("Width", sizes[0], sizes[2], 1.0f, 5.0f);
        Label("Height: ");
        ImGui::NewLine();
        sized = RangeField("Height", sizes[1], sizes[3], 1.0f, 5.0f) || sized;
        if (sized)
            manager->SetSizeRange(sizes[0], sizes[1], sizes[2], sizes[3]);

        float angleLow = manager->angle->first, angleHigh = manager->angle->second;
        Label("Rotation Angle Range: ");
        ImGui::TextColored(Hint, "(in Degrees)");
        if (RangeField("Angle", angleLow, angleHigh, 1.0f, 5.0f))
            manager->SetAngleRange(angleLow, angleHigh);

        const auto& c = manager->color->values;
        // The colour property holds the low red, green and blue in entries 0 to 2 and the high
        // ones in 3 to 5. Alpha is a separate property, joined here so that one loop can draw four
        // channels.
        glm::vec4 low(c[0], c[1], c[2], manager->alpha->first), high(c[3], c[4], c[5], manager->alpha->second);
        ImGui::TextColored(Yellow, "Color Range: ");
        const char* names[4] = {"Red: ", "Green: ", "Blue: ", "Alpha: "};
        const ImVec4 colours[4] = {ImVec4(1.0f, 0.3f, 0.3f, 1.0f), ImVec4(0.3f, 1.0f, 0.3f, 1.0f),
                                   ImVec4(0.3f, 0.3f, 1.0f, 1.0f), ImVec4(0.8f, 0.8f, 0.8f, 0.8f)};
        bool recoloured = false;
        for (int i = 0; i < 4; ++i)
        {
            Label(names[i], colours[i]);
            ImGui::NewLine();
            recoloured = RangeField(names[i], low[i], high[i], 0.01f, 0.1f) || recoloured;
        }
        // Sent once after the loop with both ends of all channels, however many fields changed.
        if (recoloured)
            manager->SetColorRange(low, high);
        ImGui::PopItemWidth();
    }
}

} // namespace Vesk
