#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/BankFile.hpp"
#include "platform/sound/SoundTypes.hpp"

// The audio layer: banks of events and snapshots over an output device (OpenAL Soft, or a silent one).
// The bank format is described in BankFile.hpp, the result codes in SoundResult.hpp.
//
// Every operation answers a Result code. All of it is for the main thread only; the
// handles it gives out (banks, event descriptions, instances, sounds, channels) are plain pointers owned
// by the layer, valid until what they belong to is unloaded or released.
//
// What an event instance does:
// - Start begins the event again from its start (also when it plays): the state is Starting until the
//   next Update, which starts the sound (Playing). Starting counts as playing.
// - A one-shot ends (Stopped) at the first Update at or after the end of its sound; a looping event and
//   a snapshot never end by themselves.
// - Stop with fade-out makes a playing instance Stopping for the event's fade-out time, its gain falling
//   to 0, then Stopped; without a fade-out time, or on an instance still Starting, it is Stopped at once.
// - The pause flag is separate from the state: a paused instance keeps its state (a paused Playing
//   instance still reports Playing), its time and fades stand still and it is not heard.
// - Volume is a linear gain. The gain heard is the product of the instance's volume, the event's gain,
//   the gain curve of each parameter at its value, the core's master volume, the gains of every snapshot
//   instance playing (scaled by its fade), the fade of a stop, and, for a 3D event, the distance fade.
// - Parameters are kept per instance, start at their defaults and are clamped to their range.
// - Time is the seconds given to Update, so the silent output keeps every state exactly as a device does.
// Changes reach the device at the next Update.

namespace Vesk::SoundLayer
{

class Bank;
class CoreSystem;
class EventDescription;
class EventInstance;
class SampleBuffer;
class Voice;

// A sound file of a bank that could not be read or decoded, why (the decoder's reason), and the events
// that name it, which are silent.
struct SilentSound
{
    std::string file;
    std::string reason;
    std::vector<std::string> events;
};

class StudioSystem
{
public:
    // A new system for the caller, to be freed with Release. VersionMismatch unless headerVersion is
    // InterfaceVersion.
    static int Create(StudioSystem** system, unsigned headerVersion = InterfaceVersion);

    // Opens the output: OpenAL Soft's default device, or the silent output when none opens or coreFlags
    // has CoreInit::SilentOutput. maxChannels > 0; extraDriverData must be null.
    int Initialize(int maxChannels, unsigned studioFlags, unsigned coreFlags, void* extraDriverData);
    // The core system, available from Create on.
    int GetCoreSystem(CoreSystem** core) const;
    // Advances every instance and channel by the seconds (>= 0) and hands the result to the device.
    int Update(float elapsedSeconds);

    // Loads a bank document (BankFile.hpp) and decodes every sound it names, a few at once on threads of
    // its own that end before it answers; the sounds are looked for in the bank file's folder. OGG sounds
    // longer than StreamAboveSeconds (Voice.hpp) keep only their file's bytes after this decode, which
    // checks them, and are streamed while they play. A bank file that cannot be read (FileNotFound) or
    // breaks the format (BankInvalid) fails whole, with the reason in why when it is not null. A sound
    // that cannot be read or decoded does not fail the bank: its events load without a sound and stay
    // silent (a one-shot ends at its first update, a loop plays on unheard), and the bank lists it
    // (GetSilentSounds).
    int LoadBankFile(const std::string& path, unsigned flags, Bank** bank, std::string* why = nullptr);
    // The event or snapshot of that path in the loaded banks (the first loaded bank that has it).
    int GetEvent(const std::string& path, EventDescription** description) const;
    // Listener 0 only. Distances are measured from attenuationPosition when it is not null.
    int SetListenerAttributes(int listener, const Attributes3D& attributes, const Vector3* attenuationPosition);
    int GetListenerAttributes(int listener, Attributes3D* attributes) const;

    // The streamed sounds that broke off while they played since the last call, each once: file is the
    // sound file's path, events the event whose instance it stopped. Later plays of the sound stop at
    // the same place.
    int TakeBrokenSounds(std::vector<SilentSound>* sounds);

    // Unloads every bank (their descriptions and instances go with them).
    int UnloadAll();
    // Unloads everything, closes the output and frees the system (and its core).
    int Release();

