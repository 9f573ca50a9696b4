// audiogen: makes the game's sounds, its bank and its GUID list.
//
//   audiogen [build folder] [--wav]
//
// The build folder defaults to Kolt_Assets/Audio_Assets/Build. It writes GUIDs.txt there and
// Desktop/Master.bank with one sound per event into Desktop/, replacing the sounds made before. Sounds
// are OGG Vorbis when sox is installed (and --wav is not given), WAV otherwise. Every run makes the same
// files: each sound's randomness is seeded from its event path.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "Dsp.hpp"
#include "Sounds.hpp"
#include "platform/sound/BankFile.hpp"
#include "platform/sound/SoundResult.hpp"

namespace fs = std::filesystem;
using namespace Vesk::AudioGen;

namespace
{

// FNV-1a: each byte is XORed in, then the hash is multiplied by the FNV prime, wrapping at 64
// bits. The caller picks the basis, so one text can give independent-looking hashes.
std::uint64_t Fnv64(const std::string& text, std::uint64_t basis)
{
    std::uint64_t hash = basis;
    // Taken as unsigned char, so bytes above 127 are not sign-extended into the upper bits of the
    // hash.
    for (unsigned char c : text)
    {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// A GUID that stays the same for the same path.
std::string GuidFor(const std::string& path)
{
    // Two 64-bit hashes fill the 128 bits. The second basis is the first with its 32-bit halves
    // swapped. Changing either constant changes every GUID and so breaks stored references.
    const std::uint64_t a = Fnv64(path, 0xcbf29ce484222325ull), b = Fnv64(path, 0x84222325cbf29ce4ull);
    char text[40];
    // a supplies the first three groups (32, 16 and 16 bits), b the last two (16 and 48). The text
    // is 38 characters plus the terminator, which fits the 40 bytes.
    std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%04x-%012llx}", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xffff),
                  static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xffffffffffffull));
    return text;
}

// "event:/SFX/player/jump" -> "SFX_player_jump"
std::string FileStem(const std::string& path)
{
    // The path must contain ":/". Paths must also stay distinct once '/' becomes '_', because the
    // stem names the sound's file.
    std::string stem = path.substr(path.find(":/") + 2);
    for (char& c : stem)
        if (c == '/')
            c = '_';
    return stem;
}

// Writes 16-bit mono PCM. Numbers go out in the host's byte order, which is what WAV expects on a
// little-endian machine.
bool WriteWav(const fs::path& path, const Signal& s)
{
    std::ofstream file(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(s.size() * 2);
    file.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 for "WAVE", 24 for the fmt chunk, 8 for the data
    // header, then the samples. 100 samples give 36 + 200 = 236.
    u32(36 + bytes);
    file.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(Rate);
    u32(Rate * 2);
    u16(2);
    u16(16);
    file.write("data", 4);
    u32(bytes);
    for (float v : s)
    {
        // Clamping comes before the conversion because a larger value would not fit 16 bits: 1.5
        // becomes 32767 and -1.5 becomes -32767.
        const float clamped = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))));
    }
    // Stream errors stick, so this one test covers a failed open as well as a failed write
    // reported by now.
    return static_cast<bool>(file);
}

// Bank numbers as written by hand: 0.7, not 0.699999988.
double Tidy(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }

bool HaveSox() { return std::system("sox --version >/dev/null 2>&1") == 0; }

} // namespace

