#pragma once

namespace Vesk
{

// The command numbers an AudioMessageData carries (the audio system's twenty commands).
namespace AudioCommand
{
enum : int
{
    PlayEvent = 0,
    PlaySound = 1,
    IsPlaying = 2,
    UnloadSound = 3,
    StopEvent = 4,
    SetChannelVolume = 5,
    SetEventVolume = 6,
    SetParameter = 7,
    SetListener = 8,
    SetEvent3D = 9,
    StopAll = 10,
    CreateNamedInstance = 11,
    SetAllVolume = 12,
    StopAllDefault = 13,
    SetMusicVolume = 14,
    PauseAll = 15,
    ResumeAll = 16,
    IsPaused = 17,
    PauseEvent = 18,
    ResumeEvent = 19,
    Count = 20
};
} // namespace AudioCommand

} // namespace Vesk
