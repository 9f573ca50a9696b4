/*
 * Offers the shown scene's archetypes in palettes sorted by tag, makes a copy of the chosen one
 * that follows the cursor, and stamps further copies into the level. CollectArchetypes fills the
 * palettes; the one drawn for the current category sets selectedArchetype, Create clones that into
 * floating, and the rest of Draw moves the clone and changes its sheet frame. Objects are held by
 * ObjectRef and looked up again in each draw, since they may be deleted in between. A scene change
 * drops the references and has the palettes collected anew.
 */
#include "editor/LevelEditorWindow.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "core/System.hpp"
#include "core/Transform.hpp"
#include "editor/EditorCategory.hpp"
#include "editor/EditorPlacement.hpp"
#include "editor/SystemEditor.hpp"
#include "render/ManagerCamera.hpp"
#include "render/SourceSheet.hpp"
#include "render/SpriteSheet.hpp"
#include "render/Texture.hpp"

namespace Vesk
{
namespace
{

const RegisterWindow<LevelEditorWindow> levelEditorWindow;

constexpr float LargestButton = 128.0f;

// The order must match the Palette values, which index both these tags and the palettes. The index
// is not checked, so it must lie from 0 to PaletteCount - 1.
const Hash_String& PaletteTag(int palette)
{
    static const Hash_String tags[LevelEditorWindow::PaletteCount] = {
        Hash_String("Static Platform"), Hash_String("Nonstatic Platform"), Hash_String("Character"),
        Hash_String("Environmental"),   Hash_String("Lighting"),           Hash_String("Interface"),
        Hash_String("Background"),      Hash_String("Midground"),          Hash_String("Foreground"),
        Hash_String("Audio")};
    return tags[palette];
}

// Indexed by the editor category; the switch in Draw follows the same order.
const char* const EditorNames[EditorCategoryCount] = {"Tile Editor",      "Design Editor",     "Foreground Editor",
                                                      "MidGround Editor", "Background Editor", "Audio Editor"};

// Writes the frame in use and its property together so the two agree, then flags the sheet as
// changed.
void SetSheetFrame(SpriteSheet& sheet, unsigned frame)
{
    sheet.frame = frame;
    *sheet.frameProperty = frame;
    sheet.dirty = true;
}

// A combo over the texts whose chosen entry is highlighted and given the default focus.
void GroupCombo(const char* label, const char* const* texts, int count, int& choice)
{
    ImGui::PushItemWidth(ImGui::CalcItemWidth() - 2 * ImGui::GetFrameHeight());
    // The choice is used as an index unchecked, so it must start within the list; the loop below
    // can only set it to a valid entry.
    if (ImGui::BeginCombo(label, texts[choice]))
    {
        for (int i = 0; i < count; ++i)
        {
            const bool chosen = choice == i;
            if (ImGui::Selectable(texts[i], chosen))
                choice = i;
            if (chosen)
                ImGui::SetItemDefaultFocus();
        }
        ImGui::EndCombo();
    }
    ImGui::PopItemWidth();
}

} // namespace

LevelEditorWindow::LevelEditorWindow() : Gui_Window("LevelEditorWindow", false, ImVec2(450, 700), ImVec2(0, 0)) {}

// The copy becomes the one "Undo Creation" deletes. When no copy can be made, the previous one
// stays there to be undone.
GameObject* CloneArchetype(LevelEditorWindow& window, const GameObject& templateObject)
{
    SceneBuffer* scene = SystemEditor::ShownScene();
    GameObject* copy = scene ? AddCopy(*scene, templateObject) : nullptr;
    if (copy)
        window.lastCreated.Reset(copy);
    return copy;
}

// Half the size of one frame, shrunk in proportion when a side exceeds LargestButton; counts of
// zero are taken as one. A 2048 by 256 texture with 1 row and 4 columns gives 256 by 128, which
// becomes 128 by 64.
ImVec2 PickerButtonSize(int textureWidth, int textureHeight, unsigned rows, unsigned columns)
{
    const int width = textureWidth / (2 * static_cast<int>(std::max(columns, 1u)));
    const int height = textureHeight / (2 * static_cast<int>(std::max(rows, 1u)));
    ImVec2 size(static_cast<float>(width), static_cast<float>(height));
    const float larger = std::max(size.x, size.y);
    if (larger > LargestButton)
    {
        size.x = size.x * LargestButton / larger;
        size.y = size.y * LargestButton / larger;
    }
    return size;
}

// WheelSheetFrame and DrawSourceSheetPicker both rely on this test: the picker follows the source
// to its texture without checking again, and divides by the counts.
bool CanPickFrames(const SpriteSheet& sheet)
{
    const SourceSheet* source = sheet.SheetSource();
    const Texture* texture = source ? source->texture : nullptr;
    return *sheet.rows >= 1 && *sheet.columns >= 1 && texture && texture->width > 0 && texture->height > 0;
}

void WheelSheetFrame(SpriteSheet& sheet, int notches)
{
    if (!CanPickFrames(sheet) || notches == 0)
        return;
    const std::int64_t last = static_cast<std::int64_t>(*sheet.rows) * *sheet.columns - 1;
    // Signed and 64 bits wide, so that stepping back from frame 0 gives -1 instead of a huge
    // unsigned number. With 2 rows and 4 columns the last frame is 7: 7 + 1 goes to 0 and 0 - 1 to
    // 7. Larger steps also land on an end: 6 + 3 goes to 0, not 1.
    std::int64_t frame = static_cast<std::int64_t>(sheet.frame) + notches;
    if (frame > last)
        frame = 0;
    else if (frame < 0)
        frame = last;
    SetSheetFrame(sheet, static_cast<unsigned>(frame));
}

void DrawSourceSheetPicker(SpriteSheet& sheet)
{
    if (!CanPickFrames(sheet))
        return;
    const Texture& texture = *sheet.SheetSource()->texture;
    const unsigned rows = *sheet.rows, columns = *sheet.columns;
    const ImVec2 size = PickerButtonSize(texture.width, texture.height, rows, columns);
    const auto textureId = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture.Id()));
    const float across = static_cast<float>(columns), down = static_cast<float>(rows);
    for (unsigned r = 0; r < rows; ++r)
    {
        for (unsigned c = 0; c < columns; ++c)
        {
            // Frames count along the rows from the top left: with 4 columns, row 1 and column 2
            // make frame 6.
            const unsigned frame = r * columns + c;
            // All buttons show the same texture, from which ImageButton makes its ID, so the frame
            // number has to tell them apart.
            ImGui::PushID(static_cast<int>(frame));
            // The texture is stored bottom row first: v = 1 is the image's top.
            const ImVec2 uv0(static_cast<float>(c) / across, 1.0f - static_cast<float>(r) / down);
            // With 2 rows, row 0 runs from v = 1 down to 0.5 and row 1 from 0.5 down to 0.
            const ImVec2 uv1(static_cast<float>(c + 1) / across, 1.0f - static_cast<float>(r + 1) / down);
            if (ImGui::ImageButton(textureId, size, uv0, uv1, -1, ImVec4(0, 0, 0, 0), ImVec4(1, 1, 1, 1)))
                SetSheetFrame(sheet, frame);
            ImGui::SameLine();
            ImGui::PopID();
        }
        ImGui::NewLine();
    }
}