int main(int argc, char** argv)
{
    fs::path build = "Kolt_Assets/Audio_Assets/Build";
    bool wav = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--wav")
            wav = true;
        else
            build = arg;
    }
    // With --wav, sox is not even probed.
    const bool ogg = !wav && HaveSox();
    const fs::path desktop = build / "Desktop";
    std::error_code error;
    // Also makes the build folder itself, which GUIDs.txt needs below. Folders that already exist
    // are no error.
    fs::create_directories(desktop, error);
    if (error)
    {
        std::cerr << "audiogen: cannot make " << desktop << ": " << error.message() << "\n";
        return 1;
    }
    // Both extensions go, so neither a change of format nor a renamed event leaves old sounds
    // behind.
    for (const auto& entry : fs::directory_iterator(desktop))
        if (entry.path().extension() == ".ogg" || entry.path().extension() == ".wav")
            fs::remove(entry.path());

    // The ordered variant keeps keys in insertion order rather than sorting them.
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    std::ofstream guids(build / "GUIDs.txt", std::ios::binary);
    guids << GuidFor("bank:/Master") << " bank:/Master\n";

    for (const SoundRecipe& sound : GameSounds())
    {
        // The seed is the low 32 bits of the path's hash, so adding or reordering events leaves
        // other sounds alone, while renaming an event changes its random numbers.
        Random random(static_cast<std::uint32_t>(Fnv64(sound.path, 0xcbf29ce484222325ull)));
        Signal s = sound.make(random);
        Normalize(s, sound.loop ? 0.7f : 0.89f);
        if (!sound.loop)
            Declick(s, 0.0005, 0.02);

        const std::string stem = FileStem(sound.path);
        const std::string file = stem + (ogg ? ".ogg" : ".wav");
        // The WAV is made in either mode; for OGG it is only sox's input and is removed after
        // encoding.
        const fs::path wavPath = desktop / (stem + ".wav");
        if (!WriteWav(wavPath, s))
        {
            std::cerr << "audiogen: cannot write " << wavPath << "\n";
            return 1;
        }
        if (ogg)
        {
            // -R: the same bytes on every run.
            const std::string command =
                "sox -R -D \"" + wavPath.string() + "\" -C 3 \"" + (desktop / file).string() + "\"";
            if (std::system(command.c_str()) != 0)
            {
                std::cerr << "audiogen: sox failed: " << command << "\n";
                return 1;
            }
            fs::remove(wavPath);
        }

        nlohmann::ordered_json event = {{"Path", sound.path},   {"Sound", file},      {"Loop", sound.loop},
                                {"Gain", Tidy(sound.gain)},   {"FadeOut", Tidy(sound.fadeOut)}};
        if (!sound.parameters.empty())
        {
            nlohmann::ordered_json parameters = nlohmann::ordered_json::array();
            for (const ParameterRecipe& p : sound.parameters)
            {
                // Each point becomes a two-number array, so (0.5, 0.25) is stored as [0.5, 0.25].
                nlohmann::ordered_json curve = nlohmann::ordered_json::array();
                for (auto [x, g] : p.gainCurve)
                    curve.push_back({Tidy(x), Tidy(g)});
                parameters.push_back({{"Name", p.name}, {"Min", Tidy(p.minimum)}, {"Max", Tidy(p.maximum)},
                                      {"Default", Tidy(p.defaultValue)}, {"Gain", curve}});
            }
            event["Parameters"] = parameters;
        }
        // The distances are written for 3D events only.
        if (sound.is3D)
        {
            event["Is3D"] = true;
            event["MinDistance"] = Tidy(sound.minDistance);
            event["MaxDistance"] = Tidy(sound.maxDistance);
        }
        events.push_back(event);
        guids << GuidFor(sound.path) << " " << sound.path << "\n";
        // The cast comes before the division, so fractions of a second are kept.
        std::cout << file << "  " << static_cast<double>(s.size()) / Rate << " s\n";
    }

    // While the danger builds, the exploring music and the cave step back for the drums and whispers.
    nlohmann::ordered_json snapshots = nlohmann::ordered_json::array();
    snapshots.push_back({{"Path", "snapshot:/StateFlow"},
                         {"FadeOut", 1.0},
                         {"Gains",
                          {{{"Prefix", "event:/Music/level_music01"}, {"Gain", 0.5}},
                           {{"Prefix", "event:/Soundscapes/Cave_sounds"}, {"Gain", 0.6}}}}});
    guids << GuidFor("snapshot:/StateFlow") << " snapshot:/StateFlow\n";

    const nlohmann::ordered_json bank = {
        {"Format", "EmberlowBank"}, {"Version", 1}, {"Events", events}, {"Snapshots", snapshots}};
    const std::string text = bank.dump(2) + "\n";
    // The finished text goes through the game's own bank reader first; if that rejects it, the
    // existing Master.bank is left untouched. The parsed result itself is not used.
    Vesk::SoundLayer::BankDefinition check;
    std::string why;
    if (Vesk::SoundLayer::BankFile::Parse(text, check, &why) != Vesk::SoundLayer::Result::Ok)
    {
        std::cerr << "audiogen: the bank would not load: " << why << "\n";
        return 1;
    }
    std::ofstream(desktop / "Master.bank", std::ios::binary) << text;
    std::cout << "wrote " << (build / "GUIDs.txt") << " and " << (desktop / "Master.bank") << "\n";
    // The stream remembers earlier errors, so a GUID list that could not be opened turns into a
    // failing exit code.
    return guids ? 0 : 1;
}
