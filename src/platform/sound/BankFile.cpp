/*
 * Turns the text of a bank document into a BankDefinition, or into one refusal that says which
 * entry and key broke the rules. Parse reads the JSON and checks its header, then passes the
 * elements of "Events" and "Snapshots" in turn to ReadEvent and ReadSnapshot. They fetch members
 * through the Checked accessors, and every refusal below Parse travels as a thrown Invalid that
 * Parse catches and turns into a result code. The "where" text grows on the way down, so a message
 * names the event and then the parameter. GainAt later evaluates the curves that ReadParameter has
 * checked.
 */
#include "platform/sound/BankFile.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/json/CheckedJson.hpp"
#include "platform/sound/SoundResult.hpp"

namespace Vesk::SoundLayer
{
namespace
{

using json = nlohmann::json;

// Carries a refusal from any depth of the readers to the catch in Parse, and does not leave this
// translation unit.
struct Invalid
{
    std::string why;
};

[[noreturn]] void Fail(const std::string& why)
{
    throw Invalid{why};
}

// The accessors' refusals in this reader's words: "where: "key" is not a number". Null is a value of
// the wrong type here, not an absent member.
struct BankRules
{
    using Json = json;
    // With this false, "Loop": null is refused as not being true or false, while leaving "Loop"
    // out gives the default.
    static constexpr bool nullIsAbsent = false;
    // Below the largest finite float, about 3.4e38, so a double that passes the check cannot
    // become infinite when narrowed.
    static constexpr double largestFloat = 3.0e38;

