#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "core/System.hpp"

namespace Vesk
{

class AudioMessageData;
class MessageData;
struct AudioImpl;

// A copy of one audio command the audio system executed (for AudioSystem::SetCommandRecorder).
struct AudioCommandRecord
{
    int command = 0;
    std::string eventPath;
    float value = 0.0f;
    std::string parameterName;
    int channel = -1;
    bool hasResult = false;
    int resultAfter = 0; // what commands 2 and 17 left in the result, when there is one
    glm::vec3 position{0.0f};
    std::string instanceName;
};

// The engine system at place 8: plays every sound of the game through the audio layer. Init creates the
// layer's systems, loads every bank, event and snapshot that the GUID list
// "Kolt_Assets/Audio_Assets/Build/GUIDs.txt" names (banks from "Kolt_Assets/Audio_Assets/Build/Desktop/")
// and then listens to audio messages (type 13), which it executes while they are sent. Main thread only.
//
// When the GUID list cannot be opened, Init ends start-up (AbortStartup): the level-1 trace "The GUID
// couldn't be opened!" and why, on the error stream after the list's path, and exit code 1 once the
// systems already started are shut down.
class AudioSystem : public System
{
public:
    struct Settings
    {
        // Prefix of the two audio paths ("" is the working directory; a folder ends with '/').
        std::string assetRoot;
        // Use the silent output even when a device would open.
        bool silentOutput = false;
    };

    AudioSystem();
    explicit AudioSystem(Settings settings);
    ~AudioSystem() override;

    void Init() override;
    // Advances the audio layer by dt seconds.
    void Update(float dt) override;
    // Frees the maps, unloads everything and releases the layer; nothing is executed afterwards.
    void Shutdown() override;


    // The audio message listener (owner: the AudioSystem): executes commands 0 to 19 once each, ignores
    // other messages and command numbers.
    static void OnAudioMessage(MessageData* message, void* owner);
    // Executes one command, as a delivered message would be.
    void Execute(const AudioMessageData& message);

    // Called after every executed command with a copy of it, until replaced (an empty function removes
    // it). For tests and tools.
    void SetCommandRecorder(std::function<void(const AudioCommandRecord&)> recorder);

    // The operations the commands are made of (see AudioSystem.cpp for their rules).
    void LoadGUIDs();
    // A bank that cannot be loaded prints "FMOD ERROR <n>" and "Didnt create bank <path>" and, on the
    // error stream, "<path>: the bank cannot be loaded: <why>". A loaded bank with sounds that cannot be
    // read or decoded tells each on the error stream: "<sound file>: <the decoder's reason>; silent:" and
    // the events that stay silent.
    void LoadBank(const std::string& path);
    void LoadEvent(const std::string& name);
    void LoadSound(const std::string& path);
    int PlaySound(const std::string& path, glm::vec3 position, float volumeDb);
    void StartEvent(const std::string& name);
    bool IsPlaying(const std::string& name);
    void StopAllEvents();
    void CreateNamedInstance(const std::string& eventPath, const std::string& instanceName);

    // The layer and the maps, between Init and Shutdown (null otherwise).
    AudioImpl* Impl() { return impl_.get(); }

    std::string GuidListPath() const;
    std::string BankFolder() const;

private:
    Settings settings_;
    std::unique_ptr<AudioImpl> impl_;
    std::function<void(const AudioCommandRecord&)> recorder_;
};

} // namespace Vesk