void LevelEditorWindow::CollectArchetypes()
{
    // Set even when there is no scene, so collecting is not tried again in every draw; a refresh
    // or a scene change asks for it anew.
    collected = true;
    for (auto& palette : palettes)
        palette.clear();
    archetypes.clear();
    SceneBuffer* scene = SystemEditor::ShownScene();
    if (!scene)
        return;
    for (GameObject* archetype : scene->archetypes)
    {
        archetypes.emplace_back(archetype);
        // An archetype with several palette tags is listed in each of those palettes; one with
        // none is kept in archetypes only.
        for (const Hash_String& tag : archetype->GetTags())
        {
            for (int palette = 0; palette < PaletteCount; ++palette)
            {
                if (tag == PaletteTag(palette))
                    palettes[palette].emplace_back(archetype);
            }
        }
    }
}

// Sets selectedArchetype in every draw, not just on a click, so a palette's first entry is ready
// for Create as soon as it is shown. An empty palette leaves the earlier selection as it was.
void LevelEditorWindow::DrawPalette(Palette palette, const char* label)
{
    std::vector<ObjectRef>& entries = palettes[palette];
    // Entries whose archetype is gone are removed first; the code below then uses Get without
    // testing it.
    std::erase_if(entries, [](const ObjectRef& entry) { return !entry.Get(); });
    if (entries.empty())
        return;
    int& index = chosen[palette];
    // A re-collected palette may be shorter than the one the index was chosen in.
    if (index < 0 || index >= static_cast<int>(entries.size()))
        index = 0;
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const ObjectRef& entry : entries)
        names.push_back(entry.Get()->Name().str());
    // These pointers lead into the strings of names, which must be complete before the first is
    // taken and must outlive the ListBox call.
    std::vector<const char*> items;
    items.reserve(names.size());
    for (const std::string& name : names)
        items.push_back(name.c_str());
    ImGui::ListBox(label, &index, items.data(), static_cast<int>(items.size()), 5);
    selectedArchetype.Reset(entries[index].Get());
}

