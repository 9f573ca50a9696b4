/*
 * Keeps copies of bus messages so a test can compare what was sent with what it expects. Each
 * recorder registers in its constructor and names itself as the list's owner; that pointer comes
 * back to the static Hear, which casts it and appends. The recorder must therefore stay at one
 * address while it listens.
 */
#pragma once

#include <string>
#include <vector>

#include "core/Listener.hpp"
#include "core/MessageData.hpp"

namespace Vesk::Test
{

// Records the audio commands sent on the bus (type 13): command, event path and value.
struct AudioRecorder
{
    struct Command
    {
        int command;
        std::string eventPath;
        float value;
        // Compares member by member, so value must match exactly, with no tolerance.
        bool operator==(const Command&) const = default;
    };

    AudioRecorder() { listeners.Listen(MessageType::Audio, &AudioRecorder::Hear); }
    static void Hear(MessageData* message, void* owner)
    {
        auto* audio = static_cast<AudioMessageData*>(message);
        static_cast<AudioRecorder*>(owner)->commands.push_back({audio->command, audio->eventPath, audio->value});
    }

    std::vector<Command> commands;
    // Declared after commands, so it is destroyed first and the vector outlives the listener list.
    ListenerList listeners{this};
};

// Records the camera options sent on the bus (type 7).
struct CameraOptionsRecorder
{
    struct Options
    {
        // Hear fills these by position, so the order here must match its list.
        bool usePosition, useZoom, useBorder, useSpeed, useHeight;
        float positionX, positionY, zoomMin, zoomMax, left, right, bottom, top, speed, height;
    };

    CameraOptionsRecorder() { listeners.Listen(MessageType::CamOptions, &CameraOptionsRecorder::Hear); }
    static void Hear(MessageData* message, void* owner)
    {
        auto* o = static_cast<CamOptionsMessageData*>(message);
        static_cast<CameraOptionsRecorder*>(owner)->options.push_back(
            {o->usePosition, o->useZoom, o->useBorder, o->useSpeed, o->useHeight, o->positionX, o->positionY,
             o->zoomMin, o->zoomMax, o->borderLeft, o->borderRight, o->borderBottom, o->borderTop, o->speed,
             o->viewHeight});
    }

    std::vector<Options> options;
    ListenerList listeners{this};
};

} // namespace Vesk::Test
