#include "render/AnimationSequence.hpp"

#include <algorithm>
#include <cstdint>

#include <imgui.h>

#include "core/GameObject.hpp"
#include "core/PrototypeRegistry.hpp"
#include "render/SpriteSheet.hpp"
#include "render/Texture.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, AnimationSequence> animationSequencePrototype;

const ImVec4 Yellow(1.0f, 1.0f, 0.0f, 1.0f);
const ImVec4 LightBlue(0.04f, 0.9f, 1.0f, 1.0f);
const ImVec2 PanelButton(100.0f, 20.0f);
const ImVec2 EditorButton(82.3f, 20.0f);

// The renderer back-end takes the GL texture name as the ImGui texture.
ImTextureID TextureId(const Texture& texture)
{
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture.id));
}

ImVec2 Corner(const glm::vec2& uv) { return ImVec2(uv.x, uv.y); }

} // namespace

AnimationSequence::CellView AnimationSequence::ViewOfCell(int textureWidth, int textureHeight, unsigned rows,
                                                          unsigned columns, unsigned frame, float limit)
{
    rows = std::max(rows, 1u);
    columns = std::max(columns, 1u);
    CellView view;
    view.size = {static_cast<float>(textureWidth) / static_cast<float>(columns) / 2.0f,
                 static_cast<float>(textureHeight) / static_cast<float>(rows) / 2.0f};
    const float longer = std::max(view.size.x, view.size.y);
    if (longer > limit)
        view.size *= limit / longer;
    const float column = static_cast<float>(frame % columns), row = static_cast<float>(frame / columns);
    const float c = static_cast<float>(columns), r = static_cast<float>(rows);
    // Sheets are loaded flipped (v = 1 at the image's top), so the cell's top-left corner has the larger v.
    view.topLeft = {column / c, 1.0f - row / r};
    view.bottomRight = {(column + 1.0f) / c, 1.0f - (row + 1.0f) / r};
    return view;
}

const Hash_String& AnimationSequence::Family()
{
    static const Hash_String family("Animation");
    return family;
}

const Hash_String& AnimationSequence::TypeName()
{
    static const Hash_String type("AnimationSequence");
    return type;
}

const PropertyTable<AnimationSequenceKey>& AnimationSequence::Table()
{
    static const PropertyTable<AnimationSequenceKey> table{
        FieldList<Property<Sequence>>(AnimationSequenceKey::Sequences, "Sequences", "Sequence"),
    };
    return table;
}

AnimationSequence::AnimationSequence() : ComponentBase(Family()) {}

AnimationSequence::AnimationSequence(const AnimationSequence& other) : ComponentBase(other) {}

AnimationSequence::AnimationSequence(const AnimationSequence& prototype, const nlohmann::json& object)
    : ComponentBase(prototype, object)
{
}

AnimationSequence::~AnimationSequence() { Stop(); }

Sequence* AnimationSequence::Current() const
{
    if (sequences->elements.empty())
        return nullptr;
    if (current < 0 || current >= static_cast<int>(sequences->elements.size()))
        return nullptr;
    auto* held = dynamic_cast<Property<Sequence>*>(sequences->elements[static_cast<std::size_t>(current)]);
    if (!held)
    {
        Trace("Bad dynamic cast from Property Parent.", 1);
        return nullptr;
    }
    return &held->value;
}

void AnimationSequence::SetOwner(GameObject* newOwner)
{
    if (!newOwner)
        return;
    owner = newOwner;
    sheet = dynamic_cast<SpriteSheet*>(newOwner->FindComponent(Sprite::Family()));
    if (!sheet)
        Trace("Parent of Animation Component has no SpriteSheet.", 1);
}

void AnimationSequence::Update(float dt)
{
    Sequence* sequence = Current();
    if (!sequence)
        return;
    sequence->Advance(dt);
    if (!sequence->frameChanged)
        return;
    if (!sheet)
    {
        Trace("Animation: GameObject has Animation but no Sprite!", 1);
        return;
    }
    sheet->frame = sequence->GetCurrentFrame();
    sheet->dirty = true;
}

