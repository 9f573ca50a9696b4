#pragma once

namespace Vesk::SoundLayer
{

// The interface version that StudioSystem::Create expects.
inline constexpr unsigned InterfaceVersion = 0x20100;

struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Where something is and how it faces, in game units (the same units for sources and the listener).
struct Attributes3D
{
    Vector3 position;
    Vector3 velocity;
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
};

// The playback state of an event instance. 1 is never reported.
enum class PlaybackState : int
{
    Playing = 0,
    Stopped = 2,
    // Start was called and the next update begins the sound; counts as playing.
    Starting = 3,
    // Stopped with fade-out: the sound fades over the event's fade-out time, then the state is Stopped.
    Stopping = 4,
};

enum class StopMode : int
{
    AllowFadeOut = 0,
    Immediate = 1,
};

enum class SpeakerMode : int
{
    Default = 0,
    Mono = 1,
    Stereo = 2,
};

// StudioSystem::Initialize flags for the studio part. None are defined.
namespace StudioInit
{
enum : unsigned
{
    Normal = 0,
};
} // namespace StudioInit

// StudioSystem::Initialize flags for the core part.
namespace CoreInit
{
enum : unsigned
{
    Normal = 0,
    // Do not open an output device: use the silent output at once (tests, tools).
    SilentOutput = 0x1,
};
} // namespace CoreInit

// StudioSystem::LoadBankFile flags. None are defined.
namespace LoadBank
{
enum : unsigned
{
    Normal = 0,
};
} // namespace LoadBank

// CoreSystem::CreateSound mode bits. Sounds are always decoded whole into memory, so CompressedSample
// is accepted and changes nothing.
namespace SoundMode
{
enum : unsigned
{
    Default = 0,
    LoopOff = 0x1,
    LoopNormal = 0x2,
    Mode2D = 0x8,
    Mode3D = 0x10,
    CompressedSample = 0x200,
};
} // namespace SoundMode

} // namespace Vesk::SoundLayer
