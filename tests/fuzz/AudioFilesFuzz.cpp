// Feeds arbitrary bytes to the audio readers: the first byte picks the reader (bank document, WAV or OGG
// sound, GUID list, or a bank loaded whole beside a good and a bad sound), the rest is the file. Bad input
// is refused with a result code or leaves its events silent, never a crash, a hang or a leak.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSetup.hpp"
#include "audio/AudioSystem.hpp"
#include "platform/sound/BankFile.hpp"
#include "platform/sound/SoundDecoder.hpp"
#include "platform/sound/SoundTypes.hpp"
#include "platform/sound/StudioSystem.hpp"

namespace
{

const char* const Desktop = "Kolt_Assets/Audio_Assets/Build/Desktop/";

// A short mono 16-bit WAV file at 8 kHz.
std::string ToneWav()
{
    std::string wav;
    auto put = [&wav](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
    };
    const std::uint32_t frames = 64;
    wav += "RIFF";
    put(36 + 2 * frames, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);     // PCM
    put(1, 2);     // mono
    put(8000, 4);  // frames per second
    put(16000, 4); // bytes per second
    put(2, 2);     // block size
    put(16, 2);    // bits
    wav += "data";
    put(2 * frames, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        put(i % 2 ? 0x4000u : 0xc000u, 2);
    return wav;
}

// The scratch folder is the asset root of an audio pack that has only the GUID list an input becomes,
// and the bank folder holds a good sound ("tone.wav") and a bad one ("junk.wav") for a bank input to name.
Vesk::Fuzz::FuzzSetup& TheSetup()
{
    static auto* setup = [] {
        auto* made = new Vesk::Fuzz::FuzzSetup("audio_fuzz", true);
        std::filesystem::create_directories(made->Folder() + Desktop);
        const std::string tone = ToneWav();
        made->Write(std::string(Desktop) + "tone.wav", tone.data(), tone.size());
        made->Write(std::string(Desktop) + "junk.wav", "RIFF junk", 9);
        return made;
    }();
    return *setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Vesk::Fuzz::FuzzSetup& setup = TheSetup();
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4)
    {
    case 0:
    {
        Vesk::SoundLayer::BankDefinition bank;
        std::string why;
        Vesk::SoundLayer::BankFile::Parse(body, bank, &why);
        break;
    }
    case 1:
    {
        Vesk::SoundLayer::SampleData samples;
        Vesk::SoundLayer::SoundDecoder::DecodeMemory(data + 1, size - 1, samples);
        break;
    }
    case 3:
    {
        setup.Write(std::string(Desktop) + "Fuzz.bank", body.data(), body.size());
        using namespace Vesk::SoundLayer;
        StudioSystem* studio = nullptr;
        StudioSystem::Create(&studio);
        studio->Initialize(8, StudioInit::Normal, CoreInit::SilentOutput, nullptr);
        Bank* bank = nullptr;
        std::string why;
        if (studio->LoadBankFile(setup.Folder() + Desktop + "Fuzz.bank", LoadBank::Normal, &bank, &why) == 0)
        {
            std::vector<SilentSound> silent;
            bank->GetSilentSounds(&silent);
            studio->Update(0.1f);
        }
        studio->Release();
        break;
    }
    default:
    {
        setup.Write("Kolt_Assets/Audio_Assets/Build/GUIDs.txt", body.data(), body.size());
        Vesk::AudioSystem audio(Vesk::AudioSystem::Settings{setup.Folder(), true});
        audio.Init();
        audio.Shutdown();
        break;
    }
    }
    setup.Deliver();
    return 0;
}