void AnimationSequence::SetSequence(const Hash_String& sequenceName)
{
    for (std::size_t i = 0; i < sequences->elements.size(); ++i)
    {
        if (sequences->elements[i]->value.name != sequenceName)
            continue;
        if (static_cast<int>(i) == current)
            return;
        Stop();
        current = static_cast<int>(i);
        return;
    }
    PostTrace("Animation: Did not find animation named " + sequenceName.str(), 2);
}

void AnimationSequence::Play()
{
    if (Sequence* sequence = Current(); sequence && !sequence->Empty())
        sequence->playing = true;
}

void AnimationSequence::Stop()
{
    if (Sequence* sequence = Current())
    {
        sequence->playing = false;
        sequence->cursor = 0;
    }
}

bool AnimationSequence::IsAtLastFrame() const
{
    const Sequence* sequence = Current();
    return sequence && sequence->AtLastFrame();
}

void AnimationSequence::RemoveSequence(int index)
{
    const int count = static_cast<int>(sequences->elements.size());
    if (index < 1 || index >= count)
        return;
    if (index == current)
    {
        Stop();
        current = 0;
    }
    else if (current == count - 1)
    {
        current = index; // the current sequence is the one that moves into the gap
    }
    auto& list = sequences->elements;
    delete list[static_cast<std::size_t>(index)];
    list[static_cast<std::size_t>(index)] = list.back();
    list.pop_back();
}

