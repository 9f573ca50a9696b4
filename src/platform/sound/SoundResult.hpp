#pragma once

namespace Vesk::SoundLayer
{

// The result code every operation of the audio layer returns. 0 is success; every other value is one of
// this layer's own codes below (the audio system prints a failing one as "FMOD ERROR " and the number).
// A failing operation changes nothing, and leaves its out-pointers as they were unless it says otherwise.
namespace Result
{
enum : int
{
    Ok = 0,
    // A null handle, or a channel whose sound has ended or been released.
    InvalidHandle = 1,
    // A null out-pointer, a value that is not a number, or an argument outside what the operation takes.
    InvalidParameter = 2,
    // The system is not initialised yet (or no longer).
    NotInitialised = 3,
    // Initialise called twice, or a setting that only applies before initialisation.
    AlreadyInitialised = 4,
    // Create asked for another interface version than this layer's (InterfaceVersion).
    VersionMismatch = 5,
    // A bank or sound file that does not exist or cannot be read.
    FileNotFound = 6,
    // A bank document that is not JSON or breaks the bank format (BankFile.hpp), or names a sound file
    // that is not a plain name in the bank's folder.
    BankInvalid = 7,
    // Sound data that is neither a WAV file this layer reads nor an OGG Vorbis stream, or is damaged.
    SoundInvalid = 8,
    // LoadBankFile on a bank file that is already loaded.
    BankAlreadyLoaded = 9,
    // No loaded bank has an event or snapshot of that path.
    EventNotFound = 10,
    // The event has no parameter of that name.
    ParameterNotFound = 11,
};
} // namespace Result

} // namespace Vesk::SoundLayer
