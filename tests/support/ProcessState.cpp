/*
 * Sets process-wide state back to fixed starting values, so that tests sharing a process start
 * alike. Some of it is assigned through accessors that return references, some through change
 * callbacks, setters or reset functions, so new global state needs its own line in
 * ResetProcessState.
 */
#include "support/ProcessState.hpp"

#include "behaviours/MenuKeys.hpp"
#include "core/AssetPaths.hpp"
#include "core/CameraShakeSettings.hpp"
#include "core/CameraView.hpp"
#include "core/CurrentScene.hpp"
#include "core/EventSystem.hpp"
#include "core/GameObject.hpp"
#include "core/LightingSettings.hpp"
#include "core/PauseKey.hpp"
#include "core/ProgramFlags.hpp"
#include "core/System.hpp"
#include "core/Utilities.hpp"
#include "core/WindowSystem.hpp"
#include "editor/SystemEditor.hpp"
#include "render/ManagerCamera.hpp"
#include "render/Particle.hpp"
#include "triggers/GameFunctionState.hpp"

namespace Vesk::Test
{

// Assigns the whole list, so folders an earlier test allowed are dropped.
void AllowFixtureAssetFolders()
{
    // The shipped pack, and the fixture roots tests read and write their images and skeletons in.
    AssetFolders() = {"Kolt_Assets", "tests/fixtures", "build/test-fixtures"};
}

void SeedRandomDraws()
{
    // The two generators are seeded separately; leaving one out would let its draws depend on what
    // ran before.
    SeedRandomRange(RandomSeed);
    SeedRandomFlip(RandomSeed);
}

void ResetProcessState()
{
    Running() = true;
    PauseRequested() = false;
    Paused() = false;
    Muted() = false;
    EditorOpen() = false;

    PrimaryVideoMode() = VideoMode{};
    ScreenWidth() = 0;
    ScreenHeight() = 0;
    WindowTitle().clear();
    ViewCullMargin() = 0.0f;

    LightingSettings::Change([](LightingSettings& settings) { settings = LightingSettings{}; });
    CameraShakeSettings::Change([](CameraShakeSettings& settings) { settings = CameraShakeSettings{}; });

    // A source can capture the fixture that set it, as RenderFixture's does, so it must not stay
    // installed after that fixture is gone.
    SetCurrentSceneNameSource({});
    SetShownSceneSource({});
    SetCameraView(nullptr);
    EngineInstance() = nullptr;
    ResetPauseKey();
    CursorScreenPosition() = glm::vec2(0.0f);
    CursorWorldPosition() = glm::vec2(0.0f);
    GameObject::ResetIdCounter();
    ResetGameFunctionState();
    ResetMenuKeys();
    ResetEditorState();
    AllowFixtureAssetFolders();
    SeedRandomDraws();

    // Done last so that anything the resets above may post is dropped too.
    EventSystem::DiscardPosted();
    EventSystem::DiscardPendingObjectListeners();
}

} // namespace Vesk::Test