void LevelEditorWindow::DrawTileOptions()
{
    static const char* const groups[] = {"Static Platforms", "Nonstatic Platforms"};
    ImGui::Separator();
    ImGui::Text("Tile Options");
    GroupCombo(" ", groups, 2, tileGroup);
    if (tileGroup == 0)
    {
        ImGui::Text("\nStatic Options");
        DrawPalette(StaticPlatform, "##StaticPlatforms");
    }
    else
    {
        ImGui::Text("\nNonStatic Options");
        DrawPalette(NonstaticPlatform, "##NonstaticPlatforms");
    }
}

// The four arrays run in parallel: designGroup picks the heading, palette and label at the same
// position.
void LevelEditorWindow::DrawDesignOptions()
{
    static const char* const groups[] = {"Characters", "Enviromental", "Lighting", "Interface"};
    static const char* const headings[] = {"\nCharacter Options", "Environmental Options", "Lighting Options",
                                           "Interface Options"};
    static const Palette lists[] = {Character, Environmental, Lighting, Interface};
    static const char* const labels[] = {"##Characters", "##Environmental", "##Lighting", "##Interface"};
    ImGui::Separator();
    ImGui::Text("Design Options");
    GroupCombo(" ", groups, 4, designGroup);
    ImGui::Text("%s", headings[designGroup]);
    DrawPalette(lists[designGroup], labels[designGroup]);
}

// Without entries the heading is left out as well; the midground, background and audio lists work
// the same way.
void LevelEditorWindow::DrawForegroundOptions()
{
    if (palettes[Foreground].empty())
        return;
    ImGui::Separator();
    ImGui::Text("ForeGround Options");
    DrawPalette(Foreground, "##Foreground");
}

void LevelEditorWindow::DrawMidgroundOptions()
{
    if (palettes[Midground].empty())
        return;
    ImGui::Separator();
    ImGui::Text("Midground Options");
    DrawPalette(Midground, "##Midground");
}

void LevelEditorWindow::DrawBackgroundOptions()
{
    if (palettes[Background].empty())
        return;
    ImGui::Separator();
    ImGui::Text("Background Options");
    DrawPalette(Background, "##Background");
}

void LevelEditorWindow::DrawAudioOptions()
{
    if (palettes[Audio].empty())
        return;
    ImGui::Separator();
    ImGui::Text("Audio Options");
    DrawPalette(Audio, "##Audio");
}

// Deletes nothing: a caller that wants the floating object gone marks it dead first.
void LevelEditorWindow::StopPlacing()
{
    placing = false;
    floating.Reset();
}

