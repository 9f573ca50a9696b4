/*
 * Loads banks of sound events and plays them, mixing each event's loudness from volume,
 * parameters, snapshots, fades and distance. The system owns the banks, a bank owns its decoded
 * sounds and event descriptions, and a description owns its instances, so the raw pointers handed
 * to callers die with their bank. Create, then Initialize, must come before a bank can be loaded.
 * Start and Stop mostly change an instance's state; Update then moves the states on, creates or
 * restarts voices, and passes gains and positions to them. A sound that fails to decode, or a
 * stream that breaks while playing, makes its events silent instead of failing the bank.
 */
#include "platform/sound/StudioSystem.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/files/ReadFailure.hpp"
#include "platform/sound/CoreSystem.hpp"
#include "platform/sound/SoundResult.hpp"
#include "platform/sound/Voice.hpp"

namespace Vesk::SoundLayer
{
namespace
{

// The sound files a bank decodes at once, each on a thread of its own.
constexpr std::size_t DecodeBatch = 4;

// NaN and infinity both fail here, so the setters can turn them away before they reach any gain or
// position arithmetic.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// What one file's decoding leaves behind. Each thread of a batch fills its own element, so the
// threads need no lock between them.
struct Decoded
{
    int result = Result::Ok;
    SampleData data;
    std::vector<unsigned char> streamBytes; // kept only for a sound to stream
    std::string why;
};

// Reads and decodes a sound file whole (which also checks a sound to be streamed).
void DecodeSound(const std::string& path, Decoded& decoded)
{
    std::vector<unsigned char> bytes;
    decoded.result = SoundDecoder::ReadFile(path, bytes, &decoded.why);
    if (decoded.result == Result::Ok)
        decoded.result = SoundDecoder::DecodeMemory(bytes.data(), bytes.size(), decoded.data, &decoded.why);
    // The file bytes are moved out only when the sound is to be streamed; otherwise they are freed
    // on return and the decoded samples alone remain.
    if (decoded.result == Result::Ok && SampleBuffer::ShouldStream(bytes, decoded.data))
        decoded.streamBytes = std::move(bytes);
}

// The silent output never streams, so it keeps no file bytes either.
std::unique_ptr<SampleBuffer> MakeSound(OutputDevice& device, Decoded& decoded)
{
    // Empty stream bytes mean that DecodeSound chose to keep the samples in memory, so those are
    // handed over whole.
    if (decoded.streamBytes.empty() || device.IsSilent())
        return std::make_unique<SampleBuffer>(device, std::move(decoded.data));
    // A streamed sound takes the file bytes, plus the rate, channels and frame count measured by
    // the full decode. The decoded samples stay behind in decoded and are freed with the batch.
    return std::make_unique<SampleBuffer>(device, std::move(decoded.streamBytes), decoded.data.sampleRate,
                                          decoded.data.channels, decoded.data.FrameCount());
}

// Gives false for a missing path, a folder or a read error. After a read error the text may hold
// part of the file, so callers must not use it.
bool ReadWholeFile(const std::string& path, std::string& text)
{
    // With an error code the check reports failure by returning false instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace

// ---- StudioSystem

StudioSystem::StudioSystem() : core_(new CoreSystem) {}

StudioSystem::~StudioSystem()
{
    // Instances and their voices go before the core closes the device.
    banks_.clear();
    core_.reset();
}

// The caller owns the new system and gives it up through Release. The version is checked before
// anything is allocated, so a mismatch leaves the out-pointer alone.
int StudioSystem::Create(StudioSystem** system, unsigned headerVersion)
{
    if (system == nullptr)
        return Result::InvalidParameter;
    if (headerVersion != InterfaceVersion)
        return Result::VersionMismatch;
    *system = new StudioSystem;
    return Result::Ok;
}

int StudioSystem::Initialize(int maxChannels, unsigned /*studioFlags*/, unsigned coreFlags, void* extraDriverData)
{
    if (initialised_)
        return Result::AlreadyInitialised;
    if (maxChannels <= 0 || extraDriverData != nullptr)
        return Result::InvalidParameter;
    // The system counts as initialised only once the core has opened, so a failed open can be
    // followed by another Initialize.
    const int opened = core_->Open(coreFlags);
    if (opened != Result::Ok)
        return opened;
    initialised_ = true;
    return Result::Ok;
}

int StudioSystem::GetCoreSystem(CoreSystem** core) const
{
    if (core == nullptr)
        return Result::InvalidParameter;
    *core = core_.get();
    return Result::Ok;
}

// Zero elapsed time is accepted: starts still take effect and gains are still refreshed. Time must
// be finite and not negative because it is added to positions and taken from fades.
int StudioSystem::Update(float elapsedSeconds)
{
    if (!initialised_)
        return Result::NotInitialised;
    if (!std::isfinite(elapsedSeconds) || elapsedSeconds < 0.0f)
        return Result::InvalidParameter;
    // All states first, so that the gains below see every snapshot as it now stands.
    for (auto& bank : banks_)
        for (auto& description : bank->events_)
            for (auto& instance : description->instances_)
                instance->Step(elapsedSeconds);
    for (auto& bank : banks_)
        for (auto& description : bank->events_)
            for (auto& instance : description->instances_)
                instance->Sync();
    // The core comes last, after the voices have received this update's gains and positions.
    core_->Update(elapsedSeconds);
    return Result::Ok;
}

// The bank joins the system only at the very end, so a file that cannot be read or parsed leaves
// the loaded banks as they were. Broken sound files do not fail the load; the caller learns of
// them from GetSilentSounds.
int StudioSystem::LoadBankFile(const std::string& path, unsigned /*flags*/, Bank** bank, std::string* why)
{
    if (why)
        why->clear();
    if (bank == nullptr)
        return Result::InvalidParameter;
    if (!initialised_)
        return Result::NotInitialised;
    // Paths are compared as plain text, so two spellings of the same file count as two banks.
    for (auto& loaded : banks_)
        if (loaded->path_ == path)
            return Result::BankAlreadyLoaded;

    std::string text;
    if (!ReadWholeFile(path, text))
    {
        if (why)
        {
            *why = Platform::WhyUnreadable(path);
            if (why->empty())
                *why = "it cannot be read";
        }
        return Result::FileNotFound;
    }
    BankDefinition definition;
    const int parsed = BankFile::Parse(text, definition, why);
    if (parsed != Result::Ok)
        return parsed;

    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    auto loaded = std::unique_ptr<Bank>(new Bank(*this, path));
    // Every sound file once, in the order the events first name them, decoded a few at a time side by
    // side; each batch goes to the device before the next is decoded, so that only a batch of decoded
    // sounds is ever held at once.
    std::vector<std::string> files;
    // Snapshots have no sound to decode. A file shared by several events is listed once, and its
    // one buffer is later shared by them.
    for (const EventDefinition& event : definition.events)
    {
        if (!event.snapshot && std::find(files.begin(), files.end(), event.soundFile) == files.end())
            files.push_back(event.soundFile);
    }
    for (std::size_t first = 0; first < files.size(); first += DecodeBatch)
    {
        // The last batch may be short: ten files are decoded as 4, 4 and 2.
        const std::size_t count = std::min(DecodeBatch, files.size() - first);
        std::vector<Decoded> decoded(count);
        // The vector already has its full size, so the elements stay in place while the threads
        // write to them.
        const auto decode = [&](std::size_t i) { DecodeSound((folder / files[first + i]).string(), decoded[i]); };
        std::vector<std::thread> helpers;
        // Index 0 is left for the calling thread, so a batch of four starts three helpers. All are
        // joined before any result is read.
        for (std::size_t i = 1; i < count; ++i)
            helpers.emplace_back(decode, i);
        decode(0);
        for (std::thread& helper : helpers)
            helper.join();
        // A sound that did not decode is listed silent; its events are added as they are met below.
        for (std::size_t i = 0; i < count; ++i)
        {
            // The event list starts empty here because one file may serve many events; Bank::Sound
            // adds each event's path in the loop further down.
            if (decoded[i].result != Result::Ok)
                loaded->silent_.push_back({files[first + i], decoded[i].why, {}});
            else
                loaded->sounds_.emplace(files[first + i], MakeSound(core_->Device(), decoded[i]));
        }
    }
    // Events are built only after the batches, so that each can be given a pointer to a finished
    // buffer. The pointer stays null for a snapshot or a silent sound.
    for (EventDefinition& event : definition.events)
    {
        const SampleBuffer* sound = nullptr;
        if (!event.snapshot)
            sound = loaded->Sound(folder, event);
        // The path is copied first because the definition is moved into the description before the
        // path is needed as a key.
        const std::string eventPath = event.path;
        loaded->events_.push_back(
            std::unique_ptr<EventDescription>(new EventDescription(*this, *loaded, std::move(event), sound)));
        loaded->byPath_[eventPath] = loaded->events_.back().get();
    }
    // After the move loaded is null, so the caller's pointer has to come from the list.
    banks_.push_back(std::move(loaded));
    *bank = banks_.back().get();
    return Result::Ok;
}

// Banks are searched in the order they were loaded, so when two hold the same path the earlier one
// answers.
int StudioSystem::GetEvent(const std::string& path, EventDescription** description) const
{
    if (description == nullptr)
        return Result::InvalidParameter;
    if (!initialised_)
        return Result::NotInitialised;
    for (auto& bank : banks_)
    {
        auto found = bank->byPath_.find(path);
        if (found != bank->byPath_.end())
        {
            *description = found->second;
            return Result::Ok;
        }
    }
    return Result::EventNotFound;
}

// Listener 0 is the one listener there is. The attenuation position may be null, and every value
// is checked before the core is touched, so a refused call keeps the previous listener.
int StudioSystem::SetListenerAttributes(int listener, const Attributes3D& attributes,
                                        const Vector3* attenuationPosition)
{
    if (listener != 0 || !Finite(attributes.position) || !Finite(attributes.velocity) ||
        !Finite(attributes.forward) || !Finite(attributes.up) ||
        (attenuationPosition != nullptr && !Finite(*attenuationPosition)))
        return Result::InvalidParameter;
    if (!initialised_)
        return Result::NotInitialised;
    core_->SetListener(attributes, attenuationPosition);
    return Result::Ok;
}

int StudioSystem::GetListenerAttributes(int listener, Attributes3D* attributes) const
{
    if (listener != 0 || attributes == nullptr)
        return Result::InvalidParameter;
    *attributes = core_->Listener();
    return Result::Ok;
}

// Hands over the streams that broke during playback since the last call, so each report is
// delivered once. Sounds that failed while loading are not among them.
int StudioSystem::TakeBrokenSounds(std::vector<SilentSound>* sounds)
{
    if (sounds == nullptr)
        return Result::InvalidParameter;
    *sounds = std::move(broken_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly before new
    // reports are added.
    broken_.clear();
    return Result::Ok;
}

// Every bank, description and instance pointer obtained earlier is dead after this. Reports
// waiting for TakeBrokenSounds belong to the system and survive.
int StudioSystem::UnloadAll()
{
    if (!initialised_)
        return Result::NotInitialised;
    banks_.clear();
    return Result::Ok;
}

// The system deletes itself, so it must have come from Create and must not be used afterwards.
int StudioSystem::Release()
{
    delete this;
    return Result::Ok;
}

// Multiplies the effects of all active snapshot instances whose rules match the event's path. Two
// instances of one snapshot both count: a rule gain of 0.5 then gives 0.25. A paused snapshot
// keeps its effect.
float StudioSystem::SnapshotGainFor(const std::string& eventPath) const
{
    float gain = 1.0f;
    for (auto& bank : banks_)
        for (auto& description : bank->events_)
        {
            const EventDefinition& snapshot = description->definition_;
            if (!snapshot.snapshot || snapshot.snapshotGains.empty())
                continue;
            for (auto& instance : description->instances_)
            {
                // Intensity is 1 while playing and falls in a straight line to 0 during a fade.
                // Starting and Stopped give 0; Update has already turned Starting into Playing by
                // the time voices ask for gains.
                float intensity = 0.0f;
                if (instance->state_ == PlaybackState::Playing)
                    intensity = 1.0f;
                else if (instance->state_ == PlaybackState::Stopping && snapshot.fadeOut > 0.0f)
                    intensity = static_cast<float>(instance->fadeRemaining_ / snapshot.fadeOut);
                if (intensity <= 0.0f)
                    continue;
                // A rule applies when the event path begins with its prefix. Intensity blends
                // between no change and the full rule: gain 0.25 with 1 s left of a 2 s fade gives
                // 1 + (0.25 - 1) * 0.5 = 0.625.
                for (const SnapshotGain& rule : snapshot.snapshotGains)
                    if (eventPath.rfind(rule.prefix, 0) == 0)
                        gain *= 1.0f + (rule.gain - 1.0f) * intensity;
            }
        }
    return gain;
}

// Erasing the entry destroys the bank with its events, instances and sounds. A pointer that is not
// in the list does nothing.
void StudioSystem::UnloadBank(Bank* bank)
{
    auto it = std::find_if(banks_.begin(), banks_.end(), [&](const auto& b) { return b.get() == bank; });
    if (it != banks_.end())
        banks_.erase(it);
}

// ---- Bank

Bank::Bank(StudioSystem& system, std::string path) : system_(system), path_(std::move(path)) {}

// The path index and the descriptions hold raw pointers to what is destroyed after them, so the
// order of clearing runs from borrowers to owners.
Bank::~Bank()
{
    // Voices first, then the buffers they play.
    byPath_.clear();
    events_.clear();
    sounds_.clear();
}

int Bank::GetPath(std::string* path) const
{
    if (path == nullptr)
        return Result::InvalidParameter;
    *path = path_;
    return Result::Ok;
}

// Snapshots are counted along with the sound events.
int Bank::GetEventCount(int* count) const
{
    if (count == nullptr)
        return Result::InvalidParameter;
    *count = static_cast<int>(events_.size());
    return Result::Ok;
}

int Bank::GetSilentSounds(std::vector<SilentSound>* sounds) const
{
    if (sounds == nullptr)
        return Result::InvalidParameter;
    *sounds = silent_;
    return Result::Ok;
}

// Finds the buffer for an event, or null if its file is silent. The map holds each buffer by its
// own pointer, so the address returned stays good as more sounds are added.
const SampleBuffer* Bank::Sound(const std::filesystem::path& folder, const EventDefinition& event)
{
    auto found = sounds_.find(event.soundFile);
    if (found != sounds_.end())
        return found->second.get();
    // A file already known to be bad is not decoded again; the event's path is just added to its
    // entry.
    for (SilentSound& silent : silent_)
    {
        if (silent.file == event.soundFile)
        {
            silent.events.push_back(event.path);
            return nullptr;
        }
    }
    // A file that is in neither list is decoded here, on the calling thread.
    Decoded decoded;
    DecodeSound((folder / event.soundFile).string(), decoded);
    if (decoded.result != Result::Ok)
    {
        silent_.push_back({event.soundFile, decoded.why, {event.path}});
        return nullptr;
    }
    return sounds_.emplace(event.soundFile, MakeSound(system_.Core().Device(), decoded)).first->second.get();
}

// Records a stream that failed during playback in two places: the bank's silent list under the
// plain file name, and the system's broken list under the full path. A file already listed is
// skipped, so several instances of one broken sound make one report, naming the first event that
// met it.
void Bank::ReportBroken(const EventDefinition& event, const std::string& why)
{
    for (const SilentSound& silent : silent_)
        if (silent.file == event.soundFile)
            return;
    silent_.push_back({event.soundFile, why, {event.path}});
    const std::string file = (std::filesystem::path(path_).parent_path() / event.soundFile).string();
    system_.broken_.push_back({file, why, {event.path}});
}

// The bank, its descriptions and its instances are gone on return, so callers must drop all those
// pointers. The return value uses no member, which matters because the object no longer exists by
// then.
int Bank::Unload()
{
    system_.UnloadBank(this); // destroys this
    return Result::Ok;
}

// ---- EventDescription

EventDescription::EventDescription(StudioSystem& system, Bank& bank, EventDefinition definition,
                                   const SampleBuffer* sound)
    : system_(system), bank_(bank), definition_(std::move(definition)), sound_(sound)
{
}

EventDescription::~EventDescription() = default;

// The description keeps ownership, so the caller's pointer is borrowed and ends with the bank.
int EventDescription::CreateInstance(EventInstance** instance)
{
    if (instance == nullptr)
        return Result::InvalidParameter;
    instances_.push_back(std::unique_ptr<EventInstance>(new EventInstance(*this)));
    *instance = instances_.back().get();
    return Result::Ok;
}

int EventDescription::GetPath(std::string* path) const
{
    if (path == nullptr)
        return Result::InvalidParameter;
    *path = definition_.path;
    return Result::Ok;
}

int EventDescription::IsSnapshot(bool* snapshot) const
{
    if (snapshot == nullptr)
        return Result::InvalidParameter;
    *snapshot = definition_.snapshot;
    return Result::Ok;
}

// The same test that Step uses to decide whether an event ends by itself.
int EventDescription::IsOneShot(bool* oneShot) const
{
    if (oneShot == nullptr)
        return Result::InvalidParameter;
    *oneShot = !definition_.loop && !definition_.snapshot;
    return Result::Ok;
}

int EventDescription::Is3D(bool* is3D) const
{
    if (is3D == nullptr)
        return Result::InvalidParameter;
    *is3D = definition_.is3D;
    return Result::Ok;
}

// Snapshots and events whose sound did not decode report 0.
int EventDescription::GetLength(float* seconds) const
{
    if (seconds == nullptr)
        return Result::InvalidParameter;
    *seconds = sound_ != nullptr ? static_cast<float>(sound_->Seconds()) : 0.0f;
    return Result::Ok;
}

int EventDescription::GetParameterDescriptionByName(const std::string& name, ParameterDefinition* parameter) const
{
    if (parameter == nullptr)
        return Result::InvalidParameter;
    for (const ParameterDefinition& p : definition_.parameters)
        if (p.name == name)
        {
            *parameter = p;
            return Result::Ok;
        }
    return Result::ParameterNotFound;
}

int EventDescription::GetInstanceCount(int* count) const
{
    if (count == nullptr)
        return Result::InvalidParameter;
    *count = static_cast<int>(instances_.size());
    return Result::Ok;
}

// ---- EventInstance

EventInstance::EventInstance(EventDescription& description) : description_(description)
{
    // Values are kept in the same order as the definition's parameters; the setters, the getters
    // and AudibleGain match them by index.
    for (const ParameterDefinition& p : description.definition_.parameters)
        parameters_.push_back(p.defaultValue);
}

EventInstance::~EventInstance() = default;

// Works from any state: it restarts a playing event and cancels a fade in progress. An existing
// voice is kept, and Step restarts it at the next update.
int EventInstance::Start()
{
    state_ = PlaybackState::Starting;
    fadeRemaining_ = 0.0;
    return Result::Ok;
}

int EventInstance::Stop(StopMode mode)
{
    switch (state_)
    {
    case PlaybackState::Stopped:
        break;
    case PlaybackState::Starting:
        // A start that is still waiting is cancelled at once, even when a fade-out was asked for.
        // If the event was already sounding before that Start, its voice is cut off too.
        Finish();
        break;
    case PlaybackState::Playing:
        // Without a fade-out time there is nothing to fade over, so even a gentle stop ends the
        // event here.
        if (mode == StopMode::AllowFadeOut && description_.definition_.fadeOut > 0.0f)
        {
            state_ = PlaybackState::Stopping;
            fadeRemaining_ = description_.definition_.fadeOut;
        }
        else
            Finish();
        break;
    // A second stop with fade-out leaves the running fade alone instead of starting it over.
    case PlaybackState::Stopping:
        if (mode == StopMode::Immediate)
            Finish();
        break;
    }
    return Result::Ok;
}

// The one way into Stopped. The position is not cleared, since GetTimelinePosition reports 0 for a
// stopped event and the next start resets it.
void EventInstance::Finish()
{
    state_ = PlaybackState::Stopped;
    fadeRemaining_ = 0.0;
    voice_.reset();
}

// Reports a failed voice and returns true, but leaves the voice in place; the caller must drop it
// or finish the event.
bool EventInstance::StreamBroke()
{
    if (!voice_)
        return false;
    const std::string why = voice_->Failure();
    if (why.empty())
        return false;
    description_.bank_.ReportBroken(description_.definition_, why);
    return true;
}

// Moves the state on by one update. A waiting start is handled before the pause check, so an event
// started while paused still becomes Playing and gets its voice, which Sync then holds paused.
void EventInstance::Step(float seconds)
{
    const EventDefinition& definition = description_.definition_;
    if (state_ == PlaybackState::Starting)
    {
        // The sound begins at this update; the time before it was not heard.
        state_ = PlaybackState::Playing;
        position_ = 0.0;
        // A voice kept from an earlier run may have failed since. It is dropped so that a new one
        // is made below; a sound one is reused.
        if (StreamBroke())
            voice_.reset();
        if (description_.sound_ != nullptr)
        {
            if (!voice_)
                voice_ = std::make_unique<Voice>(description_.system_.Core().Device(), *description_.sound_, definition.loop);
            voice_->Restart();
        }
        return;
    }
    if (state_ == PlaybackState::Stopped)
        return;
    // Checked before the pause, so a broken stream ends the event even while it is paused.
    if (StreamBroke())
    {
        Finish();
        return;
    }
    // A pause freezes both the position and the fade.
    if (paused_)
        return;
    position_ += seconds;
    if (state_ == PlaybackState::Stopping)
    {
        // With 0.5 s left and updates of 0.2 s, the fade goes to 0.3, then 0.1, and the event
        // finishes on the third update.
        fadeRemaining_ -= seconds;
        if (fadeRemaining_ <= 0.0)
        {
            Finish();
            return;
        }
    }
    // Loops and snapshots last until they are stopped; other events end when their time is up or
    // the device says the voice has ended, whichever comes first.
    if (!definition.loop && !definition.snapshot)
    {
        // A silent event has length 0, so it finishes at the first unpaused update after the one
        // that started it, even if no time has passed.
        const double length = description_.sound_ != nullptr ? description_.sound_->Seconds() : 0.0;
        if (position_ >= length || (voice_ && voice_->DeviceEnded()))
            Finish();
    }
}

// Snapshots and silent events have no voice, so there is nothing to pass on. Changes of volume,
// parameters, pause and position reach the device through here, at the next update.
void EventInstance::Sync()
{
    if (voice_)
        voice_->Sync(AudibleGain(), paused_, description_.definition_.is3D, attributes_.position);
}

// The product of every factor that affects loudness. Volume 0.5, event gain 0.8, master volume 1
// and a snapshot factor of 0.625 give 0.25; halfway through a fade-out that becomes 0.125.
float EventInstance::AudibleGain() const
{
    const EventDefinition& definition = description_.definition_;
    CoreSystem& core = description_.system_.Core();
    float gain = volume_ * definition.gain * core.MasterVolume() * description_.system_.SnapshotGainFor(definition.path);
    for (std::size_t i = 0; i < definition.parameters.size(); ++i)
        gain *= definition.parameters[i].GainAt(parameters_[i]);
    // The share of the fade still left, held between 0 and 1. Testing the fade-out time first
    // avoids dividing by zero.
    if (state_ == PlaybackState::Stopping && definition.fadeOut > 0.0f)
        gain *= static_cast<float>(std::clamp(fadeRemaining_ / definition.fadeOut, 0.0, 1.0));
    // Distance is measured from the core's attenuation origin, and counts for 3D events alone.
    if (definition.is3D)
        gain *= DistanceGain(attributes_.position, core.AttenuationOrigin(), definition.minDistance,
                             definition.maxDistance);
    return gain;
}

int EventInstance::GetPlaybackState(PlaybackState* state) const
{
    if (state == nullptr)
        return Result::InvalidParameter;
    *state = state_;
    return Result::Ok;
}

int EventInstance::SetPaused(bool paused)
{
    paused_ = paused;
    return Result::Ok;
}

int EventInstance::GetPaused(bool* paused) const
{
    if (paused == nullptr)
        return Result::InvalidParameter;
    *paused = paused_;
    return Result::Ok;
}

// Negative volumes become 0, while values above 1 are kept, so an event can be made louder than
// its definition.
int EventInstance::SetVolume(float volume)
{
    if (!std::isfinite(volume))
        return Result::InvalidParameter;
    volume_ = std::max(volume, 0.0f);
    return Result::Ok;
}

int EventInstance::GetVolume(float* volume) const
{
    if (volume == nullptr)
        return Result::InvalidParameter;
    *volume = volume_;
    return Result::Ok;
}

// The name is looked up before the value is checked, so an unknown name with a NaN value reports
// ParameterNotFound.
int EventInstance::SetParameterByName(const std::string& name, float value)
{
    const auto& parameters = description_.definition_.parameters;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name)
        {
            // NaN would pass through the clamp unchanged, so it has to be refused first.
            if (!std::isfinite(value))
                return Result::InvalidParameter;
            // Out-of-range values are pulled to the nearest limit, not refused: 12 in a range of 0
            // to 10 is stored as 10.
            parameters_[i] = std::clamp(value, parameters[i].minimum, parameters[i].maximum);
            return Result::Ok;
        }
    return Result::ParameterNotFound;
}

int EventInstance::GetParameterByName(const std::string& name, float* value) const
{
    if (value == nullptr)
        return Result::InvalidParameter;
    const auto& parameters = description_.definition_.parameters;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name)
        {
            *value = parameters_[i];
            return Result::Ok;
        }
    return Result::ParameterNotFound;
}

// One bad component refuses the whole set and keeps the old attributes. Of these, Sync and
// AudibleGain use the position.
int EventInstance::Set3DAttributes(const Attributes3D& attributes)
{
    if (!Finite(attributes.position) || !Finite(attributes.velocity) || !Finite(attributes.forward) ||
        !Finite(attributes.up))
        return Result::InvalidParameter;
    attributes_ = attributes;
    return Result::Ok;
}

int EventInstance::Get3DAttributes(Attributes3D* attributes) const
{
    if (attributes == nullptr)
        return Result::InvalidParameter;
    *attributes = attributes_;
    return Result::Ok;
}

int EventInstance::GetTimelinePosition(float* seconds) const
{
    if (seconds == nullptr)
        return Result::InvalidParameter;
    // In the other states the stored position is left over from an earlier run, so 0 is reported
    // instead.
    double position = state_ == PlaybackState::Playing || state_ == PlaybackState::Stopping ? position_ : 0.0;
    const double length = description_.sound_ != nullptr ? description_.sound_->Seconds() : 0.0;
    // The position of a loop keeps growing, so it is wrapped here: 9.5 s into a 4 s loop reads as
    // 1.5 s. The length test keeps fmod from dividing by zero and giving NaN.
    if (description_.definition_.loop && length > 0.0)
        position = std::fmod(position, length);
    *seconds = static_cast<float>(position);
    return Result::Ok;
}

// Worked out afresh from the current settings, so it can differ from what the voice was last
// given, and it also gives a value for an event that is not playing.
int EventInstance::GetAudibleGain(float* gain) const
{
    if (gain == nullptr)
        return Result::InvalidParameter;
    *gain = AudibleGain();
    return Result::Ok;
}

int EventInstance::GetDescription(EventDescription** description) const
{
    if (description == nullptr)
        return Result::InvalidParameter;
    *description = &description_;
    return Result::Ok;
}

} // namespace Vesk::SoundLayer
