#pragma once

#include <array>
#include <vector>

#include <imgui.h>

#include "behaviours/ObjectRef.hpp"
#include "editor/Gui_Window.hpp"

namespace Vesk
{

class SpriteSheet;

// "LevelEditorWindow": builds levels from the shown scene's archetypes. It sorts them into palettes by
// editor tag, shows the palettes of the current editor category as lists, creates a floating object from
// the chosen archetype that follows the mouse, stamps copies of it with the right button (onto a tile
// map's grid where the archetype is a tile map's), lets the wheel or a sheet of frame buttons choose the
// floating sprite sheet's frame, undoes the last creation, and saves the level by hand or every 900 s
// ("AutoSave", first after 15 s) of drawn window time. Everything it holds of the scene is held by the
// alive flag and let go at every scene change. Main thread only.
class LevelEditorWindow final : public Gui_Window
{
public:
    // The palettes by editor tag, in the order of their tags: "Static Platform", "Nonstatic Platform",
    // "Character", "Environmental", "Lighting", "Interface", "Background", "Midground", "Foreground",
    // "Audio".
    enum Palette
    {
        StaticPlatform,
        NonstaticPlatform,
        Character,
        Environmental,
        Lighting,
        Interface,
        Background,
        Midground,
        Foreground,
        Audio,
        PaletteCount
    };

    static constexpr float FirstAutoSave = 15.0f;
    static constexpr float AutoSavePeriod = 900.0f;

    // "LevelEditorWindow", closed, 450 by 700 at (0, 0).
    LevelEditorWindow();

    void Draw(float dt) override;
    // Ends placing (the floating object is marked dead) and forgets the palettes, the selected archetype
    // and the last creation.
    void OnSceneChange() override;
    GameObject* FloatingObject() const override;
    void ResetState() override;

    // Fills the palettes from the shown scene's archetypes; an archetype with several palette tags is in
    // several palettes.
    void CollectArchetypes();
    // The palette panels of the categories 0 to 5.
    void DrawTileOptions();
    void DrawDesignOptions();
    void DrawForegroundOptions();
    void DrawMidgroundOptions();
    void DrawBackgroundOptions();
    void DrawAudioOptions();

    bool collected = false;
    ObjectRef floating;          // the object being placed
    ObjectRef selectedArchetype; // what "Create" copies
    ObjectRef lastCreated;       // what "Undo Creation" removes
    bool autoSave = false;
    float autoSaveTimer = FirstAutoSave;
    bool placing = false;
    std::vector<ObjectRef> archetypes;
    std::array<std::vector<ObjectRef>, PaletteCount> palettes;
    std::array<int, PaletteCount> chosen{}; // each list's chosen index
    int tileGroup = 0;                      // "Static Platforms", "Nonstatic Platforms"
    int designGroup = 0;                    // "Characters", "Enviromental", "Lighting", "Interface"
    bool wheelFrames = false;               // "ScrollWheel Frame change"

private:
    // A palette's list box (nothing for an empty palette); showing it selects its chosen entry.
    void DrawPalette(Palette palette, const char* label);
    void StopPlacing();
};

// A copy of the template added to the shown scene with its components attached, remembered as the
// window's last creation; null (and nothing remembered) when there is no shown scene or it refuses the
// copy, which is then destroyed.
GameObject* CloneArchetype(LevelEditorWindow& window, const GameObject& templateObject);

// The size of a frame button of the picker: half a cell of the texture, scaled down (keeping its shape)
// so that neither side is above 128 pixels.
ImVec2 PickerButtonSize(int textureWidth, int textureHeight, unsigned rows, unsigned columns);

// Whether the sheet's frame can be chosen: it has a texture with pixels and at least one row and column.
bool CanPickFrames(const SpriteSheet& sheet);

// Shows another frame of the sheet: the current frame plus notches, wrapping to the first frame past the
// last and to the last before the first. Nothing for a sheet whose frames cannot be picked.
void WheelSheetFrame(SpriteSheet& sheet, int notches);

// One image button per cell of the sheet, showing the cell as the sheet draws it; a click makes it the
// sheet's frame. Nothing for a sheet whose frames cannot be picked. Needs a Dear ImGui frame.
void DrawSourceSheetPicker(SpriteSheet& sheet);

} // namespace Vesk
