#include "core/PauseKey.hpp"
#include "core/ProgramFlags.hpp"

#include <algorithm>

#include "core/GameLogicSystem.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/SceneBuffer.hpp"
#include "core/System.hpp"

namespace Vesk
{
namespace
{

constexpr int EscapeKey = 256;
constexpr int PressAction = 1;

struct VolumeState
{
    float lastSent = 1.0f;
    bool lastPaused = false;
};

VolumeState& Volume()
{
    static VolumeState state;
    return state;
}

using ResumeFunction = void (*)();

ResumeFunction& ResumeHook()
{
    static ResumeFunction hook = nullptr;
    return hook;
}

float VolumeFor(bool paused) { return Muted() ? 0.0f : (paused ? 0.3f : 1.0f); }

// Sends the volume for the pause state unless it is the one last sent.
void FollowPause(bool paused)
{
    VolumeState& state = Volume();
    state.lastPaused = paused;
    const float volume = VolumeFor(paused);
    if (volume == state.lastSent)
        return;
    state.lastSent = volume;
    SendAudio(AudioCommand::SetAllVolume, "", volume);
}

// The logic system while one of the three levels is shown, else null.
GameLogicSystem* ShownLevel()
{
    Engine* engine = EngineInstance();
    auto* logic = engine ? dynamic_cast<GameLogicSystem*>(engine->At(SystemPlace::GameLogic)) : nullptr;
    if (!logic)
        return nullptr;
    static const Hash_String levels[] = {"Game_LevelOne", "Game_LevelTwo", "Game_LevelThree"};
    const Hash_String& scene = logic->Scenes().Current();
    for (const Hash_String& level : levels)
    {
        if (scene == level)
            return logic;
    }
    return nullptr;
}

// Whether the shown scene still has a pause menu to show: an object tagged "Pause" that is not hidden. The
// closing animatic hides every other object of the level for good, its pause menu with them; pausing then
// would freeze the animatic behind a menu that never appears.
bool HasPauseMenu(GameLogicSystem& logic)
{
    SceneBuffer& shown = logic.FrontBuffer();
    return std::any_of(shown.objects.begin(), shown.objects.end(), [&](const GameObject* object) {
        return object->started && object->Tag() == shown.pauseTag;
    });
}

} // namespace

void OnPauseKey(MessageData* message, void*)
{
    if (message->type != MessageType::Input)
        return;
    auto* input = static_cast<InputMessageData*>(message);
    if (input->action != PressAction || input->key != EscapeKey)
        return;
    GameLogicSystem* level = ShownLevel();
    if (!level)
        return;
    if (Paused())
    {
        FollowPause(false);
        SendAudio(AudioCommand::PlayEvent, "event:/SFX/menu/Pause_menu", -1.0f);
        if (ResumeHook())
            ResumeHook()();
        PauseRequested() = false;
    }
    else if (HasPauseMenu(*level))
    {
        FollowPause(true);
        SendAudio(AudioCommand::PlayEvent, "event:/SFX/menu/Pause_menu", -1.0f);
        PauseRequested() = true;
    }
}

void OnPauseState(MessageData* message, void*)
{
    if (message->type != MessageType::Pause)
        return;
    const bool paused = static_cast<PauseMessageData*>(message)->paused;
    if (paused != Volume().lastPaused)
        FollowPause(paused);
}

void SetMute(bool muted)
{
    Muted() = muted;
    VolumeState& state = Volume();
    state.lastSent = VolumeFor(Paused());
    state.lastPaused = Paused();
    SendAudio(AudioCommand::SetAllVolume, "", state.lastSent);
}

void ResetPauseKey() { Volume() = VolumeState{}; }

void SetPauseResumeHook(void (*hook)()) { ResumeHook() = hook; }

} // namespace Vesk