    // For the layer's own classes: the product of the gains of every playing snapshot over an event path.
    float SnapshotGainFor(const std::string& eventPath) const;
    CoreSystem& Core() { return *core_; }

private:
    friend class Bank;
    StudioSystem();
    ~StudioSystem();
    void UnloadBank(Bank* bank);

    std::unique_ptr<CoreSystem> core_;
    std::vector<std::unique_ptr<Bank>> banks_;
    std::vector<SilentSound> broken_;
    bool initialised_ = false;
};

class Bank
{
public:
    ~Bank();
    int GetPath(std::string* path) const;
    int GetEventCount(int* count) const;
    // The bank's sounds that could not be read or decoded, in the order their first event names them.
    int GetSilentSounds(std::vector<SilentSound>* sounds) const;
    // Frees the bank with its descriptions and instances; the handles are invalid afterwards.
    int Unload();

private:
    friend class StudioSystem;
    friend class EventInstance;
    Bank(StudioSystem& system, std::string path);
    // The decoded sound of an event (LoadBankFile decodes the bank's sounds ahead; one it did not is
    // decoded here); null (and listed as silent) when its file cannot be read or decoded.
    const SampleBuffer* Sound(const std::filesystem::path& folder, const EventDefinition& event);
    // Lists a streamed sound that broke off while the event played, once.
    void ReportBroken(const EventDefinition& event, const std::string& why);

    StudioSystem& system_;
    std::string path_;
    // Declared before the events so that the voices of the instances go before the buffers.
    std::map<std::string, std::unique_ptr<SampleBuffer>> sounds_;
    std::vector<std::unique_ptr<EventDescription>> events_;
    std::map<std::string, EventDescription*> byPath_;
    std::vector<SilentSound> silent_;
};

class EventDescription
{
public:
    ~EventDescription();
    // A new instance, Stopped, at volume 1 with every parameter at its default. Owned by the description.
    int CreateInstance(EventInstance** instance);
    int GetPath(std::string* path) const;
    int IsSnapshot(bool* snapshot) const;
    // True for an event that ends by itself (not looping, not a snapshot).
    int IsOneShot(bool* oneShot) const;
    int Is3D(bool* is3D) const;
    // Seconds of the event's sound (0 for a snapshot).
    int GetLength(float* seconds) const;
    int GetParameterDescriptionByName(const std::string& name, ParameterDefinition* parameter) const;
    int GetInstanceCount(int* count) const;

    const EventDefinition& Definition() const { return definition_; }

private:
    friend class Bank;
    friend class StudioSystem;
    friend class EventInstance;
    EventDescription(StudioSystem& system, Bank& bank, EventDefinition definition, const SampleBuffer* sound);

    StudioSystem& system_;
    Bank& bank_;
    EventDefinition definition_;
    const SampleBuffer* sound_;
    std::vector<std::unique_ptr<EventInstance>> instances_;
};

class EventInstance
{
public:
    ~EventInstance();
    int Start();
    int Stop(StopMode mode);
    int GetPlaybackState(PlaybackState* state) const;
    int SetPaused(bool paused);
    int GetPaused(bool* paused) const;
    // Linear; negative values count as 0.
    int SetVolume(float volume);
    int GetVolume(float* volume) const;
    // Clamped to the parameter's range; ParameterNotFound for a name the event does not have.
    int SetParameterByName(const std::string& name, float value);
    int GetParameterByName(const std::string& name, float* value) const;
    int Set3DAttributes(const Attributes3D& attributes);
    int Get3DAttributes(Attributes3D* attributes) const;
    // Seconds into the sound (within the loop for a looping event; 0 before the sound starts).
    int GetTimelinePosition(float* seconds) const;
    // The gain the sound is heard at now, everything included (see the top of this file); pausing does
    // not change it.
    int GetAudibleGain(float* gain) const;
    int GetDescription(EventDescription** description) const;

private:
    friend class EventDescription;
    friend class StudioSystem;
    explicit EventInstance(EventDescription& description);
    void Step(float seconds);
    void Sync();
    void Finish();
    // Whether the voice's stream broke off; reported to the bank when it did.
    bool StreamBroke();
    float AudibleGain() const;

    EventDescription& description_;
    PlaybackState state_ = PlaybackState::Stopped;
    bool paused_ = false;
    float volume_ = 1.0f;
    std::vector<float> parameters_;
    Attributes3D attributes_;
    double position_ = 0.0;
    double fadeRemaining_ = 0.0;
    std::unique_ptr<Voice> voice_;
};

} // namespace Vesk::SoundLayer
