/*
 * Checks how bank JSON becomes definitions, which sound names are accepted and how a parameter's
 * gain curve is evaluated. Documents are written as text and handed to BankFile::Parse, which
 * fills a BankDefinition and, on refusal, a message. The Bank helper supplies a valid envelope, so
 * a refusal case can break one thing inside it. Name and curve checks need no document and call
 * their functions directly.
 */
#include <gtest/gtest.h>

#include "platform/sound/BankFile.hpp"
#include "platform/sound/SoundResult.hpp"

namespace Vesk::SoundLayer
{
namespace
{

// Both arguments are pasted in unquoted, so they must be JSON arrays themselves. Cases that test
// the envelope write out their whole document instead.
std::string Bank(const std::string& events, const std::string& snapshots = "[]")
{
    return R"({"Format": "EmberlowBank", "Version": 1, "Events": )" + events + R"(, "Snapshots": )" + snapshots + "}";
}

TEST(BankFileTest, ReadsEventsAndSnapshotsWithTheirDefaults)
{
    // The first event gives only its two required keys, so the rest must come from defaults. The
    // second sets the optional keys, has a parameter default outside its range, and carries an
    // unknown key that must not cause a refusal.
    const std::string text = Bank(R"([
        {"Path": "event:/SFX/player/jump", "Sound": "jump.ogg"},
        {"Path": "event:/SFX/enemy/Whispers", "Sound": "whispers.wav", "Loop": true, "Gain": 0.5, "FadeOut": 1.5,
         "Parameters": [{"Name": "Whispers_of_death", "Min": 0, "Max": 0.5, "Default": 2,
                         "Gain": [[0, 0], [0.5, 0.1]]}],
         "Is3D": true, "MinDistance": 10, "MaxDistance": 90, "Unknown": "ignored"}])",
                                  R"([{"Path": "snapshot:/StateFlow", "FadeOut": 1,
                                       "Gains": [{"Prefix": "event:/Music/", "Gain": 0.25}]}])");
    BankDefinition bank;
    std::string why;
    // The reason is streamed into the assertion, so a failure shows what the parser objected to.
    ASSERT_EQ(BankFile::Parse(text, bank, &why), Result::Ok) << why;
    // Two events plus one snapshot, since snapshots share the events vector. It is an assertion
    // because the indices 0 to 2 are used below.
    ASSERT_EQ(bank.events.size(), 3u);

    const EventDefinition& jump = bank.events[0];
    EXPECT_EQ(jump.path, "event:/SFX/player/jump");
    EXPECT_EQ(jump.soundFile, "jump.ogg");
    EXPECT_FALSE(jump.loop);
    EXPECT_FALSE(jump.snapshot);
    // Unset gain is 1, which leaves the level unchanged, and not the 0 that would mute the event.
    EXPECT_FLOAT_EQ(jump.gain, 1.0f);
    EXPECT_FLOAT_EQ(jump.fadeOut, 0.0f);
    EXPECT_FALSE(jump.is3D);
    EXPECT_TRUE(jump.parameters.empty());

    const EventDefinition& whispers = bank.events[1];
    EXPECT_TRUE(whispers.loop);
    EXPECT_FLOAT_EQ(whispers.gain, 0.5f);
    EXPECT_FLOAT_EQ(whispers.fadeOut, 1.5f);
    EXPECT_TRUE(whispers.is3D);
    EXPECT_FLOAT_EQ(whispers.minDistance, 10.0f);
    EXPECT_FLOAT_EQ(whispers.maxDistance, 90.0f);
    ASSERT_EQ(whispers.parameters.size(), 1u);
    EXPECT_EQ(whispers.parameters[0].name, "Whispers_of_death");
    EXPECT_FLOAT_EQ(whispers.parameters[0].maximum, 0.5f);
    EXPECT_FLOAT_EQ(whispers.parameters[0].defaultValue, 0.5f); // clamped into the range

    // The snapshot comes after the events although it was listed in its own array; the flag tells
    // the two kinds apart.
    const EventDefinition& snapshot = bank.events[2];
    EXPECT_TRUE(snapshot.snapshot);
    EXPECT_EQ(snapshot.path, "snapshot:/StateFlow");
    ASSERT_EQ(snapshot.snapshotGains.size(), 1u);
    EXPECT_EQ(snapshot.snapshotGains[0].prefix, "event:/Music/");
    EXPECT_FLOAT_EQ(snapshot.snapshotGains[0].gain, 0.25f);
}

