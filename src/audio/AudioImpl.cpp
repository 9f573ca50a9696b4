/*
 * Brings up the sound layer for the audio system, advances it and tears it down. The constructor
 * creates the studio and takes the core from it, Update runs both forward, and the destructor
 * releases them. Failures are printed by CheckFmodResult rather than thrown, so later steps test
 * the pointers instead of a result.
 */
#include "audio/AudioImpl.hpp"

#include <iostream>

#include "platform/sound/SoundResult.hpp"

namespace Vesk
{

int CheckFmodResult(int result)
{
    if (result == SoundLayer::Result::Ok)
        return 0;
    std::cout << "FMOD ERROR " << result << std::endl;
    return 1;
}

AudioImpl::AudioImpl(bool silentOutput)
{
    using namespace SoundLayer;
    CheckFmodResult(StudioSystem::Create(&studio, InterfaceVersion));
    if (studio == nullptr)
        return;
    const unsigned coreFlags = silentOutput ? CoreInit::SilentOutput : CoreInit::Normal;
    CheckFmodResult(studio->Initialize(1024, StudioInit::Normal, coreFlags, nullptr));
    CheckFmodResult(studio->GetCoreSystem(&core));
    // Too late once initialised (the device keeps its own format); the answer is not looked at.
    if (core != nullptr)
        core->SetSoftwareFormat(0, SpeakerMode::Stereo, 0);
}

AudioImpl::~AudioImpl()
{
    // The handles are dropped first: they are plain pointers, and nothing may use them once
    // UnloadAll and Release have run.
    banks.clear();
    instances.clear();
    sounds.clear();
    channels.clear();
    if (studio != nullptr)
    {
        CheckFmodResult(studio->UnloadAll());
        CheckFmodResult(studio->Release());
        studio = nullptr;
        core = nullptr;
    }
}

void AudioImpl::Update(float seconds)
{
    for (auto it = channels.begin(); it != channels.end();)
    {
        // A channel whose query fails is treated as finished and dropped. Ids only grow, so the id
        // of a dropped channel is not handed to a later sound.
        bool playing = false;
        if (it->second->IsPlaying(&playing) != SoundLayer::Result::Ok || !playing)
            it = channels.erase(it);
        else
            ++it;
    }
    if (studio == nullptr)
        return;
    CheckFmodResult(studio->Update(seconds));
    std::vector<SoundLayer::SilentSound> broken;
    studio->TakeBrokenSounds(&broken);
    for (const SoundLayer::SilentSound& sound : broken)
    {
        std::cerr << sound.file << ": " << sound.reason << "; stopped:";
        for (const std::string& event : sound.events)
            std::cerr << ' ' << event;
        std::cerr << std::endl;
    }
}

} // namespace Vesk