    [[noreturn]] static void Refuse(CheckedJson::Fault fault, CheckedJson::Expected expected, const char* key,
                                    const std::string& where)
    {
        const std::string member = where + ": \"" + key + "\" ";
        // Tested before the fault, so a text gets the same message whether it is absent or of
        // another type.
        if (expected == CheckedJson::Expected::String)
            Fail(member + "is missing or not a text");
        if (fault == CheckedJson::Fault::Missing)
            Fail(member + "is missing");
        if (fault == CheckedJson::Fault::OutOfRange)
            Fail(member + "is not a finite number");
        // Indexed by the value of Expected, so the order here must follow that enum: Number is 0
        // and Object is 4. Adding or moving an enumerator means changing this list too.
        static constexpr const char* descriptions[] = {"a number", "true or false", "a text", "an array",
                                                       "an object"};
        Fail(member + "is not " + descriptions[static_cast<int>(expected)]);
    }
};

using Checked = CheckedJson::Accessors<BankRules>;

// Searching backwards from position 0 lets rfind try just the start of the text, so a prefix found
// further in does not count. The comparison is case-sensitive.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

ParameterDefinition ReadParameter(const json& p, const std::string& where)
{
    if (!p.is_object())
        Fail(where + ": a parameter is not an object");
    ParameterDefinition parameter;
    parameter.name = Checked::RequiredString(p, "Name", where);
    const std::string here = where + " parameter " + parameter.name;
    if (parameter.name.empty())
        Fail(here + ": empty name");
    parameter.minimum = Checked::RequiredFloat(p, "Min", here);
    parameter.maximum = Checked::RequiredFloat(p, "Max", here);
    // Has to come before the clamp below, because std::clamp is undefined when its lower bound is
    // above its upper one.
    if (parameter.minimum > parameter.maximum)
        Fail(here + ": \"Min\" is above \"Max\"");
    // An absent default becomes the minimum, and one outside the range is pulled in rather than
    // refused: with Min 0 and Max 0.5, a Default of 2 is stored as 0.5.
    parameter.defaultValue =
        std::clamp(Checked::Float(p, "Default", parameter.minimum, here), parameter.minimum, parameter.maximum);
    if (const json* curve = Checked::Array(p, "Gain", here))
    {
        for (const json& point : *curve)
        {
            // The tests run left to right, so the elements are indexed only once the point is
            // known to be an array of two. Without that, the library could throw its own
            // exception, which Parse does not catch at this stage.
            if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
                Fail(here + ": a gain point is not [value, gain]");
            const double x = point[0].get<double>(), g = point[1].get<double>();
            if (!std::isfinite(x) || !std::isfinite(g) || g < 0.0 || std::fabs(x) > 3.0e38 || g > 3.0e38)
                Fail(here + ": a gain point is out of range");
            if (!parameter.gainCurve.empty() && x < parameter.gainCurve.back().first)
                Fail(here + ": gain points are not in ascending order");
            parameter.gainCurve.emplace_back(static_cast<float>(x), static_cast<float>(g));
        }
    }
    return parameter;
}

EventDefinition ReadEvent(const json& e)
{
    if (!e.is_object())
        Fail("an event is not an object");
    EventDefinition event;
    // The path is not known yet, so a refusal here can say just "event"; later ones name the path.
    event.path = Checked::RequiredString(e, "Path", "event");
    const std::string where = "event " + event.path;
    if (!StartsWith(event.path, "event:/"))
        Fail(where + ": the path does not begin with \"event:/\"");
    event.soundFile = Checked::RequiredString(e, "Sound", where);
    if (!BankFile::IsPlainName(event.soundFile))
        Fail(where + ": the sound is not a plain file name");
    event.loop = Checked::Bool(e, "Loop", false, where);
    event.gain = Checked::Float(e, "Gain", 1.0f, where);
    event.fadeOut = Checked::Float(e, "FadeOut", 0.0f, where);
    if (event.gain < 0.0f || event.fadeOut < 0.0f)
        Fail(where + ": a negative gain or fade-out");
    if (const json* parameters = Checked::Array(e, "Parameters", where))
    {
        std::set<std::string> names;
        for (const json& p : *parameters)
        {
            event.parameters.push_back(ReadParameter(p, where));
            // The insert fails on a repeated name. The event already holds the duplicate by then,
            // but the throw discards the whole event.
            if (!names.insert(event.parameters.back().name).second)
                Fail(where + ": two parameters named " + event.parameters.back().name);
        }
    }
    event.is3D = Checked::Bool(e, "Is3D", false, where);
    event.minDistance = Checked::Float(e, "MinDistance", 1.0f, where);
    event.maxDistance = Checked::Float(e, "MaxDistance", 1000.0f, where);
    // Checked after the defaults are filled in and whether or not the event is 3D. A MinDistance
    // of 1000 with no MaxDistance is therefore refused, since the default maximum is also 1000.
    if (event.minDistance < 0.0f || event.maxDistance <= event.minDistance)
        Fail(where + ": the distances need 0 <= MinDistance < MaxDistance");
    return event;
}

// Snapshots share the event type so that both kinds fit in one list; the snapshot flag tells them
// apart. Fields that mean nothing for a snapshot, such as soundFile, keep their defaults.
EventDefinition ReadSnapshot(const json& s)
{
    if (!s.is_object())
        Fail("a snapshot is not an object");
    EventDefinition snapshot;
    snapshot.snapshot = true;
    // There is no sound whose end could finish a snapshot, so it is marked as looping.
    snapshot.loop = true;
    snapshot.path = Checked::RequiredString(s, "Path", "snapshot");
    const std::string where = "snapshot " + snapshot.path;
    if (!StartsWith(snapshot.path, "snapshot:/"))
        Fail(where + ": the path does not begin with \"snapshot:/\"");
    snapshot.fadeOut = Checked::Float(s, "FadeOut", 0.0f, where);
    if (snapshot.fadeOut < 0.0f)
        Fail(where + ": a negative fade-out");
    if (const json* gains = Checked::Array(s, "Gains", where))
    {
        for (const json& g : *gains)
        {
            if (!g.is_object())
                Fail(where + ": a gain is not an object");
            SnapshotGain gain;
            gain.prefix = Checked::RequiredString(g, "Prefix", where);
            gain.gain = Checked::RequiredFloat(g, "Gain", where);
            if (gain.gain < 0.0f)
                Fail(where + ": a negative gain");
            snapshot.snapshotGains.push_back(gain);
        }
    }
    return snapshot;
}

} // namespace

// Finds the first point at or above the value and interpolates from the point before it, which
// relies on the points being sorted. For the curve [0, 0], [0.5, 0.1], a value of 0.25 gives 0 +
// 0.1 * 0.25 / 0.5 = 0.05. Where two points share a value the curve steps: the earlier point's
// gain holds at the value itself, the later one's just above it.
float ParameterDefinition::GainAt(float value) const
{
    if (gainCurve.empty())
        return 1.0f;
    if (value <= gainCurve.front().first)
        return gainCurve.front().second;
    for (std::size_t i = 1; i < gainCurve.size(); ++i)
    {
        const auto& [x1, g1] = gainCurve[i];
        if (value <= x1)
        {
            const auto& [x0, g0] = gainCurve[i - 1];
            if (x1 <= x0)
                return g1;
            return g0 + (g1 - g0) * (value - x0) / (x1 - x0);
        }
    }
    return gainCurve.back().second;
}

bool BankFile::IsPlainName(const std::string& name)
{
    // The length 3 keeps the NUL in the set of refused characters; built from the literal alone,
    // the string would stop before it. "jump.ogg" passes and "sfx/jump.ogg" does not.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

int BankFile::Parse(const std::string& text, BankDefinition& out, std::string* why)
{
    // Cleared first and filled only at the end from a local bank, so a failure halfway leaves no
    // partial list behind.
    out = BankDefinition{};
    try
    {
        json document;
        try
        {
            document = json::parse(text);
        }
        catch (const json::exception& error)
        {
            // Rethrown as Invalid so that broken JSON takes the same way out as a broken rule.
            // This inner catch covers just the parsing; the code after it must test a value's type
            // before reading it.
            Fail(std::string("not JSON: ") + error.what());
        }
        if (!document.is_object())
            Fail("not a JSON object");
        auto format = document.find("Format");
        if (format == document.end() || *format != "EmberlowBank")
            Fail("\"Format\" is not \"EmberlowBank\"");
        auto version = document.find("Version");
        // The number must be written as an integer, so 1.0 is refused as well as "1".
        if (version == document.end() || !version->is_number_integer() || *version != 1)
            Fail("\"Version\" is not 1");
        BankDefinition bank;
        std::set<std::string> paths;
        // Both kinds go through this one check, so a path may appear once in the whole bank.
        auto add = [&](EventDefinition definition) {
            if (!paths.insert(definition.path).second)
                Fail("two entries with the path " + definition.path);
            bank.events.push_back(std::move(definition));
        };
        if (const json* events = Checked::Array(document, "Events", "bank"))
            for (const json& e : *events)
                add(ReadEvent(e));
        if (const json* snapshots = Checked::Array(document, "Snapshots", "bank"))
            for (const json& s : *snapshots)
                add(ReadSnapshot(s));
        out = std::move(bank);
        return Result::Ok;
    }
    catch (const Invalid& invalid)
    {
        if (why != nullptr)
            *why = invalid.why;
        return Result::BankInvalid;
    }
}

} // namespace Vesk::SoundLayer
