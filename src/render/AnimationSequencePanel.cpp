// The inspector panel of AnimationSequence; the runtime part is in AnimationSequence.cpp.
#include <cstdint>

#include <imgui.h>

#include "core/GameObject.hpp"
#include "core/PanelColors.hpp"
#include "render/AnimationSequence.hpp"
#include "render/SpriteSheet.hpp"
#include "render/Texture.hpp"

namespace Vesk
{
namespace
{

using namespace PanelColors;

const ImVec2 PanelButton(100.0f, 20.0f);
const ImVec2 EditorButton(82.3f, 20.0f);

// The renderer back-end takes the GL texture name as the ImGui texture.
ImTextureID TextureId(const Texture& texture)
{
    // Widening to pointer size first gives the cast an integer of matching width.
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture.Id()));
}

ImVec2 Corner(const glm::vec2& uv)
{
    return ImVec2(uv.x, uv.y);
}

} // namespace

void AnimationSequence::EditorWindow(unsigned index)
{
    // ImGui derives the header's ID from its label, so the index keeps components of the same name
    // apart.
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

    // Read once, so that the style pushes and pops below stay paired even when a press changes the
    // list.
    const bool several = Count() > 1;
    const float alpha = ImGui::GetStyle().Alpha;
    if (!several)
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, alpha * 0.5f);
    // Dimming does not block clicks, so the count is tested too. It comes after the call because
    // the button must be drawn either way.
    if (ImGui::Button("Prev", PanelButton) && several)
    {
        // Rewinds the sequence being left, so it has to run before the index moves.
        Stop();
        // Wraps at the front: with three sequences, index 0 goes to 2.
        current = current > 0 ? current - 1 : static_cast<int>(Count()) - 1;
        // The Play and Stop button below reads this pointer, so it has to follow the new index.
        sequence = Current();
    }
    if (!several)
        ImGui::PopStyleVar();
    ImGui::SameLine();
    ImGui::TextUnformatted(" ");
    ImGui::SameLine();
    // One of the two buttons is submitted, chosen by the same flag that the press then tests, so a
    // press does what its label said.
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

    // Both results are stored before they are combined; calling the buttons inside the || would
    // skip drawing Edit in the frame where New is pressed.
    const bool newPressed = ImGui::Button("New", PanelButton);
    ImGui::SameLine();
    const bool editPressed = ImGui::Button("Edit", PanelButton);
    if (newPressed || editPressed)
        ImGui::OpenPopup("Animation Editor");
    ImGui::SameLine();
    // RemoveSequence refuses index 0, so the first sequence survives this button.
    if (ImGui::Button("Delete", PanelButton))
        RemoveSequence(current);

    // Delete may have freed the sequence this pointer named, so it is fetched again before the
    // editor uses it.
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
        // Looked up on each pass instead of taken from `sheet`, so the editor follows the sprite
        // the owner has now.
        auto* shownSheet =
            owner ? dynamic_cast<SpriteSheet*>(owner->FindComponent(Sprite::Family())) : nullptr;
        if (!shownSheet)
        {
            ImGui::TextColored(ImVec4(1.0f, 0.2f, 0.0f, 1.0f), "This object has no Sprite!");
        }
        else
        {
            const Texture* texture = shownSheet->SheetSource() ? shownSheet->SheetSource()->texture : nullptr;
            // At least one row and column, as in ViewOfCell, so the cell picker's loops and its
            // numbering agree with the views computed there.
            const unsigned rows = std::max(*shownSheet->rows, 1u),
                           columns = std::max(*shownSheet->columns, 1u);
            // Without a texture the preview shrinks to nothing and the child window keeps just its
            // margin of 20.
            const int width = texture ? texture->width : 0, height = texture ? texture->height : 0;
            // The limit applies after ViewOfCell has halved the cell: a cell 300 wide and high is
            // shown at 150, one of 1024 at 256.
            const CellView preview =
                ViewOfCell(width, height, rows, columns, sequence->GetCurrentFrame(), 256.0f);
            ImGui::BeginChild("##Animation", ImVec2(preview.size.x + 20.0f, preview.size.y + 20.0f), true);
            if (texture)
                ImGui::Image(TextureId(*texture), ImVec2(preview.size.x, preview.size.y),
                             Corner(preview.topLeft), Corner(preview.bottomRight));
            // ImGui wants this call whatever BeginChild returned, so it stands outside any
            // condition.
            ImGui::EndChild();

            if (ImGui::Button("Play", EditorButton))
                Play();
            ImGui::SameLine();
            // Clears the flag and leaves the cursor, so Play goes on from the same pair, whereas
            // Stop returns to the first.
            if (ImGui::Button("Pause", EditorButton))
                sequence->playing = false;
            ImGui::SameLine();
            if (ImGui::Button("Stop", EditorButton))
                Stop();

            // The largest size_t matches no real cursor, so the first pass loads the values below.
            // They are static because the widgets need them to last between frames.
            static std::size_t shownCursor = static_cast<std::size_t>(-1);
            static float shownDelay = 0.0f;
            static int slider = 0;
            // Playback, the arrows and the slider all move the cursor; this brings the shown delay
            // and slider position after it.
            if (shownCursor != sequence->cursor)
            {
                shownCursor = sequence->cursor;
                shownDelay = sequence->GetCurrentDelay();
                slider = static_cast<int>(sequence->cursor);
            }
            const int pairs = static_cast<int>(sequence->frames->elements.size());
            // From the first pair this passes -1, and the right arrow passes the pair count from
            // the last one, so SetFrameIndex has to cope with both.
            if (ImGui::ArrowButton("##leftFrame", ImGuiDir_Left))
                sequence->SetFrameIndex(static_cast<int>(sequence->cursor) - 1);
            ImGui::SameLine();
            // The upper end is the last index, 4 for five pairs; an empty list gives 0 instead of
            // -1.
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
            // Two pairs are required so that one remains for the cursor to stand on.
            if (ImGui::Button("Remove", EditorButton) && pairs >= 2)
            {
                auto& list = sequence->frames->elements;
                // Frees the pair first, because erasing drops just the pointer.
                delete list[sequence->cursor];
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(sequence->cursor));
                // Steps back to the pair before the removed one. With three pairs and the cursor
                // on 2, staying there would point past the end; at 0 the next pair has moved in.
                if (sequence->cursor > 0)
                    --sequence->cursor;
            }

            ImGui::TextColored(LightBlue, "Delay: ");
            ImGui::SameLine();
            // The flag makes typed text count on Enter and not on each keystroke, so a half-typed
            // delay is not stored. The Empty test guards the element access.
            if (ImGui::InputFloat("##delay", &shownDelay, 0.1f, 0.01f, "%.3f",
                                  ImGuiInputTextFlags_EnterReturnsTrue) &&
                !sequence->Empty())
                sequence->frames->elements[sequence->cursor]->second = shownDelay;

            if (ImGui::BeginPopup("SpriteSheetSelector"))
            {
                for (unsigned row = 0; row < rows; ++row)
                {
                    for (unsigned column = 0; column < columns; ++column)
                    {
                        // Numbered along rows, as ViewOfCell splits it: row 1, column 2 of four
                        // columns is cell 6, which gives back 6 % 4 = 2 and 6 / 4 = 1.
                        const unsigned cell = row * columns + column;
                        const CellView button = ViewOfCell(width, height, rows, columns, cell, 128.0f);
                        // These image buttons share one texture, and this form of ImageButton
                        // takes its ID from it, so the cell number is what tells them apart.
                        ImGui::PushID(static_cast<int>(cell));
                        const bool picked =
                            texture &&
                            ImGui::ImageButton(TextureId(*texture), ImVec2(button.size.x, button.size.y),
                                               Corner(button.topLeft), Corner(button.bottomRight));
                        ImGui::PopID();
                        if (picked && !sequence->Empty())
                        {
                            // Replaces the frame of the pair under the cursor; its delay stays.
                            sequence->frames->elements[sequence->cursor]->first = cell;
                            ImGui::CloseCurrentPopup();
                        }
                        // Left out after the last column, so the next row starts on a new line.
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
        // Belongs inside the condition: ImGui allows it only after BeginPopupModal has returned
        // true.
        ImGui::EndPopup();
    }
    ImGui::Separator();
}

} // namespace Vesk
