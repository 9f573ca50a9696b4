#pragma once

#include <map>
#include <string>

#include "platform/sound/CoreSystem.hpp"
#include "platform/sound/StudioSystem.hpp"

namespace Vesk
{

// Writes a failing result of the audio layer to standard output as "FMOD ERROR " and the code. Answers
// 1 for a failure, 0 for success.
int CheckFmodResult(int result);

// What the audio system holds: the layer's systems and every handle it has by name. Owned by its
// AudioSystem between Init and Shutdown; main thread only.
struct AudioImpl
{
    // Creates and initialises the studio system (the silent output when silentOutput is set or no
    // device opens) and takes its core system; failures are reported and leave the pointers null.
    explicit AudioImpl(bool silentOutput);
    // Empties the maps (the handles are not released one by one), unloads everything and releases the
    // studio system.
    ~AudioImpl();
    AudioImpl(const AudioImpl&) = delete;
    AudioImpl& operator=(const AudioImpl&) = delete;

    // Drops finished channels, then updates the studio system by the seconds.
    void Update(float seconds);

    SoundLayer::StudioSystem* studio = nullptr;
    SoundLayer::CoreSystem* core = nullptr;
    int nextChannelId = 0;
    std::map<std::string, SoundLayer::Bank*> banks;              // by bank file path
    std::map<std::string, SoundLayer::EventInstance*> instances; // event and snapshot paths, instance names
    std::map<std::string, SoundLayer::Sound*> sounds;            // by sound file path
    std::map<int, SoundLayer::Channel*> channels;                // by channel id
};

} // namespace Vesk