void AnimationSequence::EditorWindow(unsigned index)
{
    const std::string label = std::to_string(index) + ". " + GetName().str();
    if (!ImGui::CollapsingHeader(label.c_str()))
        return;
    Sequence* sequence = Current();
    if (!sequence)
    {
        if (ImGui::Button("New", PanelButton))
            ImGui::OpenPopup("Animation Editor");
        ImGui::Separator();
        return;
    }
    ImGui::TextColored(Yellow, "Sequence Name: ");
    ImGui::SameLine();
    ImGui::TextUnformatted(sequence->name.c_str());

    const bool several = Count() > 1;
    const float alpha = ImGui::GetStyle().Alpha;
    if (!several)
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, alpha * 0.5f);
    if (ImGui::Button("Prev", PanelButton) && several)
    {
        Stop();
        current = current > 0 ? current - 1 : static_cast<int>(Count()) - 1;
        sequence = Current();
    }
    if (!several)
        ImGui::PopStyleVar();
    ImGui::SameLine();
    ImGui::TextUnformatted(" ");
    ImGui::SameLine();
    if (sequence->playing ? ImGui::Button("Stop", PanelButton) : ImGui::Button("Play", PanelButton))
    {
        if (sequence->playing)
            Stop();
        else
            Play();
    }
    ImGui::SameLine();
    ImGui::TextUnformatted(" ");
    ImGui::SameLine();
    if (!several)
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, alpha * 0.5f);
    ImGui::Button("Next", PanelButton);
    if (!several)
        ImGui::PopStyleVar();

    const bool newPressed = ImGui::Button("New", PanelButton);
    ImGui::SameLine();
    const bool editPressed = ImGui::Button("Edit", PanelButton);
    if (newPressed || editPressed)
        ImGui::OpenPopup("Animation Editor");
    ImGui::SameLine();
    if (ImGui::Button("Delete", PanelButton))
        RemoveSequence(current);

    sequence = Current();
    if (sequence && ImGui::BeginPopupModal("Animation Editor", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
    {
        static char nameBuffer[100] = "";
        ImGui::TextColored(Yellow, "Name: ");
        ImGui::SameLine();
        ImGui::InputTextWithHint("##SeqName", sequence->name.c_str(), nameBuffer, sizeof nameBuffer,
                                 ImGuiInputTextFlags_EnterReturnsTrue);
        ImGui::Button("Save", EditorButton);
        ImGui::SameLine();
        ImGui::Button("Undo All", EditorButton);
        ImGui::SameLine();
        if (ImGui::Button("Exit", EditorButton))
            ImGui::CloseCurrentPopup();
        auto* shownSheet = owner ? dynamic_cast<SpriteSheet*>(owner->FindComponent(Sprite::Family())) : nullptr;
        if (!shownSheet)
        {
            ImGui::TextColored(ImVec4(1.0f, 0.2f, 0.0f, 1.0f), "This object has no Sprite!");
        }
        else
        {
            const Texture* texture = shownSheet->SheetSource() ? shownSheet->SheetSource()->texture : nullptr;
            const unsigned rows = std::max(*shownSheet->rows, 1u), columns = std::max(*shownSheet->columns, 1u);
            const int width = texture ? texture->width : 0, height = texture ? texture->height : 0;
            const CellView preview = ViewOfCell(width, height, rows, columns, sequence->GetCurrentFrame(), 256.0f);
            ImGui::BeginChild("##Animation", ImVec2(preview.size.x + 20.0f, preview.size.y + 20.0f), true);
            if (texture)
                ImGui::Image(TextureId(*texture), ImVec2(preview.size.x, preview.size.y), Corner(preview.topLeft),
                             Corner(preview.bottomRight));
            ImGui::EndChild();

            if (ImGui::Button("Play", EditorButton))
                Play();
            ImGui::SameLine();
            if (ImGui::Button("Pause", EditorButton))
                sequence->playing = false;
            ImGui::SameLine();
            if (ImGui::Button("Stop", EditorButton))
                Stop();

            static std::size_t shownCursor = static_cast<std::size_t>(-1);
            static float shownDelay = 0.0f;
            static int slider = 0;
            if (shownCursor != sequence->cursor)
            {
                shownCursor = sequence->cursor;
                shownDelay = sequence->GetCurrentDelay();
                slider = static_cast<int>(sequence->cursor);
            }
            const int pairs = static_cast<int>(sequence->frames->elements.size());
            if (ImGui::ArrowButton("##leftFrame", ImGuiDir_Left))
                sequence->SetFrameIndex(static_cast<int>(sequence->cursor) - 1);
            ImGui::SameLine();
            if (ImGui::SliderInt("##FrameSelect", &slider, 0, pairs > 0 ? pairs - 1 : 0, "Frame: %d"))
                sequence->SetFrameIndex(slider);
            ImGui::SameLine();
            if (ImGui::ArrowButton("##rightFrame", ImGuiDir_Right))
                sequence->SetFrameIndex(static_cast<int>(sequence->cursor) + 1);

            const bool add = ImGui::Button("Add", EditorButton);
            ImGui::SameLine();
            const bool change = ImGui::Button("Change", EditorButton);
            if (add || change)
                ImGui::OpenPopup("SpriteSheetSelector");
            ImGui::SameLine();
            if (ImGui::Button("Remove", EditorButton) && pairs >= 2)
            {
                auto& list = sequence->frames->elements;
                delete list[sequence->cursor];
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(sequence->cursor));
                if (sequence->cursor > 0)
                    --sequence->cursor;
            }

            ImGui::TextColored(LightBlue, "Delay: ");
            ImGui::SameLine();
            if (ImGui::InputFloat("##delay", &shownDelay, 0.1f, 0.01f, "%.3f", ImGuiInputTextFlags_EnterReturnsTrue) &&
                !sequence->Empty())
                sequence->frames->elements[sequence->cursor]->second = shownDelay;

            if (ImGui::BeginPopup("SpriteSheetSelector"))
            {
                for (unsigned row = 0; row < rows; ++row)
                {
                    for (unsigned column = 0; column < columns; ++column)
                    {
                        const unsigned cell = row * columns + column;
                        const CellView button = ViewOfCell(width, height, rows, columns, cell, 128.0f);
                        ImGui::PushID(static_cast<int>(cell));
                        const bool picked =
                            texture && ImGui::ImageButton(TextureId(*texture), ImVec2(button.size.x, button.size.y),
                                                          Corner(button.topLeft), Corner(button.bottomRight));
                        ImGui::PopID();
                        if (picked && !sequence->Empty())
                        {
                            sequence->frames->elements[sequence->cursor]->first = cell;
                            ImGui::CloseCurrentPopup();
                        }
                        if (column + 1 < columns)
                            ImGui::SameLine();
                    }
                }
                ImGui::EndPopup();
            }

            static bool loopShown = sequence->loop;
            ImGui::TextColored(LightBlue, "Loop Animation: ");
            ImGui::SameLine();
            if (ImGui::Checkbox("##Loops?", &loopShown))
                sequence->loop = loopShown;
        }
        ImGui::EndPopup();
    }
    ImGui::Separator();
}

} // namespace Vesk