TEST(BankFileTest, RefusesDocumentsThatBreakTheFormat)
{
    // The smallest valid event. Listed twice, it is refused only because the path repeats.
    const char* const ok = R"({"Path": "event:/a", "Sound": "a.wav"})";
    // The value 1e300 is valid JSON and fits a double but not a float. Equal distances of 5 and 5
    // are refused, so the maximum must lie above the minimum. In the backslash case the raw string
    // keeps both characters, which JSON then reads as a single backslash.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{"},
        {"an array", "[]"},
        {"no format", R"({"Version": 1})"},
        {"another format", R"({"Format": "FMOD", "Version": 1})"},
        {"version 2", R"({"Format": "EmberlowBank", "Version": 2})"},
        {"version as text", R"({"Format": "EmberlowBank", "Version": "1"})"},
        {"events not an array", R"({"Format": "EmberlowBank", "Version": 1, "Events": {}})"},
        {"event not an object", Bank("[1]")},
        {"no path", Bank(R"([{"Sound": "a.wav"}])")},
        {"path without event:/", Bank(R"([{"Path": "sfx/a", "Sound": "a.wav"}])")},
        {"no sound", Bank(R"([{"Path": "event:/a"}])")},
        {"sound in a folder", Bank(R"([{"Path": "event:/a", "Sound": "sub/a.wav"}])")},
        {"sound up a folder", Bank(R"([{"Path": "event:/a", "Sound": ".."}])")},
        {"sound with a backslash", Bank(R"([{"Path": "event:/a", "Sound": "..\\a.wav"}])")},
        {"absolute sound", Bank(R"([{"Path": "event:/a", "Sound": "/etc/passwd"}])")},
        {"loop as number", Bank(R"([{"Path": "event:/a", "Sound": "a.wav", "Loop": 1}])")},
        {"gain as text", Bank(R"([{"Path": "event:/a", "Sound": "a.wav", "Gain": "loud"}])")},
        {"negative gain", Bank(R"([{"Path": "event:/a", "Sound": "a.wav", "Gain": -1}])")},
        {"negative fade", Bank(R"([{"Path": "event:/a", "Sound": "a.wav", "FadeOut": -1}])")},
        {"huge number", Bank(R"([{"Path": "event:/a", "Sound": "a.wav", "Gain": 1e300}])")},
        {"two events of one path", Bank(std::string("[") + ok + "," + ok + "]")},
        {"distances reversed", Bank(R"([{"Path": "event:/a", "Sound": "a.wav", "MinDistance": 5, "MaxDistance": 5}])")},
        {"parameter without name", Bank(R"([{"Path": "event:/a", "Sound": "a.wav", "Parameters": [{"Min": 0, "Max": 1}]}])")},
        {"parameter without max", Bank(R"([{"Path": "event:/a", "Sound": "a.wav", "Parameters": [{"Name": "p", "Min": 0}]}])")},
        {"parameter min above max",
         Bank(R"([{"Path": "event:/a", "Sound": "a.wav", "Parameters": [{"Name": "p", "Min": 2, "Max": 1}]}])")},
        {"two parameters of one name",
         Bank(R"([{"Path": "event:/a", "Sound": "a.wav", "Parameters": [{"Name": "p", "Min": 0, "Max": 1},
                                                                         {"Name": "p", "Min": 0, "Max": 1}]}])")},
        {"curve point of three",
         Bank(R"([{"Path": "event:/a", "Sound": "a.wav", "Parameters": [{"Name": "p", "Min": 0, "Max": 1, "Gain": [[0, 1, 2]]}]}])")},
        {"curve going back",
         Bank(R"([{"Path": "event:/a", "Sound": "a.wav", "Parameters": [{"Name": "p", "Min": 0, "Max": 1, "Gain": [[1, 1], [0, 1]]}]}])")},
        {"negative curve gain",
         Bank(R"([{"Path": "event:/a", "Sound": "a.wav", "Parameters": [{"Name": "p", "Min": 0, "Max": 1, "Gain": [[0, -1]]}]}])")},
        {"snapshot path without snapshot:/", Bank("[]", R"([{"Path": "event:/s"}])")},
        {"snapshot gain without prefix", Bank("[]", R"([{"Path": "snapshot:/s", "Gains": [{"Gain": 1}]}])")},
        {"two snapshots of one path", Bank("[]", R"([{"Path": "snapshot:/s"}, {"Path": "snapshot:/s"}])")},
    };
    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE(name);
        BankDefinition bank;
        // Starting with one event makes the emptiness check below meaningful: a refused document
        // must clear the output, not merely leave it alone.
        bank.events.resize(1);
        std::string why;
        EXPECT_EQ(BankFile::Parse(text, bank, &why), Result::BankInvalid);
        // A refusal must also give a reason; its wording is left free here.
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(bank.events.empty());
    }
}

TEST(BankFileTest, PlainNamesHaveNoFolderPart)
{
    // Dots within a name are fine, but a name that is only "." or ".." is not. The last name is
    // built with its length of 7, as construction from the bare literal would stop at the zero
    // byte and test the plain name "Ma".
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Master", true},      {"Master.strings", true}, {"a b", true},        {"", false},
        {".", false},          {"..", false},            {"Sub/Master", false}, {"..\\Master", false},
        {"/Master", false},    {std::string("Ma\0ster", 7), false},
    };
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(BankFile::IsPlainName(name), plain) << name;
}

TEST(BankFileTest, GainCurvesInterpolateAndHoldTheirEnds)
{
    ParameterDefinition parameter;
    EXPECT_FLOAT_EQ(parameter.GainAt(0.3f), 1.0f); // no curve
    // Two points share 0.5, which makes a step in the curve. That stretch has no width, so
    // interpolating across it would divide by zero.
    parameter.gainCurve = {{0.0f, 0.0f}, {0.5f, 0.1f}, {0.5f, 0.4f}, {1.0f, 1.0f}};
    // At 0.25, halfway from 0 to 0.1, the gain is 0.05. At 0.5 the first of the two points wins
    // with 0.1. At 0.75, halfway from 0.4 to 1, it is 0.7. Values outside the curve take the
    // nearest end's gain.
    const std::vector<std::pair<float, float>> cases = {
        {-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.05f}, {0.5f, 0.1f}, {0.75f, 0.7f}, {1.0f, 1.0f}, {3.0f, 1.0f}};
    for (auto [value, gain] : cases)
        EXPECT_NEAR(parameter.GainAt(value), gain, 1e-6f) << value;
}

} // namespace
} // namespace Vesk::SoundLayer