void LevelEditorWindow::Draw(float dt)
{
    if (refresh)
    {
        // The request is used up here; the palettes are collected just below, or in a later draw
        // if there is no engine yet.
        collected = false;
        refresh = false;
    }
    if (EngineInstance() && !collected)
        CollectArchetypes();

    const glm::vec2 cursor = CursorWorldPosition();
    ImGui::Text("Object position\n x:%8f y:%8f", cursor.x, cursor.y);

    ImGui::Checkbox("AutoSave", &autoSave);
    ImGui::Text("\n");
    if (autoSave)
    {
        // Runs only while the box is ticked and the window is drawn. After a save the timer is set
        // to the full period, not increased by it, so one long frame leads to a single save.
        autoSaveTimer -= dt;
        if (autoSaveTimer <= 0.0f)
        {
            SaveShownLevel();
            autoSaveTimer = AutoSavePeriod;
        }
    }
    if (ImGui::Button("Save", ImVec2(50, 30)))
        SaveShownLevel();

    ImGui::Separator();
    ImGui::Text("Editor Options");
    ImGui::PushItemWidth(ImGui::CalcItemWidth() - 2 * ImGui::GetFrameHeight());
    // A reference to the shared value: a choice made in the combo already decides which palette
    // the switch below draws. A value outside the list shows an empty preview and no palette.
    int& category = EditorCategory();
    const bool known = category >= 0 && category < EditorCategoryCount;
    if (ImGui::BeginCombo("##EditorOptions", known ? EditorNames[category] : ""))
    {
        for (int entry = 0; entry < EditorCategoryCount; ++entry)
        {
            if (ImGui::Selectable(EditorNames[entry], entry == category))
                category = entry;
        }
        ImGui::EndCombo();
    }
    ImGui::PopItemWidth();

    switch (category)
    {
    case 0:
        DrawTileOptions();
        break;
    case 1:
        DrawDesignOptions();
        break;
    case 2:
        DrawForegroundOptions();
        break;
    case 3:
        DrawMidgroundOptions();
        break;
    case 4:
        DrawBackgroundOptions();
        break;
    case 5:
        DrawAudioOptions();
        break;
    default:
        break;
    }

    if (GameObject* archetype = selectedArchetype.Get())
    {
        if (ImGui::Button("Create", ImVec2(100, 50)))
        {
            // Only one object can float, so an earlier preview is deleted before the next is made.
            if (placing)
            {
                if (GameObject* previous = floating.Get())
                    previous->dead = true;
                StopPlacing();
            }
            if (GameObject* created = CloneArchetype(*this, *archetype))
            {
                created->Start();
                floating.Reset(created);
                placing = true;
            }
        }
        ImGui::SameLine();
    }
    if (GameObject* last = lastCreated.Get(); Usable(last))
    {
        if (ImGui::Button("Undo Creation", ImVec2(100, 50)))
        {
            last->dead = true;
            // Right after Create the last created object is the floating one, so undoing it must
            // end the placement too. After a stamp it is the stamp, and placing goes on.
            if (last == floating.Get())
                StopPlacing();
            lastCreated.Reset();
        }
    }

    if (!placing)
        return;
    GameObject* object = floating.Get();
    SceneBuffer* scene = SystemEditor::ShownScene();
    if (!Usable(object) || !scene)
    {
        // Deleted, or gone with its scene.
        StopPlacing();
        return;
    }
    auto* transform = object->GetComponent<Transform>();
    if (!transform)
        return;
    const glm::vec2 target = PlacementTarget(*object);
    PlaceTransform(*transform, target);

    ImGui::Checkbox("ScrollWheel Frame change", &wheelFrames);
    auto* sheet = object->GetComponent<SpriteSheet>();
    // The cast cuts off fractions: a wheel movement of 0.5 gives 0 notches and leaves the frame
    // alone.
    const int notches = static_cast<int>(ImGui::GetIO().MouseWheel);
    if (notches != 0 && wheelFrames && sheet)
        WheelSheetFrame(*sheet, notches);
    if (sheet)
        DrawSourceSheetPicker(*sheet);

    // A left double click removes the preview and ends placing; a right click leaves a stamp,
    // which becomes the object to undo.
    if (ImGui::IsMouseDoubleClicked(0))
    {
        object->dead = true;
        StopPlacing();
    }
    else if (ImGui::IsMouseClicked(1))
    {
        if (GameObject* stamp = StampCopy(*scene, *object, target))
            lastCreated.Reset(stamp);
    }
}

// The floating copy is marked dead while its reference still leads to it. The category, the groups
// and the autosave settings carry over to the new scene.
void LevelEditorWindow::OnSceneChange()
{
    if (GameObject* object = floating.Get())
        object->dead = true;
    StopPlacing();
    lastCreated.Reset();
    selectedArchetype.Reset();
    collected = false;
    archetypes.clear();
    for (auto& palette : palettes)
        palette.clear();
}

GameObject* LevelEditorWindow::FloatingObject() const
{
    GameObject* object = floating.Get();
    return placing && Usable(object) ? object : nullptr;
}

// Unlike OnSceneChange this marks nothing dead, and it also puts back the list choices, the
// groups, the wheel option and the autosave timer.
void LevelEditorWindow::ResetState()
{
    Gui_Window::ResetState();
    collected = false;
    floating.Reset();
    selectedArchetype.Reset();
    lastCreated.Reset();
    autoSave = false;
    autoSaveTimer = FirstAutoSave;
    placing = false;
    archetypes.clear();
    for (auto& palette : palettes)
        palette.clear();
    chosen.fill(0);
    tileGroup = 0;
    designGroup = 0;
    wheelFrames = false;
}

} // namespace Vesk
