/*
 * Turns audio messages into calls on the sound layer. Init builds the layer, fills the bank and
 * instance maps from the GUID list and then starts listening; from there a message goes through
 * OnAudioMessage to Execute, which picks the operation by command number. The operations share the
 * maps in AudioImpl. PlayEvent and PlaySound load a missing entry on demand, while commands that
 * adjust something existing leave a missing entry alone. impl_ is null before Init and after
 * Shutdown, so the operations that touch the layer test it first.
 */
#include "audio/AudioSystem.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "audio/AudioImpl.hpp"
#include "core/AudioCommand.hpp"
#include "core/MessageData.hpp"
#include "core/StartupFailure.hpp"
#include "platform/files/ReadFailure.hpp"
#include "platform/sound/BankFile.hpp"
#include "platform/sound/SoundResult.hpp"

namespace Vesk
{
namespace
{

using namespace SoundLayer;

const char* const GuidListRelative = "Kolt_Assets/Audio_Assets/Build/GUIDs.txt";
const char* const BankFolderRelative = "Kolt_Assets/Audio_Assets/Build/Desktop/";

// The 3D attributes every positioned command uses: the message's position, still, facing +x, up +y.
Attributes3D AttributesAt(glm::vec3 position)
{
    Attributes3D attributes;
    attributes.position = {position.x, position.y, position.z};
    attributes.velocity = {0.0f, 0.0f, 0.0f};
    attributes.forward = {1.0f, 0.0f, 0.0f};
    attributes.up = {0.0f, 1.0f, 0.0f};
    return attributes;
}

// The result is a factor on amplitude: 0 dB gives 1, -20 dB gives 0.1 and +20 dB gives 10.
float DecibelsToGain(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

// The text after the first occurrence of the character, or the whole text when it has none.
std::string After(const std::string& text, char c)
{
    const auto at = text.find(c);
    return at == std::string::npos ? text : text.substr(at + 1);
}

} // namespace

AudioSystem::AudioSystem() = default;

AudioSystem::AudioSystem(Settings settings) : settings_(std::move(settings)) {}

AudioSystem::~AudioSystem()
{
    // Repeats the steps of Shutdown, for a system destroyed without it. Listening ends first, so
    // that no message is delivered while the layer is being torn down.
    listeners.Clear();
    impl_.reset();
}

std::string AudioSystem::GuidListPath() const { return settings_.assetRoot + GuidListRelative; }

std::string AudioSystem::BankFolder() const { return settings_.assetRoot + BankFolderRelative; }

void AudioSystem::Init()
{
    impl_ = std::make_unique<AudioImpl>(settings_.silentOutput);
    LoadGUIDs();
    // Listening starts after the loading, so the first message already finds the maps filled from
    // the list.
    listeners.Listen(MessageType::Audio, &AudioSystem::OnAudioMessage);
}

void AudioSystem::Update(float dt)
{
    if (impl_)
        impl_->Update(dt);
}

void AudioSystem::Shutdown()
{
    listeners.Clear();
    impl_.reset();
}

void AudioSystem::SetCommandRecorder(std::function<void(const AudioCommandRecord&)> recorder)
{
    recorder_ = std::move(recorder);
}

void AudioSystem::LoadGUIDs()
{
    const std::string path = GuidListPath();
    std::error_code error;
    std::ifstream file;
    // The test keeps a folder of that name from being opened as a stream, which some platforms
    // allow. Passing error makes a failed test answer false instead of throwing.
    if (std::filesystem::is_regular_file(path, error))
        file.open(path, std::ios::binary);
    if (!file.is_open())
    {
        const std::string why = Platform::WhyUnreadable(path);
        AbortStartup({"The GUID couldn't be opened!",
                      "The audio GUID list cannot be read: " + (why.empty() ? std::string("it cannot be opened") : why)},
                     path);
    }
    std::string line;
    while (std::getline(file, line))
    {
        // Binary mode keeps the '\r' of a list with CRLF line ends; left in place it would become
        // part of the bank or event name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The words are tried in the order bank, event, snapshot, and the first one found decides.
        // A line ending in bank:/Master gives the name Master and loads BankFolder() +
        // "Master.bank". A line ending in event:/SFX/menu/button_press is cut after its first ':'
        // and gets the prefix back, so the key is event:/SFX/menu/button_press. Lines with none of
        // the words, blank ones included, are skipped.
        if (line.find("bank") != std::string::npos)
        {
            // Only a plain name: the list must not reach outside the bank folder.
            const std::string name = After(line, '/');
            if (BankFile::IsPlainName(name))
                LoadBank(BankFolder() + name + ".bank");
            else
                std::cout << "Refused bank name " << name << std::endl;
        }
        else if (line.find("event") != std::string::npos)
            LoadEvent("event:" + After(line, ':'));
        else if (line.find("snapshot") != std::string::npos)
            LoadEvent("snapshot:" + After(line, ':'));
    }
}

void AudioSystem::LoadBank(const std::string& path)
{
    // A path already in the map is left alone, so a bank is not loaded twice. A bank that failed
    // is not recorded, so another call tries it again.
    if (!impl_ || impl_->banks.count(path) != 0)
        return;
    Bank* bank = nullptr;
    std::string why;
    // Without a studio, bank stays null and the call ends in the same report as an unreadable
    // file.
    if (impl_->studio != nullptr)
        CheckFmodResult(impl_->studio->LoadBankFile(path, LoadBank::Normal, &bank, &why));
    if (bank == nullptr)
    {
        std::cout << "Didnt create bank " << path << std::endl;
        if (!why.empty())
            std::cerr << path << ": the bank cannot be loaded: " << why << std::endl;
        return;
    }
    impl_->banks[path] = bank;
    std::vector<SilentSound> silent;
    bank->GetSilentSounds(&silent);
    // parent_path drops the last '/', so it is put back: a path ending in Desktop/Master.bank
    // gives a folder ending in Desktop/. The bank stays loaded; the loop only reports the events
    // that will be silent.
    const std::string folder = std::filesystem::path(path).parent_path().string() + "/";
    for (const SilentSound& sound : silent)
    {
        std::cerr << folder << sound.file << ": " << sound.reason << "; silent:";
        for (const std::string& event : sound.events)
            std::cerr << ' ' << event;
        std::cerr << std::endl;
    }
}

// Makes the one instance kept under the event's own path, which StartEvent then reuses; a further
// instance of the same event needs CreateNamedInstance. A failure to get the description or the
// instance falls through to the message at the end and leaves the map as it was.
void AudioSystem::LoadEvent(const std::string& name)
{
    if (!impl_)
        return;
    if (impl_->instances.count(name) != 0)
    {
        std::cout << " There is already an Event named " << name << std::endl;
        return;
    }
    EventDescription* description = nullptr;
    if (impl_->studio != nullptr)
        CheckFmodResult(impl_->studio->GetEvent(name, &description));
    if (description != nullptr)
    {
        EventInstance* instance = nullptr;
        CheckFmodResult(description->CreateInstance(&instance));
        if (instance != nullptr)
        {
            impl_->instances[name] = instance;
            return;
        }
    }
    std::cout << "Didnt create Event " << name << std::endl;
}

// Stores the sound only on success, so PlaySound learns of a failure by looking the path up again.
void AudioSystem::LoadSound(const std::string& path)
{
    if (!impl_ || impl_->sounds.count(path) != 0)
        return;
    Sound* sound = nullptr;
    if (impl_->core != nullptr)
        CheckFmodResult(impl_->core->CreateSound(
            path, SoundMode::LoopOff | SoundMode::Mode3D | SoundMode::CompressedSample, nullptr, &sound));
    if (sound == nullptr)
    {
        std::cout << "Didn't load sound " << path << std::endl;
        return;
    }
    impl_->sounds[path] = sound;
}

// Answers the channel id, or -1 without a layer. The id is taken before anything can fail, so a
// failed play also returns a number; no channel is stored under it, and SetChannelVolume with that
// id does nothing. Each play takes its own id, so the first two plays of one file get 0 and 1 and
// can be adjusted separately.
int AudioSystem::PlaySound(const std::string& path, glm::vec3 position, float volumeDb)
{
    if (!impl_)
        return -1;
    const int id = impl_->nextChannelId++;
    auto found = impl_->sounds.find(path);
    if (found == impl_->sounds.end())
    {
        LoadSound(path);
        found = impl_->sounds.find(path);
        if (found == impl_->sounds.end())
            return id;
    }
    Channel* channel = nullptr;
    // The true starts the channel paused, so that position and volume are set before anything is
    // heard; SetPaused(false) below lets it run. core needs no test here, because LoadSound can
    // only store a sound when core exists.
    CheckFmodResult(impl_->core->PlaySound(found->second, nullptr, true, &channel));
    if (channel == nullptr)
        return id;
    unsigned mode = 0;
    found->second->GetMode(&mode);
    if ((mode & SoundMode::Mode3D) != 0)
    {
        const Vector3 place{position.x, position.y, position.z};
        const Vector3 still{0.0f, 0.0f, 0.0f};
        CheckFmodResult(channel->Set3DAttributes(&place, &still));
    }
    CheckFmodResult(channel->SetVolume(DecibelsToGain(volumeDb)));
    CheckFmodResult(channel->SetPaused(false));
    impl_->channels[id] = channel;
    return id;
}

// Loads the event on first use, so one missing from the GUID list can still start if the studio
// knows it. An unknown instance name is looked up as an event path in the same way.
void AudioSystem::StartEvent(const std::string& name)
{
    if (!impl_)
        return;
    auto found = impl_->instances.find(name);
    if (found == impl_->instances.end())
    {
        LoadEvent(name);
        found = impl_->instances.find(name);
        if (found == impl_->instances.end())
            return;
    }
    found->second->Start();
}

bool AudioSystem::IsPlaying(const std::string& name)
{
    if (!impl_)
        return false;
    auto found = impl_->instances.find(name);
    if (found == impl_->instances.end())
        return false;
    // Set to Stopped beforehand, so a query that leaves it untouched answers false. Starting
    // counts as playing, so a question asked right after the start gets a yes; an instance that is
    // fading out does not count.
    PlaybackState state = PlaybackState::Stopped;
    found->second->GetPlaybackState(&state);
    return state == PlaybackState::Playing || state == PlaybackState::Starting;
}

void AudioSystem::StopAllEvents()
{
    if (!impl_)
        return;
    // The instances stay in the map after the stop, so they can be started again without loading.
    // Channels made by PlaySound are not touched.
    for (auto& [name, instance] : impl_->instances)
        instance->Stop(StopMode::AllowFadeOut);
}

// Gives an event an additional instance under its own name, which the other commands can then
// address like an event path. The event must already be in the map; an entry there also means the
// studio exists, so it is used below without a test.
void AudioSystem::CreateNamedInstance(const std::string& eventPath, const std::string& instanceName)
{
    if (!impl_)
        return;
    if (impl_->instances.count(eventPath) == 0)
    {
        std::cout << " This event doesnt exist" << eventPath << std::endl;
        return;
    }
    EventDescription* description = nullptr;
    CheckFmodResult(impl_->studio->GetEvent(eventPath, &description));
    EventInstance* instance = nullptr;
    if (description != nullptr)
        CheckFmodResult(description->CreateInstance(&instance));
    if (instance == nullptr)
    {
        std::cout << "Didnt create Event " << instanceName << std::endl;
        return;
    }
    // An instance already under the name leaves the map as it is: still playing, out of reach.
    impl_->instances[instanceName] = instance;
    // The name has just been stored, so StartEvent finds it and does not try to load it as an
    // event path.
    StartEvent(instanceName);
}

void AudioSystem::OnAudioMessage(MessageData* message, void* owner)
{
    // The type must be checked before the cast below, which verifies nothing at run time.
    if (message == nullptr || message->type != MessageType::Audio || owner == nullptr)
        return;
    auto* audio = static_cast<AudioMessageData*>(message);
    if (audio->command < 0 || audio->command >= AudioCommand::Count)
        return;
    static_cast<AudioSystem*>(owner)->Execute(*audio);
}

void AudioSystem::Execute(const AudioMessageData& message)
{
    // The range is tested here as well because Execute is public and can be called without going
    // through OnAudioMessage.
    if (!impl_ || message.command < 0 || message.command >= AudioCommand::Count)
        return;
    AudioImpl& impl = *impl_;
    const std::string& name = message.eventPath;
    // Looks the instance up without loading it, so a command to stop or adjust an absent event
    // does nothing, unlike PlayEvent.
    auto present = [&]() -> EventInstance* {
        auto found = impl.instances.find(name);
        return found == impl.instances.end() ? nullptr : found->second;
    };
    // The sender's result must point to a 32-bit integer that stays alive until this call returns,
    // since the answer is written straight into it.
    auto* result = static_cast<std::int32_t*>(message.result);

    switch (message.command)
    {
    case AudioCommand::PlayEvent:
        StartEvent(name);
        break;
    case AudioCommand::PlaySound:
        PlaySound(name, glm::vec3(0.0f), message.value);
        break;
    case AudioCommand::IsPlaying:
        // Without a result there is nowhere to answer.
        if (result != nullptr)
            *result = IsPlaying(name) ? 1 : 0;
        break;
    case AudioCommand::UnloadSound:
        if (auto found = impl.sounds.find(name); found != impl.sounds.end())
        {
            // The entry must go together with the release, or the next PlaySound would use the
            // released pointer. With the entry gone, that call loads the file again.
            CheckFmodResult(found->second->Release());
            impl.sounds.erase(found);
        }
        break;
    case AudioCommand::StopEvent:
        if (EventInstance* instance = present())
            CheckFmodResult(instance->Stop(StopMode::AllowFadeOut));
        break;
    case AudioCommand::SetChannelVolume:
        // The value is in decibels here, so -20 gives a tenth of full volume. SetEventVolume,
        // SetAllVolume and SetMusicVolume pass their value on as it is.
        if (auto found = impl.channels.find(message.channel); found != impl.channels.end())
            CheckFmodResult(found->second->SetVolume(DecibelsToGain(message.value)));
        break;
    case AudioCommand::SetEventVolume:
        if (EventInstance* instance = present())
            instance->SetVolume(message.value);
        break;
    case AudioCommand::SetParameter:
        if (EventInstance* instance = present())
            instance->SetParameterByName(message.parameterName, message.value);
        break;
    case AudioCommand::SetListener:
        if (impl.studio != nullptr)
            impl.studio->SetListenerAttributes(0, AttributesAt(message.position), nullptr);
        break;
    case AudioCommand::SetEvent3D:
        if (EventInstance* instance = present())
            instance->Set3DAttributes(AttributesAt(message.position));
        break;
    case AudioCommand::StopAll:
    case AudioCommand::StopAllDefault:
        StopAllEvents();
        break;
    case AudioCommand::CreateNamedInstance:
        CreateNamedInstance(name, message.instanceName);
        break;
    case AudioCommand::SetAllVolume:
        // A factor over every instance's own volume, so that a muted game stays silent whatever is
        // created or set later.
        if (impl.core != nullptr)
            impl.core->SetMasterVolume(message.value);
        break;
    case AudioCommand::SetMusicVolume:
        // Matches "Music" anywhere in the key, with that capital: event:/Music/Theme is changed,
        // event:/SFX/music is not. A named instance is judged by its own name, not by the path of
        // its event.
        for (auto& [instanceName, instance] : impl.instances)
            if (instanceName.find("Music") != std::string::npos)
                instance->SetVolume(message.value);
        break;
    case AudioCommand::PauseAll:
    case AudioCommand::ResumeAll:
        // Only instances that count as playing are changed. Resuming goes through the same test,
        // so it relies on a paused instance still reporting Playing or Starting.
        for (auto& [instanceName, instance] : impl.instances)
            if (IsPlaying(instanceName))
                instance->SetPaused(message.command == AudioCommand::PauseAll);
        break;
    case AudioCommand::IsPaused:
        // When there is no such instance the result keeps the value the sender put there, so the
        // sender has to set it beforehand.
        if (EventInstance* instance = present(); instance != nullptr && result != nullptr)
        {
            bool paused = false;
            instance->GetPaused(&paused);
            *result = paused ? 1 : 0;
        }
        break;
    case AudioCommand::PauseEvent:
    case AudioCommand::ResumeEvent:
        if (EventInstance* instance = present(); instance != nullptr && IsPlaying(name))
            instance->SetPaused(message.command == AudioCommand::PauseEvent);
        break;
    }

    // Comes after the switch so that resultAfter holds the answer just written. Accepted commands
    // are recorded even when they found nothing to act on, and commands other than IsPlaying and
    // IsPaused record 0.
    if (recorder_)
    {
        AudioCommandRecord record;
        record.command = message.command;
        record.eventPath = message.eventPath;
        record.value = message.value;
        record.parameterName = message.parameterName;
        record.channel = message.channel;
        const bool answers = message.command == AudioCommand::IsPlaying || message.command == AudioCommand::IsPaused;
        record.hasResult = result != nullptr;
        record.resultAfter = answers && result != nullptr ? *result : 0;
        record.position = message.position;
        record.instanceName = message.instanceName;
        recorder_(record);
    }
}

} // namespace Vesk
