#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Vesk::SoundLayer
{

// The bank format: a bank file ("<Name>.bank") is a UTF-8 JSON document of this layer's own, listing
// the events and snapshots it holds. The sounds it names are WAV or OGG files beside it.
//
//   {
//     "Format": "EmberlowBank",            required, exactly this text
//     "Version": 1,                        required, exactly 1
//     "Events": [                          optional array
//       {
//         "Path": "event:/SFX/player/jump",   required; begins with "event:/"; unique in the bank
//         "Sound": "player_jump.ogg",         required; a plain file name (no folder part, not "." or
//                                             "..") of a WAV or OGG file in the bank's own folder
//         "Loop": false,                      optional, false: a looping event never ends by itself; a
//                                             one-shot ends when its sound ends
//         "Gain": 1.0,                        optional, 1: the event's own linear gain, >= 0
//         "FadeOut": 0.0,                     optional, 0: seconds a stop with fade-out takes, >= 0
//         "Parameters": [                     optional array
//           {
//             "Name": "Whispers_of_death",    required; unique in the event
//             "Min": 0.0, "Max": 0.5,         required; Min <= Max; values set are clamped to them
//             "Default": 0.0,                 optional, Min; clamped to [Min, Max]
//             "Gain": [[0.0, 0.0], [0.5, 0.1]]  optional: the gain curve, points [value, linear gain]
//                                             with non-decreasing values and gains >= 0; the gain is
//                                             interpolated linearly and held beyond the end points;
//                                             no curve means gain 1
//           }
//         ],
//         "Is3D": false,                      optional, false: a 3D event is placed by its instance's
//                                             3D attributes and fades with its distance to the listener
//         "MinDistance": 1.0,                 optional, 1: full gain up to this distance, >= 0
//         "MaxDistance": 1000.0               optional, 1000: silent from this distance on, > MinDistance;
//                                             linear in between
//       }
//     ],
//     "Snapshots": [                       optional array
//       {
//         "Path": "snapshot:/StateFlow",      required; begins with "snapshot:/"; unique in the bank
//         "FadeOut": 1.0,                     optional, 0: seconds the gains take to return when stopped
//         "Gains": [                          optional array: while the snapshot plays, every instance of
//           { "Prefix": "event:/Music/", "Gain": 0.5 }   an event whose path begins with Prefix has its
//         ]                                   gain multiplied by Gain (>= 0)
//       }
//     ]
//   }
//
// A snapshot has no sound: it plays from its start until it is stopped. Every key outside this list is
// ignored. Numbers must be finite.

struct ParameterDefinition
{
    std::string name;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float defaultValue = 0.0f;
    std::vector<std::pair<float, float>> gainCurve; // (value, gain), values non-decreasing

    // The curve's gain at a value (1 without a curve).
    float GainAt(float value) const;
};

struct SnapshotGain
{
    std::string prefix;
    float gain = 1.0f;
};

struct EventDefinition
{
    std::string path;
    bool snapshot = false;
    std::string soundFile; // events only: the plain file name
    bool loop = false;
    float gain = 1.0f;
    float fadeOut = 0.0f;
    std::vector<ParameterDefinition> parameters;
    bool is3D = false;
    float minDistance = 1.0f;
    float maxDistance = 1000.0f;
    std::vector<SnapshotGain> snapshotGains; // snapshots only
};

struct BankDefinition
{
    std::vector<EventDefinition> events; // events first, then snapshots, each in document order
};

// Reads bank documents. Safe on any thread.
class BankFile
{
public:
    // Result::Ok with out filled, or Result::BankInvalid (out left empty) with the reason in why when
    // why is not null.
    static int Parse(const std::string& text, BankDefinition& out, std::string* why = nullptr);

    // Whether a name is a plain file name: not empty, no '/', '\\' or NUL, not "." or "..".
    static bool IsPlainName(const std::string& name);
};

} // namespace Vesk::SoundLayer
